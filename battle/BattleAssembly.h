#pragma once
// BattleAssembly: puts one battle together from its parts, the same way for the battle scenes, the
// simulator, the benchmarks and the tests: both board sides with their lanes and bases, the hero
// templates, the object tagged "Player" that wakes the spawners, and the hooks that let the hero
// skills find the catalogue.
//
//   BattleSetup s;  s.bPlayerAuto = true;          // the simulator: a controller plays the player's side
//   BattleAssembly b = BattleAssembly::Build(s);   // call inside the scene's build (the spawners read the
//                                                  // active scene's name when they start)
//
// What is left to the caller: the decks and battle values (through GameManager or BattleHooks), the
// screen (labels, panels), and what happens at the end (BattleHooks::endGame, set by GameManager).
// The sides are activated last, so every part finds the others when it starts.
#include "battle/BoardBuilder.h"
#include "enemies/LaneBuilder.h"
#include "heroes/HeroesListData.h"

namespace qv {

struct BattleSetup {
  bool bPlayerAuto = false;  // the player's board is played by an OpBoardController
  float playerRank = -1;     // pace of that controller (see OpBoardController::rankOverride)
  float opRank = -1;         // pace override for the opponent's controller
  int baseHPMax = 2000;
  // The catalogue the hero templates are made from (the player-data manager's when null).
  const HeroesListData* catalogue = nullptr;
  // The deck both boards play with while the tutorial runs (see BoardSideOptions::deck); must outlive
  // the building.
  const HeroesListData* tutorialDeck = nullptr;
};

struct BattleAssembly {
  BoardSide me, op;
  Lane myLane, opLane;
  GameObject* heroTemplates = nullptr;
  GameObject* playerTag = nullptr;

  static BattleAssembly Build(const BattleSetup& setup);
};

}  // namespace qv
