/*
 * Decides whether the player may enter, from the status and version held in the admin node, and
 * checks which notice code goes with each refusal. The gate tests write that node, load it, settle
 * the queued work and then run the check, in that order, because the check judges only what was
 * loaded. The later tests cover the seeding of the node and the notice for a store that cannot be
 * opened.
 */
#include <fstream>

#include "DataTestSupport.h"
#include "tests/db/DbTestSupport.h"

namespace qv::test {
namespace {

using ServerGate = DataTest;

TEST_F(ServerGate, StatusAndVersion) {
  const std::string running = RunningAppVersion();
  // "on" and "On" are accepted but "ON" is not, so the match is on exact spellings. A wrong or
  // missing status gives notice 2, and a wrong or missing version under a good status gives 3. The
  // null row deletes the node and counts as a missing status.
  struct Case {
    nlohmann::json admin;
    bool open;
    int notice;  // 0 = none
  } cases[] = {
      {{{"serverStatus", "on"}, {"appVersion", running}}, true, 0},
      {{{"serverStatus", "On"}, {"appVersion", running}}, true, 0},
      {{{"serverStatus", "ON"}, {"appVersion", running}}, false, 2},
      {{{"serverStatus", "off"}, {"appVersion", running}}, false, 2},
      {{{"serverStatus", "on"}, {"appVersion", "0.0.0-old"}}, false, 3},
      {{{"serverStatus", "on"}}, false, 3},
      {nullptr, false, 2},
  };
  for (const Case& c : cases) {
    Put("admin", c.admin);
    notices.clear();
    auto load = m->LoadServerStatus();
    Settle();
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_EQ(m->CheckServerStatus(), c.open) << c.admin.dump();
    EXPECT_EQ(notices, c.notice ? std::vector<int>{c.notice} : std::vector<int>{}) << c.admin.dump();
  }
}

TEST_F(ServerGate, ASuccessfulCheckNeedsAFreshLoad) {
  OpenServer();
  m->LoadServerStatus();
  Settle();
  EXPECT_TRUE(m->CheckServerStatus());
  EXPECT_TRUE(m->serverStatus.empty() && m->appVersion.empty());
  EXPECT_FALSE(m->CheckServerStatus()) << "the strings were emptied by the first check";
  // The emptied status is refused with 2, like a missing one. The first check added no notice.
  EXPECT_EQ(notices, std::vector<int>{2});
}

TEST_F(ServerGate, EmbeddedStoreStartsOpenForTheRunningVersion) {
  SeedAdminNode(*db);
  Settle(2);
  EXPECT_EQ(Get("admin"), (nlohmann::json{{"serverStatus", "on"}, {"appVersion", RunningAppVersion()}}));
  Put("admin/serverStatus", "off");
  // Seeding again with another version must change neither value: the status stays "off" and the
  // version stays the running one.
  SeedAdminNode(*db, "9.9.9");
  Settle(2);
  EXPECT_EQ(Get("admin"), (nlohmann::json{{"serverStatus", "off"}, {"appVersion", RunningAppVersion()}}))
      << "an operator's values survive a restart";
}

TEST_F(ServerGate, NetworkCheckProbesTheEmbeddedStore) {
  m->CheckNetwork();
  Settle();
  EXPECT_TRUE(notices.empty());

  // A store that cannot be opened fails the probe, and the notice says that the saved game is unusable.
  auto broken = OpenDatabase("/proc/definitely/not/here.db");
  ASSERT_FALSE(broken->IsOpen());
  m->database = broken;
  // The manager keeps the root reference apart from the database, so both must point at the broken
  // store.
  m->FDBref = broken->Root();
  m->CheckNetwork();
  // Waits on the broken database itself, as it is not the fixture's db, and then runs a frame to
  // deliver the results.
  for (int i = 0; i < 5; ++i) {
    broken->WaitIdle();
    app.Frame();
  }
  EXPECT_EQ(notices, std::vector<int>{static_cast<int>(NoticeKind::StoreUnusable)});
}

// An embedded store file that cannot be used (here: damaged) tells the player that, not "no network".
TEST(ServerGateStore, AnUnusableStoreFileIsNamedInTheNotice) {
  HeadlessApp app(3);
  dbtest::TempDir dir;
  const std::string file = dir.File("quorvane.db");
  std::ofstream(file) << std::string(8192, 'x');
  std::vector<int> notices;
  // Subscribed before Create, so a notice raised during creation is caught too. The callback
  // refers to a local vector and is removed by the same key before that vector goes away.
  DBManager::OnNoticeRequested.Add(&notices, [&](int k) { notices.push_back(k); });
  DBManagerSetup s;
  s.database = OpenDatabase(file);
  s.botNamesText = "A\n";
  ASSERT_FALSE(s.database->IsOpen());
  DBManager::Create(std::move(s));
  for (int i = 0; i < 5; ++i) app.Frame();
  DBManager::OnNoticeRequested.Remove(&notices);
  EXPECT_EQ(notices, std::vector<int>{static_cast<int>(NoticeKind::StoreUnusable)});
  std::ifstream back(file);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(back)), {}), std::string(8192, 'x')) << "kept";
}

}  // namespace
}  // namespace qv::test
