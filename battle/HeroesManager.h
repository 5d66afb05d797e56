#pragma once
// HeroesManager: one board's model and rules. The player's board and (through OpHeroesManager) the
// opponent's board both run on it.
//
// Index
//   set-up       Awake: template ratio reset, energy, Initialize(), empty grids, deck statistics, anchors
//   opening      first fixed step: two blocks, bStarted
//   moves        ToLeft / ToRight / ToUp / ToDown; MoveBlock, CombineBlock (the calls a move replays)
//   blocks       SpawnBlock, SpawnEmptyBlock, PlaceBlock, GameEnd, CanBlockMove, CheckCanBlockMove
//   heroes       GetRandomHeroes, SpawnHero, PlaceHero, CheckCivilianExist, ShowHeroFX
//   energy       AddEnergy, SetEnergy, StartSoloWave, Sacrifice, the refusal alert (AlertSwipe)
//   queries      FindHighestNumber, FindHighestExceptSelf, FindHighestBlock, FindHighestBlockExceptSelf,
//                FindLowestBlock, FindBoarderSameBlocks  (scan: rows y = 0..3, in a row x = 0..3;
//                an index is y * 4 + x)
//
// Creating a board: fill the fields (the scene builder in BoardBuilder.h does it), then activate the
// object. On the player's side name the object "HeroesManager".
//
// Contracts:
//   - Main thread only. The grid (`BlocksOnBoard`) is changed only here; a block merging away has left
//     it already. Every NumBlock pointer in the grid is owned by the engine (a child of NumBlockPool).
//   - A move is refused silently while another is running (`bHeroMove`); with no energy the player's
//     board blinks its energy label. A move that changes nothing costs nothing and places no block.
//   - Queries never change anything and answer 0 / nullptr on an empty board.
#include <array>
#include <deque>

#include "battle/BossHolds.h"
#include "battle/BoardGrid.h"
#include "battle/BoardText.h"
#include "battle/NumBlock.h"
#include "heroes/HeroesListData.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"

namespace qv {

class SacrificeButton;
class Enemy;

inline constexpr const char* kPlayerBoardName = "HeroesManager";

// Not cloneable: a board's grid points at its own blocks; every board is built (BoardBuilder.h).
class HeroesManager : public Component {
 public:
  // ---- board fields, in their declared order ----
  bool bPlayer = false;
  bool bStarted = false;
  bool bHeroMove = false;
  bool bCanBlockMove = true;
  const GameObject* NumBlock = nullptr;  // the inactive block template
  Ref<GameObject> NumBlockPool;
  std::array<std::array<Vector3, 4>, 4> BlockBases{};           // [y][x], world positions
  std::array<std::array<qv::NumBlock*, 4>, 4> BlocksOnBoard{};  // [y][x]
  Ref<GameObject> FXPool;
  Ref<Animator> camAnim, boardAnim;
  const GameObject* Reach2048FX = nullptr;
  TaskHandle alertEnergySwipe;
  // Where the 4 rows x 4 cells of anchors are (row 0 first, each with cell 0 first). Default: this
  // object itself.
  Ref<GameObject> boardLayout;

  // ---- spawning and energy fields, in their declared order ----
  bool useSkill = true;
  float speedRatio = 1.0f;
  Ref<GameObject> EnemyManager;
  Ref<GameObject> EnemyPool, BulletPool;  // FXPool above
  HeroesListData playerDeck;
  std::array<int, 3> cntHeroType{};
  std::array<int, 3> heroAppearRate = {4, 8, 16};
  std::array<int, 3> boundHeroType{};
  int nEnergy = 5;
  Ref<BoardText> energyUI;
  Ref<SacrificeButton> sacrificeButton;
  const GameObject* EnergyUpFX = nullptr;
  const GameObject* EnergyDownFX = nullptr;
  const GameObject* HeroAppearFX = nullptr;
  const GameObject* HeroDeathFX = nullptr;
  const GameObject* AttackSpeedUpFX = nullptr;
  int civilianExist = -1;
  std::deque<Ref<Enemy>> bossQueue;
  // What the named bosses hold on this board (and its base) while they live.
  BossHolds bossHolds;

  // The player's board manager (set by Initialize), or nullptr.
  static HeroesManager* Instance() { return instance_.get(); }

  // ---- set-up ----
  // The side's own set-up step; the opponent's board overrides it. Base: this board becomes Instance,
  // and it is the player's when its object is named "HeroesManager".
  virtual void Initialize();

  // ---- moves ----
  void ToLeft() { MoveToward(MoveDir::Left); }
  void ToRight() { MoveToward(MoveDir::Right); }
  void ToUp() { MoveToward(MoveDir::Up); }
  void ToDown() { MoveToward(MoveDir::Down); }
  void MoveToward(MoveDir dir);
  void MoveBlock(int fromX, int fromY, int byX, int byY, bool isAssign);
  void CombineBlock(int x, int y, int cX, int cY);

  // ---- blocks ----
  bool CheckBlocksAllAssign() const;
  bool CanBlockMove() const;
  void CheckCanBlockMove();
  bool SpawnBlock();
  Vector2 SpawnEmptyBlock();  // (x, y), or (-1, -1) on a full board
  // A block of `number` at (x, y) without a hero; nullptr when the cell is taken or outside the board.
  // For scripted boards and tools; it draws its number like any new block, then takes `number`.
  qv::NumBlock* PlaceBlock(int x, int y, int number);
  void GameEnd();
  qv::NumBlock* BlockAt(int x, int y) const;
  // The numbers and pending merges of the grid, as the move rules see them.
  BoardGrid Snapshot() const;

  // ---- heroes ----
  int GetRandomHeroes();
  void SpawnHero(int x, int y);
  // Places the hero of `hero` on the block at (x, y) (which must have none) as SpawnHero does once the
  // draw is made. Returns the new hero, or nullptr (no block, no template).
  BoardHero* PlaceHero(int x, int y, HeroData* hero);
  int CheckCivilianExist() const;
  void ShowHeroFX(GameObject* hero, int indexFX);

  // ---- energy ----
  void AddEnergy(int n);
  void SetEnergy(int n);
  void StartSoloWave();
  void Sacrifice();
  Task AlertSwipe();

  // ---- queries ----
  int FindHighestNumber() const;
  int FindHighestExceptSelf(int boardX, int boardY) const;
  int FindHighestBlock() const;
  qv::NumBlock* FindHighestBlockExceptSelf(int boardX, int boardY) const;
  int FindLowestBlock() const;
  std::array<bool, 4> FindBoarderSameBlocks(int x, int y, int n) const;

  // ---- hooks ----
  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 protected:
  static inline Ref<HeroesManager> instance_;

 private:
  void CollectAnchors();
  void ComputeDeckStatistics();
  void ShowEnergy();
  void ShowEnergyFX(const GameObject* fx);
  // The mine's next wave once the player's energy has fallen from `before` to 0 or below.
  void SoloWaveWhenSpent(int before);
  qv::NumBlock* MakeBlock(int x, int y);
};

}  // namespace qv
