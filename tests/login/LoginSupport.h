/*
 * Gives the sign-in and notice tests a complete small game to run in: a private data folder,
 * registered scenes, and a database over an in-memory store whose reads can be made to fail. SetUp
 * builds the folder, the store and the database; a test then calls Managers before it loads a
 * scene, so that the player data comes from this store. Work in the database and work in frames
 * depend on each other, so Settle and RunUntil alternate between waiting for the database and
 * running a frame. A test sets failReads through the store pointer after its own data is in place,
 * and the next reads then fail.
 */
#pragma once
// A temporary data folder, the game's scenes and a player-data manager on a store the test chooses, and
// frames run until something is true.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "data/DBManager.h"
#include "menus/PlayerInfoUI.h"
#include "platform/db/Database.h"
#include "platform/db/MemoryStore.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/Log.h"
#include "platform/services/SignIn.h"
#include "scenes/Scenes.h"

namespace qv::test {

// A memory store whose first `failReads` reads fail, as a dropped connection would.
class FlakyStore : public Store {
 public:
  std::atomic<int> failReads{0};
  StoreStatus Get(const std::string& path, nlohmann::json& out) override {
    if (failReads > 0) {
      --failReads;
      return StoreStatus::Fail("connection lost");
    }
    return inner_.Get(path, out);
  }
  // Writes and queries pass straight through and do not use up failReads. A transaction therefore
  // fails only where it reads the node with Get.
  StoreStatus Update(const std::vector<StoreWrite>& w) override { return inner_.Update(w); }
  StoreStatus CompareAndSet(const std::string& p, const nlohmann::json& e, const nlohmann::json& v,
                            bool& swapped) override {
    return inner_.CompareAndSet(p, e, v, swapped);
  }
  StoreStatus Query(const std::string& p, const QuerySpec& s, StoreChildren& out) override {
    return inner_.Query(p, s, out);
  }

 private:
  MemoryStore inner_;
};

class ShellTest : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("qv-shell-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  HeadlessApp app{11};
  // This does not own the store: the database does, so the pointer is good only as long as db
  // lives.
  FlakyStore* store = nullptr;
  std::shared_ptr<Database> db;

  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ::setenv("QUORVANE_DATA_DIR", dir.c_str(), 1);
    // With the settings in the test's folder, each test starts from defaults, and the links it
    // changes do not reach the machine's real settings.
    DeviceSettings::UseFile(dir / "settings.json");
    Auth::ResetDefault();
    PlayerInfoUI::ForgetShownAmounts();
    Log::SetQuiet(true);
    auto s = std::make_unique<FlakyStore>();
    // The address has to be taken before the move on the next line, which leaves s empty.
    store = s.get();
    db = std::make_shared<Database>(std::move(s), "", "flaky memory");
    RegisterGameScenes();
  }
  void TearDown() override {
    // The world goes first, while the database and the data folder its objects may use still
    // exist.
    World::Reset();
    Auth::ResetDefault();
    Log::SetQuiet(false);
    ::unsetenv("QUORVANE_DATA_DIR");
    std::filesystem::remove_all(dir);
  }
  // The managers with this test's store, as the first scene would make them.
  DBManager* Managers() {
    DBManagerSetup s;
    s.database = db;
    s.runNetworkCheck = false;
    s.botNamesText = "Ann\n";
    DBManager* m = DBManager::Create(std::move(s));
    // The version is copied from the manager itself, so the server gate finds an open server and a
    // matching version. That is why this is written after Create.
    db->Root().Child("admin").SetValue({{"serverStatus", "on"}, {"appVersion", m->applicationVersion}});
    EnsureBattleManagers();
    Settle(2);
    return m;
  }
  // One round delivers what the database has finished. If that starts another read, its answer
  // needs a further round, so tests that wait for a chain of steps ask for several.
  void Settle(int frames) {
    for (int i = 0; i < frames; ++i) {
      db->WaitIdle();
      app.Frame();
    }
  }
  template <class F>
  bool RunUntil(F done, int limit) {
    // The condition is tested before each frame and once more after the last, so a limit of 120
    // means at most 120 frames and 121 checks. A condition that is already true runs no frame.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      db->WaitIdle();
      app.Frame();
    }
    return done();
  }
  // Null stands for both an absent object and one hidden by itself or by a parent, so a test that
  // expects null accepts either.
  static GameObject* Shown(const char* name) {
    GameObject* g = World::Find(name);
    return g && g->activeInHierarchy() ? g : nullptr;
  }
  static nlohmann::json Veteran() {
    return {{"userID", "local-player"}, {"playerName", "Veteran"}, {"rankPoint", 1300}, {"gold", 777},
            {"moonstone", 33},         {"stage", 5},               {"collections", "3,7|"},
            {"deck", {{"0", "0,1|1,1|2,1|3,1|4,1|5,1|"}, {"1", "0,1|"}, {"2", "0,1|"}, {"3", "0,1|"}}},
            {"coins", "1,0|"},         {"leagueReward", "1, 50, 0"}, {"specialPackage", "0, 0, 0, 1, 0"}};
  }
};

}  // namespace qv::test
