#pragma once
// Shared set-up for the player-data tests: an in-memory store, the real hero catalogue, a DBManager
// created the way a scene creates it, and helpers that step the engine until the database settles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DBManager.h"
#include "data/EmbeddedStore.h"
#include "platform/db/Database.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/services/Log.h"

namespace qv::test {

// Collects log lines for the span of a test.
class LogCapture {
 public:
  LogCapture() {
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
  }
  ~LogCapture() { Log::SetSink(nullptr); }
  bool Has(const std::string& part) const {
    for (auto& e : errors)
      if (e.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> errors;
};

class DataTest : public ::testing::Test {
 protected:
  HeadlessApp app{42};
  LogCapture logs;
  std::shared_ptr<Database> db = OpenDatabase("memory");
  DBManager* m = nullptr;
  std::vector<int> notices;
  int searched = 0, defenseLoaded = 0, rankingLoaded = 0, playerLoaded = 0, heroAdded = 0;

  void SetUp() override {
    DBManagerSetup s;
    s.database = db;
    s.botNamesText = "Ann\nBo\nCyra\n";
    s.runNetworkCheck = false;
    m = DBManager::Create(std::move(s));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->CatalogueSize(), 48);
    DBManager::OnNoticeRequested.Add(this, [this](int k) { notices.push_back(k); });
    DBManager::OnSearched.Add(this, [this] { ++searched; });
    DBManager::OnDefenseLogLoaded.Add(this, [this] { ++defenseLoaded; });
    DBManager::OnRankingLoaded.Add(this, [this] { ++rankingLoaded; });
    DBManager::OnPlayerLoaded.Add(this, [this] { ++playerLoaded; });
    DBManager::OnHeroAdded.Add(this, [this] { ++heroAdded; });
  }
  void TearDown() override {
    db->WaitIdle();  // late writes log under this test's capture, not into the next test's output
    for (Event<>* e : {&DBManager::OnSearched, &DBManager::OnDefenseLogLoaded, &DBManager::OnRankingLoaded,
                       &DBManager::OnPlayerLoaded, &DBManager::OnHeroAdded})
      e->Remove(this);
    DBManager::OnNoticeRequested.Remove(this);
  }

  // Frames until every chained database step has run.
  void Settle(int frames = 30) {
    for (int i = 0; i < frames; ++i) {
      db->WaitIdle();
      app.Frame();
    }
  }
  void Put(const std::string& path, nlohmann::json v) {
    db->Root().Child(path).SetValue(std::move(v));
    Settle(2);
  }
  nlohmann::json Get(const std::string& path) {
    auto r = db->Root().Child(path).GetValue();
    Settle(2);
    EXPECT_TRUE(r.IsCompletedSuccessfully());
    return r.Result().Value();
  }
  void OpenServer(const std::string& version = RunningAppVersion()) {
    Put("admin", {{"serverStatus", "on"}, {"appVersion", version}});
  }
  // A signed-in, created and loaded player.
  void NewPlayer(const std::string& uid = "me", const std::string& name = "Tester") {
    ASSERT_TRUE(m->SetSignedInUser(uid));
    m->CreateNewUserDB(name);
    Settle();
    auto load = m->LoadUserDB(uid);
    Settle();
    ASSERT_TRUE(load.IsCompletedSuccessfully());
  }
  void PutRank(const std::string& uid, int rp, const std::string& deck = "0,1|1,1|2,1|3,1|4,1|5,1|") {
    Put("rank/" + uid,
        {{"playerID", uid}, {"playerName", "n-" + uid}, {"rankPoint", rp}, {"deckInfo", deck}});
  }
  std::vector<std::string> OpponentIDs() const {
    std::vector<std::string> ids;
    for (auto& e : m->opList) ids.push_back(e.playerID);
    return ids;
  }
};

}  // namespace qv::test
