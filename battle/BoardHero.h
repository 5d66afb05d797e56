#pragma once
// What the board needs of the hero that stands on a block. The combat base class (`Hero`) derives from
// this and overrides every hook; a template whose object carries a BoardHero is all the board needs to
// place heroes, so the board can be run and tested before any combat exists.
//
// Contracts:
//   - The object carrying a BoardHero is created inside a block's hero slot (a descendant of the block's
//     object) and lives as that block's child; it dies with the block unless Death() removes it first.
//   - `heroData` is not owned. On the opponent's board the board sets it to the opponent deck's record
//     before the hero is activated; on the player's board it is the record the template refers to.
//   - The board calls the hooks below only on the main thread, during a move, a fixed step or a skill.
//   - Cloning (a merge hands a copy of the absorbed block's hero to the surviving block) copies the
//     component field by field; the copy then runs its appearance set-up again like any placed hero.
#include "heroes/HeroData.h"
#include "platform/engine/GameObject.h"

namespace qv {

class NumBlock;

class BoardHero : public Component {
 public:
  QV_CLONEABLE(BoardHero)

  HeroData* heroData = nullptr;
  int boardIndexX = 0, boardIndexY = 0;
  bool bDead = false;

  // Two blocks merged into this hero's block; `newBlockNumber` is the block's doubled number.
  virtual void UpdateHero(int newBlockNumber) {}
  // A skill set or raised the block's number.
  virtual void SetDamage(float blockNumber) {}
  // The block moved to another cell.
  virtual void SetBoardIndex(int x, int y) {
    boardIndexX = x;
    boardIndexY = y;
  }
  // Multiplies the attack speed (the opponent's board passes the battle's difficulty).
  virtual void SetAttackSpeed(float factor) {}
  // The block was destroyed (battle end, sacrifice) or a skill kills the hero. The base marks the hero
  // dead, releases its block's reference and removes the object; a second call does nothing.
  virtual void Death();

  // The block among this hero's ancestors, or nullptr.
  NumBlock* FindBlock() const;
};

}  // namespace qv
