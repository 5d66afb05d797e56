// The game's side of the shared server: the device account kept in the data folder, sign-in again
// after the token expired, the choice of database, and faults (never false successes) when the server
// cannot be reached.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/AdminCommands.h"
#include "data/PlayerDatabase.h"
#include "platform/db/DeviceAccount.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/Log.h"
#include "tests/server/ServerHarness.h"

namespace qv::servertest {
namespace {

using dbtest::Await;
using nlohmann::json;

TEST(Client, DeviceAccountIsKeptAndADamagedOneRefused) {
  dbtest::TempDir dir;
  std::string error;
  auto first = LoadOrCreateDeviceCredentials(dir.Path(), error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(first->secret.size(), 64u);
  // The second call must find the file the first one wrote. A fresh pair here would make the
  // player a stranger to the server at each start.
  auto again = LoadOrCreateDeviceCredentials(dir.Path(), error);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->deviceId, first->deviceId);
  EXPECT_EQ(again->secret, first->secret);
  // The file holds the secret, so other users of the machine must not be able to read it.
  EXPECT_EQ(std::filesystem::status(dir.File("server-account.json")).permissions() &
                std::filesystem::perms::others_read,
            std::filesystem::perms::none);
  // Cuts the file off in the middle of the object. Loading must fail instead of quietly making a
  // new account, which would sign in as another player.
  std::ofstream(dir.File("server-account.json")) << "{\"deviceId\": ";
  EXPECT_FALSE(LoadOrCreateDeviceCredentials(dir.Path(), error));
  EXPECT_NE(error.find("damaged"), std::string::npos);
}

TEST(Client, UnreachableServerFaultsEveryOperation) {
  Log::SetQuiet(true);
  // A port nobody listens on.
  int port;
  {
    Harness h("sqlite");
    port = std::stoi(h.Url().substr(h.Url().rfind(':') + 1));
  }
  const std::string url = "http://127.0.0.1:9";  // the discard port: nothing listens there
  (void)port;
  auto db = OpenServerDatabase(url, {"dev-0000000000", std::string(64, 'a')}, "t");
  auto w = Await(db->Reference("users/u/gold").SetValue(5));
  EXPECT_TRUE(w.IsFaulted());
  EXPECT_NE(w.Error().find("cannot reach the server"), std::string::npos) << w.Error();
  // A transaction must fault as well, even though its callback would commit at once: the commit
  // counts only when the server has taken it.
  auto t = Await(db->Reference("rank/u/rankPoint").RunTransaction([](json& v) {
    v = 1;
    return TransactionAction::Commit;
  }));
  EXPECT_TRUE(t.IsFaulted());
  // Sign-in reports the failure in its result and does not throw.
  EXPECT_FALSE(SignInDevice(url, "device-x-0001", std::string(40, 's')).ok);
  Log::SetQuiet(false);
}

TEST(Client, ExpiredTokenIsRenewedBySigningInAgain) {
  server::ServerOptions opt;
  // One second is short enough for the test to outlive the token.
  opt.tokenSeconds = 1;
  Harness h("sqlite", opt);
  ASSERT_TRUE(h.ok());
  DeviceCredentials creds{"device-renew-01", std::string(64, 'r')};
  auto r = SignInDevice(h.Url(), creds.deviceId, creds.secret);
  ASSERT_TRUE(r.ok);
  // The database gets the token for its first calls and the credentials to fetch another once that
  // one has expired.
  auto db = OpenServerDatabase(h.Url(), creds, r.token);
  ASSERT_TRUE(Await(db->Reference("users/" + r.uid + "/gold").SetValue(1)).IsCompletedSuccessfully());
  // 100 ms past the token's life, so the next write starts with an expired token and must still
  // succeed without help from the caller.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  auto w = Await(db->Reference("users/" + r.uid + "/gold").SetValue(2));
  ASSERT_TRUE(w.IsCompletedSuccessfully()) << w.Error();
  EXPECT_EQ(Await(db->Reference("users/" + r.uid + "/gold").GetValue()).Result().Value(), 2);
}

TEST(Client, ChosenServerSignsTheDeviceInAsTheSamePlayer) {
  Harness h("sqlite");
  ASSERT_TRUE(h.ok());
  dbtest::TempDir dir;
  ::setenv("QUORVANE_DATA_DIR", dir.Path().c_str(), 1);
  // Keeps the choice of server in the temporary folder, away from the settings of whoever runs the
  // test.
  DeviceSettings::UseFile(dir.File("settings.json"));
  ChooseServer(h.Url());
  PlayerDatabase one = OpenPlayerDatabase();
  // Not embedded means that the chosen server is in use and not a local database.
  ASSERT_FALSE(one.embedded);
  ASSERT_FALSE(one.uid.empty()) << one.error;
  // The second opening finds the account file in the data folder and so comes back as the same
  // player.
  PlayerDatabase two = OpenPlayerDatabase();
  EXPECT_EQ(two.uid, one.uid);
  EXPECT_TRUE(
      Await(two.database->Reference("users/" + two.uid + "/gold").SetValue(3)).IsCompletedSuccessfully());
  EXPECT_TRUE(std::filesystem::exists(dir.File("server-account.json")));
  // The settings are shared by the whole process, so the choice is undone for the tests that
  // follow.
  ChooseServer("");
  EXPECT_TRUE(ChosenServer().empty());
}


// The operators' commands against a server, as quorvane-admin --server runs them.
TEST(Client, OperatorCommandsRunAgainstTheServer) {
  Harness h("sqlite");
  ASSERT_TRUE(h.ok());
  Player p = SignIn(h.Url(), "device-mail-01");
  // The player writes their own record first, so that the mail below has somebody to go to.
  ASSERT_TRUE(Call(h.Url(), "PUT", RemoteStore::UrlFor("users/" + p.uid), p.token,
                   nlohmann::json{{"userID", p.uid}, {"playerName", "Mo"}}.dump()));
  auto db = std::make_shared<Database>(std::make_unique<RemoteStore>(h.Url(), kOperatorToken), "", h.Url());
  std::ostringstream out, err;
  EXPECT_EQ(RunAdminCommand(*db, {"status", "off"}, out, err), 0) << err.str();
  EXPECT_EQ(RunAdminCommand(*db, {"mail", p.uid, "Gift", "Hello", "A gift", "5"}, out, err), 0) << err.str();
  // The result is read over a separate connection, so the database must have finished its work
  // first.
  db->WaitIdle();
  auto inbox = Call(h.Url(), "GET", RemoteStore::UrlFor("users/" + p.uid + "/inbox"), p.token);
  ASSERT_TRUE(inbox && inbox->status == 200);
  auto j = nlohmann::json::parse(inbox->body);
  EXPECT_EQ(j["mails"].size(), 1u);
  auto status = Call(h.Url(), "GET", RemoteStore::UrlFor("admin/serverStatus"), p.token);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->body, "\"off\"");
  // A player's token is no operator's.
  auto asPlayer = std::make_shared<Database>(std::make_unique<RemoteStore>(h.Url(), p.token), "", h.Url());
  Log::SetQuiet(true);
  // Same command and same server, only the token differs, so the refusal comes from the server's
  // rules and not from the command.
  EXPECT_NE(RunAdminCommand(*asPlayer, {"status", "on"}, out, err), 0);
  Log::SetQuiet(false);
}


// A listener of the game hears of a change another client made on the server.
TEST(Client, ListenerHearsAnotherClientsWrite) {
  Harness h("sqlite");
  ASSERT_TRUE(h.ok());
  Player p = SignIn(h.Url(), "device-listen-01");
  auto db = std::make_shared<Database>(std::make_unique<RemoteStore>(h.Url(), p.token), "", h.Url());
  std::vector<nlohmann::json> seen;
  // The list needs no lock, as events are handed over by Dispatcher::Drain, which this test calls
  // on its own thread.
  ValueListener l = db->Reference("users/" + p.uid + "/inbox").AddValueListener([&](const ValueEvent& e) {
    seen.push_back(e.snapshot.Value());
  });
  // Drains until n events have come or 2000 rounds of 2 ms, about four seconds, have passed.
  auto until = [&](size_t n) {
    for (int i = 0; i < 2000 && seen.size() < n; ++i) {
      Dispatcher::Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return seen.size() >= n;
  };
  ASSERT_TRUE(until(1));
  // The first event brings the value as it stands, null because this player has no inbox yet.
  EXPECT_TRUE(seen[0].is_null());
  // An operator's mail, written through another connection.
  auto w = Call(h.Url(), "PUT", RemoteStore::UrlFor("users/" + p.uid + "/inbox/cnt"), kOperatorToken, "1");
  ASSERT_TRUE(w && w->status == 200);
  ASSERT_TRUE(until(2));
  // Only the child cnt was written, but the listener gets the whole inbox it listens to.
  EXPECT_EQ(seen[1], nlohmann::json({{"cnt", 1}}));
  // Removed while the list and the database are both still alive, because the callback refers to
  // the list.
  l.Remove();
  db->WaitIdle();
  EXPECT_EQ(h.Server().OpenStreams() <= 1, true);
}

}  // namespace
}  // namespace qv::servertest
