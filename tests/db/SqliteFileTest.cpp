// What only the SQLite file gives: survival of a killed process, one process at a time, refusal of a
// file that is not a store, and index answers equal to the in-memory evaluation.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "platform/db/Database.h"
#include "platform/db/MemoryStore.h"
#include "platform/db/SqliteStore.h"
#include "platform/services/Log.h"
#include "tests/db/DbTestSupport.h"

namespace qv {
namespace {

using dbtest::Await;
using nlohmann::json;

TEST(SqliteFile, AcknowledgedWritesSurviveKill) {
  dbtest::TempDir dir;
  std::string file = dir.File("kill.db");
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    Log::SetQuiet(true);
    auto db = OpenDatabase(file);
    if (!db->IsOpen()) ::_exit(2);
    for (int i = 0;; ++i) {
      // Bulky values keep the WAL busy so the kill is likely to land mid-write.
      json v = {{"i", i}, {"pad", std::string(2000, 'x')}};
      auto r = Await(db->Reference("log").Child(std::to_string(i)).SetValue(v));
      if (!r.IsCompletedSuccessfully()) ::_exit(3);
      std::string ack = std::to_string(i) + "\n";
      if (::write(fds[1], ack.data(), ack.size()) < 0) ::_exit(4);
      db->Reference("noise").Child(std::to_string(i % 7)).SetValue(i);  // in flight at the kill
    }
  }
  ::close(fds[1]);
  FILE* in = ::fdopen(fds[0], "r");
  int acked = -1, n;
  while (acked < 120 && std::fscanf(in, "%d", &n) == 1) acked = n;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  while (std::fscanf(in, "%d", &n) == 1) acked = n;  // acknowledgements already in the pipe count too
  std::fclose(in);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child ended early with " << WEXITSTATUS(status);
  ASSERT_GE(acked, 120);

  std::string error;
  auto store = SqliteStore::Open(file, error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->IntegrityCheck(), "ok");
  json log;
  ASSERT_TRUE(store->Get("log", log).ok());
  for (int i = 0; i <= acked; ++i)
    ASSERT_EQ(log[std::to_string(i)]["i"], i) << "lost acknowledged write " << i;
}

TEST(SqliteFile, SecondOpenIsRefusedUntilTheFirstCloses) {
  dbtest::TempDir dir;
  std::string file = dir.File("one.db");
  auto first = OpenDatabase(file);
  ASSERT_TRUE(first->IsOpen()) << first->OpenError();
  ASSERT_TRUE(Await(first->Reference("a").SetValue(1)).IsCompletedSuccessfully());

  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log::SetQuiet(true);
    auto second = OpenDatabase(file);
    bool refused =
        !second->IsOpen() && second->OpenError().find("already open in another process") != std::string::npos;
    // The refused database still answers, with the reason.
    bool faults = Await(second->Reference("a").GetValue()).IsFaulted();
    ::_exit(refused && faults ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  EXPECT_FALSE(OpenDatabase(file)->IsOpen());  // within this process as well
  first->WaitIdle();
  first.reset();
  auto again = OpenDatabase(file);
  ASSERT_TRUE(again->IsOpen()) << again->OpenError();
  EXPECT_EQ(Await(again->Reference("a").GetValue()).Result().Value(), 1);
}

TEST(SqliteFile, FileThatIsNotAStoreIsRefused) {
  dbtest::TempDir dir;
  std::string file = dir.File("junk.db");
  std::ofstream(file) << std::string(5000, 'j');
  auto db = OpenDatabase(file);
  EXPECT_FALSE(db->IsOpen());
  EXPECT_FALSE(db->OpenError().empty());
  auto r = Await(db->Reference("users").GetValue());
  EXPECT_TRUE(r.IsFaulted());
  EXPECT_EQ(r.Error(), db->OpenError());
  std::ifstream back(file);
  std::string content((std::istreambuf_iterator<char>(back)), {});
  EXPECT_EQ(content, std::string(5000, 'j'));  // and left as it was
}

// The index paths of the SQLite store (present children, missing ones, reversed limits) must give the
// same answers as ordering the whole node in memory.
// A file whose index no longer matches its table would answer queries wrongly; the quick check at open
// refuses it, says so, and leaves the file as it was.
TEST(SqliteFile, ADamagedIndexIsFoundAtOpenAndTheFileKept) {
  dbtest::TempDir dir;
  const std::string file = dir.File("damaged.db");
  {
    auto db = OpenDatabase(file);
    ASSERT_TRUE(db->IsOpen());
    for (int i = 0; i < 50; ++i)
      Await(db->Reference("rank")
                .Child("p" + std::to_string(i))
                .SetValue(json{{"rankPoint", 1000 + i}, {"playerName", "n"}}));
  }
  {
    // Break the index's page behind SQLite's back: its page-type byte becomes one no page has.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(raw,
                           "SELECT rootpage, (SELECT page_size FROM pragma_page_size()) FROM sqlite_schema "
                           "WHERE name = 'node_by_child'",
                           -1, &q, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    const long page = sqlite3_column_int64(q, 0), size = sqlite3_column_int64(q, 1);
    sqlite3_finalize(q);
    sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    ASSERT_GT(page, 1);
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp((page - 1) * size);
    f.put('\x01');
  }
  std::ifstream before(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(before)), {});
  std::string error;
  auto store = SqliteStore::Open(file, error);
  EXPECT_FALSE(store);
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
  EXPECT_NE(error.find("kept unchanged"), std::string::npos) << error;
  std::ifstream after(file, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), bytes) << "the file was kept";
  auto db = OpenDatabase(file);
  EXPECT_FALSE(db->IsOpen());
}

TEST(SqliteFile, IndexedQueriesMatchInMemoryEvaluation) {
  dbtest::TempDir dir;
  std::string error;
  auto sql = SqliteStore::Open(dir.File("x.db"), error);
  ASSERT_TRUE(sql) << error;
  MemoryStore mem;
  std::mt19937 rng(12345);
  auto pick = [&](int n) { return static_cast<int>(rng() % n); };
  auto randomValue = [&]() -> json {
    switch (pick(6)) {
      case 0:
        return pick(2) == 0;
      case 1:
        return pick(20) - 5;
      case 2:
        return pick(40) / 4.0;
      case 3:
        return std::string(1, static_cast<char>('a' + pick(5)));
      case 4:
        return json{{"o", 1}};
      default:
        return nullptr;  // no such child
    }
  };
  json node = json::object();
  for (int i = 0; i < 150; ++i) {
    std::string key = pick(3) == 0 ? std::to_string(pick(60) - 10) : "k" + std::to_string(pick(500));
    json v = randomValue();
    node[key] = v.is_null() ? json{{"other", 1}} : json{{"v", v}, {"other", 1}};
  }
  ASSERT_TRUE(sql->Update({{"t", node}}).ok());
  ASSERT_TRUE(mem.Update({{"t", node}}).ok());
  for (int q = 0; q < 400; ++q) {
    QuerySpec spec;
    if (pick(3) > 0) {
      spec.order = QuerySpec::Order::Child;
      spec.childPath = "v";
      if (pick(2)) spec.startAt = randomValue();
      if (pick(2)) spec.endAt = randomValue();
      if (spec.startAt && spec.startAt->is_object()) spec.startAt.reset();
      if (spec.endAt && spec.endAt->is_object()) spec.endAt.reset();
    } else {
      if (pick(2)) spec.startAt = std::to_string(pick(60) - 10);
      if (pick(2)) spec.endAt = "k" + std::to_string(pick(500));
    }
    if (int l = pick(3); l == 1)
      spec.limitToFirst = 1 + pick(20);
    else if (l == 2)
      spec.limitToLast = 1 + pick(20);
    StoreChildren a, b;
    ASSERT_TRUE(sql->Query("t", spec, a).ok());
    ASSERT_TRUE(mem.Query("t", spec, b).ok());
    ASSERT_EQ(a, b) << "query " << q;
  }
}

}  // namespace
}  // namespace qv
