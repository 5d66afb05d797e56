#pragma once
// Builds one side of a battle (board, lane containers, labels, block template) under one root, in the
// local layout of BattleLayout.h. The battle scenes, the tutorial, the simulator and the tests all make
// their boards this way.
//
//   BoardSide me = BuildBoardSide({.bPlayer = true});                         // HeroesManager +
//   BoardController BoardSide op = BuildBoardSide<OpHeroesManager, OpBoardController>({.bPlayer = false});
//
// The side root is created inactive, filled in, and activated last (unless `activate` is false), so the
// board's set-up runs with every field in place. Hierarchy (local positions from BattleLayout.h):
//
//   <root>                    "PlayerSide" / "OpponentSide" at kPlayerRoot / kOpponentRoot
//     HeroesManager           named "HeroesManager" (player) or "OpHeroesManager"; manager + controller
//       Board                 4 rows x 4 cells of anchors; carries the board's Animator ("shake")
//     NumBlockPool            the blocks; tagged "MyBlockPool" on the player's side
//     EnemyManager            where the lane's spawner goes; EnemyPool, BulletPool, FXPool beside it
//     SpawnPoint, Base        markers at the path's first and last corner
//     EnergyLabel             BoardText showing the energy
//     SacrificeButton         player's side only, with its text
//     Templates (inactive)    NumBlock: the block template (NumBlock, Animator, heroSlot, text)
#include <string>

#include "battle/BalanceSettings.h"
#include "battle/BoardController.h"
#include "battle/HeroesManager.h"
#include "battle/SacrificeButton.h"
#include "platform/engine/GameObject.h"

namespace qv {

struct BoardSideOptions {
  bool bPlayer = true;
  bool withController = true;
  bool activate = true;
  // Settings for the block template (speed, colours); nullptr: BattleHooks::Balance().
  const BalanceSettings* balance = nullptr;
  // Deck given directly (the tutorial's way); the board keeps it only while a tutorial runs, otherwise
  // it takes its side's deck from the battle flow when it starts.
  const HeroesListData* deck = nullptr;
};

struct BoardSide {
  GameObject* root = nullptr;
  GameObject* managerObject = nullptr;  // carries the manager and the controller
  HeroesManager* manager = nullptr;
  BoardController* controller = nullptr;
  SacrificeButton* sacrifice = nullptr;  // player's side only
  BoardText* energyLabel = nullptr;
  Animator* boardAnim = nullptr;
  GameObject* blockTemplate = nullptr;
  GameObject* numBlockPool = nullptr;
  GameObject* enemyManager = nullptr;
  GameObject* enemyPool = nullptr;
  GameObject* bulletPool = nullptr;
  GameObject* fxPool = nullptr;
  GameObject* templates = nullptr;  // inactive parent for templates of this side
};

// The objects of a side without its manager and controller (the root stays inactive).
BoardSide BuildSideSkeleton(const BoardSideOptions& options);
// Wires the manager (and controller, when given) to the skeleton's objects, then activates the root
// unless options.activate is false.
void FinishBoardSide(BoardSide& side, HeroesManager* manager, BoardController* controller,
                     const BoardSideOptions& options);

template <class Manager = HeroesManager, class Controller = BoardController>
BoardSide BuildBoardSide(const BoardSideOptions& options = {}) {
  BoardSide side = BuildSideSkeleton(options);
  HeroesManager* m = side.managerObject->AddComponent<Manager>();
  BoardController* c = options.withController ? side.managerObject->AddComponent<Controller>() : nullptr;
  FinishBoardSide(side, m, c, options);
  return side;
}

}  // namespace qv
