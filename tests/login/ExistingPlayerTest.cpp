// Start-up never writes a new player over an existing one: a damaged record is still the player's, a
// read fault is not an absent record, and the new-player path refuses an existing node.
#include <gtest/gtest.h>

#include "tests/data/DataTestSupport.h"

namespace qv::test {
namespace {

// The amounts are markers. A new player starts with 50 gold, so finding 777 gold, 33 moonstone or
// stage 5 afterwards shows that the old record is still there. There is no inbox here, which lets
// the tests use one as the sign of a new-player write.
nlohmann::json SavedPlayer(const std::string& uid) {
  return {{"userID", uid},
          {"playerName", "Veteran"},
          {"rankPoint", 1300},
          {"gold", 777},
          {"moonstone", 33},
          {"stage", 5},
          {"leagueReward", "1, 50, 0"},
          {"specialPackage", "0, 0, 0, 1, 0"},
          {"collections", "3,7|"},
          {"deck", {{"0", "0,1|"}, {"1", "0,1|"}, {"2", "0,1|"}, {"3", "0,1|"}}},
          {"coins", "1,0|"}};
}

struct ExistingPlayer : DataTest {
  // What the sign-in does on start: ask whether the player exists, make a new one only when absent.
  void StartUp(const std::string& uid) {
    ASSERT_TRUE(m->SetSignedInUser(uid));
    auto exists = m->CheckUserDB(uid);
    Settle();
    ASSERT_TRUE(exists.IsCompleted());
    // A wrong answer does not end the helper. If a damaged record were reported as Missing, the
    // branch below would create the newcomer as the sign-in does, and the caller's checks on the
    // record would then show what was lost.
    EXPECT_EQ(exists.Result(), UserRecordState::Exists);
    if (exists.Result() == UserRecordState::Missing) {
      m->CreateNewUserDB("Newcomer");
      Settle();
    }
  }
};

// Each case spoils one field of a full record, runs the start-up on it and reads the node back.
// The first case changes nothing and shows that the checks hold for a sound record.
TEST_F(ExistingPlayer, ADamagedRecordIsNeverReplacedByANewPlayer) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> damage;
  };
  const std::vector<Case> cases = {
      {"intact", [](nlohmann::json&) {}},
      {"userID missing", [](nlohmann::json& r) { r.erase("userID"); }},
      {"userID names another player", [](nlohmann::json& r) { r["userID"] = "someone-else"; }},
      {"userID not a text", [](nlohmann::json& r) { r["userID"] = 42; }},
      {"playerName not a text", [](nlohmann::json& r) { r["playerName"] = nlohmann::json::array(); }},
      {"gold unparseable", [](nlohmann::json& r) { r["gold"] = "lots"; }},
  };
  for (const Case& c : cases) {
    // The case's position in the vector gives its player id, p-0 to p-5, so no case sees the
    // record of another. The subtraction works because c is a reference into cases; a copy would
    // have an unrelated address.
    const std::string uid = std::string("p-") + std::to_string(&c - cases.data());
    nlohmann::json record = SavedPlayer(uid);
    c.damage(record);
    Put("users/" + uid, record);
    StartUp(uid);
    const nlohmann::json after = Get("users/" + uid);
    // None of the damage functions touches moonstone, stage or collections, so these must come
    // back unchanged. The defaults -1 and the empty text stand for a missing key and cannot match
    // the expected values.
    EXPECT_EQ(after.value("moonstone", -1), 33) << c.what;
    EXPECT_EQ(after.value("stage", -1), 5) << c.what;
    EXPECT_EQ(after.value("collections", ""), "3,7|") << c.what;
    EXPECT_FALSE(after.contains("inbox")) << c.what << ": the welcome gift was sent again";
  }
}

TEST_F(ExistingPlayer, TheNewPlayerPathRefusesAnExistingNode) {
  // The record appears between the check and the name entry (another device, a restored backup).
  ASSERT_TRUE(m->SetSignedInUser("late"));
  Put("users/late", SavedPlayer("late"));
  // CheckUserDB is not called in this test, so the refusal has to come from CreateNewUserDB
  // looking at the node itself.
  auto created = m->CreateNewUserDB("Newcomer");
  Settle();
  EXPECT_EQ(created.Result(), NewUserResult::AlreadyExists);
  const nlohmann::json after = Get("users/late");
  EXPECT_EQ(after.value("gold", -1), 777);
  EXPECT_EQ(after.value("playerName", ""), "Veteran");
  EXPECT_FALSE(after.contains("inbox"));
}

TEST_F(ExistingPlayer, ANewRecordAndItsWelcomeMailAreOneWrite) {
  ASSERT_TRUE(m->SetSignedInUser("fresh"));
  auto check = m->CheckUserDB("fresh");
  Settle();
  EXPECT_EQ(check.Result(), UserRecordState::Missing);
  int writes = 0;
  // An event for the node while it is still absent is not counted, so writes goes up only for
  // events that carry a record. The listener refers to a local counter and is removed before the
  // test ends.
  auto listener = db->Root().Child("users/fresh").AddValueListener([&](const ValueEvent& e) {
    if (e.snapshot.Exists()) ++writes;
  });
  // This lets the listener's first event arrive before the record is created, which keeps it apart
  // from the event for the write.
  Settle();
  auto created = m->CreateNewUserDB("Newcomer");
  Settle();
  listener.Remove();
  EXPECT_EQ(created.Result(), NewUserResult::Created);
  EXPECT_EQ(writes, 1) << "the record and the mail arrive in one change";
  const nlohmann::json after = Get("users/fresh");
  EXPECT_EQ(after["gold"], 50);
  EXPECT_EQ(after["inbox"]["cnt"], 1);
  EXPECT_EQ(after["inbox"]["mails"].size(), 1u);
}

// This test needs a database that never opened, so it does without the DataTest fixture and does
// the app, log and world handling itself.
TEST(ExistingPlayerFault, AReadFaultIsNotAnAbsentPlayer) {
  HeadlessApp app{1};
  Log::SetQuiet(true);
  // A store that cannot be opened faults every operation.
  auto broken = OpenDatabase("/proc/no-such-folder/quorvane.db");
  ASSERT_FALSE(broken->IsOpen());
  DBManagerSetup s;
  s.database = broken;
  s.runNetworkCheck = false;
  s.botNamesText = "Ann\n";
  DBManager* m = DBManager::Create(std::move(s));
  ASSERT_TRUE(m->SetSignedInUser("me"));
  auto check = m->CheckUserDB("me");
  // The result is read after frames have run, since the check does not answer inline. Ten frames
  // leave room for the fault to come through.
  for (int i = 0; i < 10; ++i) app.Frame();
  EXPECT_EQ(check.Result(), UserRecordState::ReadFault);
  auto created = m->CreateNewUserDB("Newcomer");
  for (int i = 0; i < 10; ++i) app.Frame();
  EXPECT_EQ(created.Result(), NewUserResult::Failed) << "a failed write is never reported as done";
  World::Reset();
  Log::SetQuiet(false);
}

}  // namespace
}  // namespace qv::test
