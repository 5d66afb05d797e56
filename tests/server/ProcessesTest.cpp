// Servers as processes: two on one PostgreSQL share every change with each other's listeners, and a
// server killed with SIGKILL loses no acknowledged write.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>

#include "platform/db/EventStream.h"
#include "tests/server/ServerHarness.h"
#include "tests/server/ServerProcess.h"

namespace qv::servertest {
namespace {

using nlohmann::json;

TEST(Processes, ListenerOnOneServerSeesWriteThroughAnother) {
  std::string why;
  if (!Available("postgres", why)) GTEST_SKIP() << why;
  ClearPg(PgUrl());
  ServerProcess one({"--postgres", PgUrl()}, kOperatorToken), two({"--postgres", PgUrl()}, kOperatorToken);
  ASSERT_TRUE(one.ok() && two.ok());
  Player a = SignIn(one.Url(), "device-aaaa");
  // The token made through one server is good on the other: servers keep no state of their own.
  Player same = SignIn(two.Url(), "device-aaaa");
  EXPECT_EQ(same.uid, a.uid);

  std::mutex m;
  std::condition_variable cv;
  std::vector<StreamEvent> seen;
  EventStream stream(one.Url(), a.token, "users/" + a.uid, [&](const StreamEvent& e) {
    std::lock_guard lock(m);
    seen.push_back(e);
    cv.notify_all();
  });
  auto waitFor = [&](size_t n) {
    std::unique_lock lock(m);
    return cv.wait_for(lock, std::chrono::seconds(10), [&] { return seen.size() >= n; });
  };
  ASSERT_TRUE(waitFor(1));
  EXPECT_EQ(seen[0].name, "put");
  EXPECT_TRUE(seen[0].data.is_null());

  auto w = Call(two.Url(), "PUT", RemoteStore::UrlFor("users/" + a.uid + "/gold"), same.token, "42");
  ASSERT_TRUE(w && w->status == 200);
  ASSERT_TRUE(waitFor(2));
  EXPECT_EQ(seen[1].name, "put");
  EXPECT_EQ(seen[1].path, "/gold");
  EXPECT_EQ(seen[1].data, 42);

  auto p = Call(two.Url(), "PATCH", RemoteStore::UrlFor("users/" + a.uid), same.token,
                R"({"gold": 1, "stage": 2})");
  ASSERT_TRUE(p && p->status == 200);
  ASSERT_TRUE(waitFor(3));
  EXPECT_EQ(seen[2].name, "patch");
  EXPECT_EQ(seen[2].data, json({{"gold", 1}, {"stage", 2}}));
}

TEST(Processes, ListenerStreamIsResumedAfterTheServerRestarts) {
  dbtest::TempDir dir;
  auto server =
      std::make_unique<ServerProcess>(std::vector<std::string>{"--data", dir.Path()}, kOperatorToken);
  ASSERT_TRUE(server->ok());
  std::string url = server->Url();
  std::atomic<int> events = 0;
  std::atomic<bool> sawNew = false;
  EventStream stream(url, kOperatorToken, "admin", [&](const StreamEvent& e) {
    ++events;
    if (e.data.is_object() && e.data.value("serverStatus", "") == "off") sawNew = true;
  });
  for (int i = 0; i < 200 && events == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GT(events.load(), 0);
  server->Kill(SIGKILL);
  // The same port again, on the same data: the client comes back by itself.
  std::string port = url.substr(url.rfind(':') + 1);
  server.reset();
  ServerProcess again({"--data", dir.Path(), "--port", port}, kOperatorToken);
  ASSERT_TRUE(again.ok());
  auto w =
      Call(again.Url(), "PUT", RemoteStore::UrlFor("admin"), kOperatorToken, R"({"serverStatus": "off"})");
  ASSERT_TRUE(w && w->status == 200);
  for (int i = 0; i < 500 && !sawNew; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(sawNew);
  EXPECT_GE(stream.Connections(), 2);
}

// A second server on a port in use must refuse to start, not share the port with the first unseen.
TEST(Processes, SecondServerOnAPortInUseRefusesToStart) {
  dbtest::TempDir one, two;
  ServerProcess first({"--data", one.Path()}, kOperatorToken);
  ASSERT_TRUE(first.ok());
  std::string port = first.Url().substr(first.Url().rfind(':') + 1);
  ServerProcess second({"--data", two.Path(), "--port", port}, kOperatorToken);
  EXPECT_FALSE(second.ok());
}

class Durability : public ::testing::TestWithParam<std::string> {};

// Writers run against a server process; it is killed with SIGKILL while they write; after a restart
// every write the server acknowledged is there.
TEST_P(Durability, AcknowledgedWritesSurviveSigkill) {
  std::string why;
  if (!Available(GetParam(), why)) GTEST_SKIP() << why;
  dbtest::TempDir dir;
  std::vector<std::string> store = GetParam() == "postgres" ? std::vector<std::string>{"--postgres", PgUrl()}
                                                            : std::vector<std::string>{"--data", dir.Path()};
  if (GetParam() == "postgres") ClearPg(PgUrl());
  auto server = std::make_unique<ServerProcess>(store, kOperatorToken);
  ASSERT_TRUE(server->ok());
  const std::string url = server->Url();
  constexpr int kWriters = 4;
  std::vector<int> acked(kWriters, 0), counted(kWriters, 0);
  std::atomic<bool> stop = false;
  std::vector<std::thread> writers;
  for (int t = 0; t < kWriters; ++t)
    writers.emplace_back([&, t] {
      RemoteStore s(url, kOperatorToken);
      for (int i = 1; !stop; ++i) {
        std::string path = "load/w" + std::to_string(t) + "/" + std::to_string(i);
        if (!s.Update({{path, json{{"i", i}, {"pad", std::string(500, 'x')}}}}).ok()) break;
        acked[t] = i;
        // A counter by conditional write, as transactions do it.
        json cur;
        if (!s.Get("load/count" + std::to_string(t), cur).ok()) break;
        bool swapped = false;
        if (!s.CompareAndSet("load/count" + std::to_string(t), cur,
                             (cur.is_number() ? cur.get<int>() : 0) + 1, swapped)
                 .ok())
          break;
        if (swapped) ++counted[t];
      }
    });
  while (*std::min_element(acked.begin(), acked.end()) < 30)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  server->Kill(SIGKILL);
  stop = true;
  for (auto& w : writers) w.join();
  server.reset();
  ServerProcess again(store, kOperatorToken);
  ASSERT_TRUE(again.ok());
  RemoteStore check(again.Url(), kOperatorToken);
  for (int t = 0; t < kWriters; ++t) {
    json all;
    ASSERT_TRUE(check.Get("load/w" + std::to_string(t), all).ok());
    for (int i = 1; i <= acked[t]; ++i)
      ASSERT_TRUE(all.contains(std::to_string(i))) << "writer " << t << " lost acknowledged write " << i;
    json count;
    ASSERT_TRUE(check.Get("load/count" + std::to_string(t), count).ok());
    // Every acknowledged increment is there; one more may have landed unacknowledged at the kill.
    EXPECT_GE(count.get<int>(), counted[t]);
    EXPECT_LE(count.get<int>(), counted[t] + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, Durability, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace qv::servertest
