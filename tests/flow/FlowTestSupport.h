#pragma once
// A battle's surroundings for the flow tests: an in-memory store with an open server, a created and
// loaded player, the battle manager, and both boards built the way the battle scene builds them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleHooks.h"
#include "battle/BoardBuilder.h"
#include "battle/GameManager.h"
#include "battle/OpBoardController.h"
#include "battle/OpHeroesManager.h"
#include "data/DBManager.h"
#include "data/EmbeddedStore.h"
#include "platform/db/Database.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Time.h"
#include "platform/services/Log.h"

namespace qv::test {

class FlowTest : public ::testing::Test {
 protected:
  HeadlessApp app{42};
  std::shared_ptr<Database> store = OpenDatabase("memory");
  DBManager* db = nullptr;
  GameManager* gm = nullptr;
  BoardSide me, op;

  void SetUp() override {
    Log::SetQuiet(true);
    BattleHooks::Reset();
    DBManagerSetup s;
    s.database = store;
    s.botNamesText = "Ann\nBo\n";
    s.runNetworkCheck = false;
    db = DBManager::Create(std::move(s));
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(db->SetSignedInUser("me"));
    db->CreateNewUserDB("Tester");
    Settle();
    auto load = db->LoadUserDB("me");
    Settle();
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    SetServer("on");
    GameObject* g = World::Create("GameManager");
    gm = g->AddComponent<GameManager>();
    ASSERT_EQ(GameManager::Instance(), gm);
  }
  void TearDown() override {
    World::Reset();
    BattleHooks::Reset();
    Log::SetQuiet(false);
  }

  void Settle(int frames = 30) {
    for (int i = 0; i < frames; ++i) {
      store->WaitIdle();
      app.Frame();
    }
  }
  void Put(const std::string& path, nlohmann::json v) {
    store->Root().Child(path).SetValue(std::move(v));
    Settle(2);
  }
  nlohmann::json Get(const std::string& path) {
    auto r = store->Root().Child(path).GetValue();
    Settle(2);
    return r.Result().Value();
  }
  void SetServer(const std::string& status) {
    Put("admin", {{"serverStatus", status}, {"appVersion", RunningAppVersion()}});
  }
  // Both boards of a battle, as the scene makes them; the opponent's board moves by itself only when
  // `opponentPlays`.
  void Boards(bool opponentPlays = false) {
    me = BuildBoardSide({.bPlayer = true, .withController = false});
    op = opponentPlays
             ? BuildBoardSide<OpHeroesManager, OpBoardController>({.bPlayer = false})
             : BuildBoardSide<OpHeroesManager, BoardController>({.bPlayer = false, .withController = false});
    gm->playerBoard = Ref<HeroesManager>(me.manager);
    gm->opBoard = Ref<HeroesManager>(op.manager);
    app.FixedSteps(1);  // the opening blocks
  }
  // Runs frames until the finishing task has had its 1.75 s of game time and the gate read.
  void Finish() {
    app.Seconds(4.0);
    Settle();
  }
};

}  // namespace qv::test
