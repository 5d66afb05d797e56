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
#include "tests/support/PlayerFixture.h"

namespace qv::test {

class FlowTest : public PlayerFixture {
 protected:
  GameManager* gm = nullptr;
  BoardSide me, op;

  FlowTest() { store = OpenDatabase("memory"); }
  void SetUp() override {
    Log::SetQuiet(true);
    BattleHooks::Reset();
    ASSERT_NO_FATAL_FAILURE(OpenPlayer());
    GameObject* g = World::Create("GameManager");
    gm = g->AddComponent<GameManager>();
    ASSERT_EQ(GameManager::Instance(), gm);
  }
  void TearDown() override {
    World::Reset();
    BattleHooks::Reset();
    Log::SetQuiet(false);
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
