#pragma once
// NumBlock: one numbered block of a board, with its colour, its movement toward a cell and its merge.
//
// Life: created from the board's inactive block template inside the board's block container, told its
// cell and side, then activated (Awake draws its number) -> idle <-> travelling (`isMove`, moved in fixed
// steps at `moveSpeed`) -> ends through Destroy() (hero dies, destruction effect) or, when it merged
// away into another block, removed silently by that block's Combine().
//
// A merge splits the pair: the block farther from the wall leaves the grid and travels onto its partner;
// both carry `isCombine`; in the first fixed step in which neither moves, the partner runs Combine().
//
// Contracts:
//   - Every call is on the main thread. Blocks never change the board's grid; HeroesManager does.
//   - `Hero` is the hero object standing in `heroSlot` (a child of this block); it dies with the block.
//   - `board` is the manager that created the block; it may be gone when the battle scene closes.
#include <array>
#include <vector>

#include "battle/BoardHero.h"
#include "battle/BoardText.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"

namespace qv {

class HeroesManager;

inline constexpr const char* kMyBlockPoolTag = "MyBlockPool";

class NumBlock : public Component {
 public:
  QV_CLONEABLE(NumBlock)

  // ---- fields, in their declared order ----
  int blockNumber = 2;
  int blockNumberRatio = 1;  // multiplier on the number a new block draws
  float dmgRatio = 1.0f;     // multiplier the block's hero applies to every shot
  Ref<BoardText> numberText;
  GameObject* heroSlot = nullptr;  // child of this block; the hero stands here
  Ref<BoardHero> Hero;
  float moveSpeed = 50.0f;  // world units per second
  bool isMove = false;
  Vector3 targetPos{-1, -1, -1};
  Ref<NumBlock> combinedBlock;  // the block merging into this one
  bool isCombine = false;
  Color curColor = Color::White();
  std::vector<Color> blockColors;
  std::array<Color, 2> textColors = {Color::Black(), Color::White()};
  bool bPlayer = false;
  int indexX = 0, indexY = 0;
  const GameObject* CombineFX = nullptr;       // merge flash, player's side only
  const GameObject* BlockDestroyFX = nullptr;  // shown when the block is destroyed

  Ref<HeroesManager> board;  // the creating board (wiring, not a rule field)

  // ---- operations ----
  void Move(Vector3 destination);
  void MoveEnd();
  // `block` merges into this one; the merge completes later in Combine().
  void CombineBlock(NumBlock* block);
  void Combine();
  void SetNumber(int n);
  void RaiseNumber() { SetNumber(blockNumber * 2); }
  void SetBoardIdx(int x, int y);
  void SetSides(bool isPlayer) { bPlayer = isPlayer; }
  void SetColor();
  void Check2048();
  // The hero (if any) dies, the destruction effect shows, the block is removed at the next safe point.
  void Destroy();

  int BlockNumber() const { return blockNumber; }
  bool IsMove() const { return isMove; }
  bool IsCombine() const { return isCombine; }
  void SetIsCombine(bool on) { isCombine = on; }

  // Sets the number without the merge side effects (no animation, no hero update, no 2048 check):
  // scripted starting boards and tools.
  void SetNumberQuiet(int n);

  // ---- hooks ----
  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void ShowNumber();
  Animator* Anim() const { return GetComponent<Animator>(); }

  // Set while this block waits for `combinedBlock` to arrive: tells the staying block of a merge from
  // the one merging away (both carry `isCombine`).
  bool receivingMerge_ = false;
};

}  // namespace qv
