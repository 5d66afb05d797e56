// HeroesManager: set-up, the opening, moves and blocks. Heroes and energy are in HeroSpawning.cpp, the
// board queries in BoardQueries.cpp.
#include "battle/HeroesManager.h"

#include "battle/BattleHooks.h"
#include "battle/BattleLayout.h"
#include "battle/SacrificeButton.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/services/Log.h"

namespace qv {

using Block = NumBlock;  // the class; inside HeroesManager the name NumBlock is the block template

// The order matters: Initialize decides bPlayer, which selects the deck and the synergy bonuses,
// and the deck must be in place before its statistics are computed.
void HeroesManager::Awake() {
  // The template is shared with nothing else, but a skill of the last battle may have raised its ratio.
  if (NumBlock) {
    if (auto* t = NumBlock->GetComponent<Block>()) t->blockNumberRatio = 1;
  } else {
    Log::Error("HeroesManager '", gameObject()->name, "': no block template; the board will stay empty");
  }
  nEnergy = BattleHooks::Balance().EnergyStart;
  Initialize();
  for (auto& row : BlocksOnBoard) row.fill(nullptr);
  // During the tutorial playerDeck keeps what it already holds, and the statistics are computed
  // from that.
  if (!BattleHooks::TutorialRunning()) {
    const HeroesListData* deck = BattleHooks::Deck(bPlayer);
    playerDeck = deck ? *deck : HeroesListData{};
  }
  ComputeDeckStatistics();
  ShowEnergy();
  // Multiplies the existing ratio, so running this twice would apply the factor twice.
  if (BattleHooks::Mode() == GameMode::Survive) speedRatio *= 1.5f;
  CollectAnchors();
}

void HeroesManager::Initialize() {
  instance_ = Ref<HeroesManager>(this);
  bPlayer = gameObject()->name == kPlayerBoardName;
}

void HeroesManager::OnDestroy() {
  // Another board may have become the instance since; only the current holder clears it.
  if (instance_.get() == this) instance_.reset();
}

// Fills BlockBases with world positions, read once, so moving the layout later does not move the
// cells. It is all or nothing: a single short row sends the whole board to the standard layout.
void HeroesManager::CollectAnchors() {
  GameObject* layoutObj = boardLayout ? boardLayout.get() : gameObject();
  bool complete = layoutObj->childCount() >= 4;
  for (int y = 0; complete && y < 4; ++y) complete = layoutObj->GetChild(y)->childCount() >= 4;
  if (!complete) {
    Log::Error("HeroesManager '", gameObject()->name,
               "': board layout lacks 4 rows of 4 cells; using the standard layout around the board");
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) BlockBases[y][x] = transform().TransformPoint(layout::CellPosition(x, y));
    return;
  }
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) BlockBases[y][x] = layoutObj->GetChild(y)->GetChild(x)->transform.position();
}

// The first step places the two opening blocks at no energy cost. Later steps release bHeroMove
// once no block in the grid is moving, which lets the next move in.
void HeroesManager::FixedUpdate() {
  if (!bStarted) {
    SpawnBlock();
    SpawnBlock();
    bStarted = true;
    return;
  }
  if (!bHeroMove) return;
  for (auto& row : BlocksOnBoard)
    for (Block* b : row)
      if (b && b->isMove) return;
  bHeroMove = false;
}

// ---- moves ----

void HeroesManager::MoveToward(MoveDir dir) {
  if (bHeroMove || nEnergy <= 0) {
    // IsRunning keeps repeated swipes from starting a second alert over the first.
    if (nEnergy <= 0 && bPlayer && !alertEnergySwipe.IsRunning()) {
      alertEnergySwipe = StartTask(AlertSwipe());
      if (Animator* a = boardAnim.get()) a->SetTrigger("shake");
    }
    return;
  }
  // During the replay this flag records whether anything changed: MoveBlock and CombineBlock set
  // it. If it is still false afterwards, the move costs nothing.
  bHeroMove = false;
  BoardGrid grid = Snapshot();
  std::array<BoardStep, kMaxBoardSteps> steps;
  // The whole move is planned on a copy of the grid, then replayed on the real blocks in the
  // planned order, since later steps count on cells that earlier ones have freed or filled.
  const int n = PlanMove(grid, dir, steps.data());
  for (int i = 0; i < n; ++i) {
    const BoardStep& s = steps[static_cast<std::size_t>(i)];
    if (s.kind == BoardStep::Kind::Slide) {
      MoveBlock(s.fromX, s.fromY, s.toX, s.toY, true);
    } else {
      // The merging block travels without being reassigned, so the grid still holds it at its old
      // cell, where CombineBlock looks for it.
      MoveBlock(s.fromX, s.fromY, s.toX, s.toY, false);
      CombineBlock(s.fromX, s.fromY, s.toX, s.toY);
    }
  }
  if (!bHeroMove) return;
  // A slide or a merge leaves its source cell empty, so there is room for the new block.
  SpawnBlock();
  const int before = nEnergy;
  nEnergy -= 1;
  ShowEnergy();
  SoloWaveWhenSpent(before);
}

void HeroesManager::MoveBlock(int fromX, int fromY, int byX, int byY, bool isAssign) {
  // Without this test, assigning a block to its own cell would end by clearing that cell and
  // losing the block from the grid.
  if (fromX == byX && fromY == byY) return;
  Block* b = BlocksOnBoard[fromY][fromX];
  if (!b) return;
  b->Move(BlockBases[byY][byX]);
  if (isAssign) {
    BlocksOnBoard[byY][byX] = b;
    b->SetBoardIdx(byX, byY);
    BlocksOnBoard[fromY][fromX] = nullptr;
  }
  bHeroMove = true;
}

// The block at (cX, cY) survives and absorbs the one at (x, y), which leaves the grid at once.
void HeroesManager::CombineBlock(int x, int y, int cX, int cY) {
  Block* into = BlocksOnBoard[cY][cX];
  Block* from = BlocksOnBoard[y][x];
  if (!into || !from) return;
  into->CombineBlock(from);
  BlocksOnBoard[y][x] = nullptr;
  bHeroMove = true;
  if (bPlayer && BattleHooks::VibrateOn()) BattleHooks::Vibrate();
}

// ---- blocks ----

bool HeroesManager::CheckBlocksAllAssign() const {
  for (auto& row : BlocksOnBoard)
    for (Block* b : row)
      if (!b) return false;
  return true;
}

bool HeroesManager::CanBlockMove() const {
  return CanMove(Snapshot());
}

// Only switches the sacrifice button on; it is not switched off here when moves are possible
// again.
void HeroesManager::CheckCanBlockMove() {
  bCanBlockMove = CanBlockMove();
  if (!bCanBlockMove)
    if (SacrificeButton* s = sacrificeButton.get()) s->ChangeState(true);
}

// The caller must pass a free cell within the board, as the range is not checked and an occupied
// cell would be overwritten. On failure the grid stays unchanged.
Block* HeroesManager::MakeBlock(int x, int y) {
  if (!NumBlock) return nullptr;
  GameObject* obj =
      World::Instantiate(NumBlock, BlockBases[y][x], NumBlockPool ? NumBlockPool.get() : gameObject());
  Block* b = obj ? obj->GetComponent<Block>() : nullptr;
  if (!b) {
    Log::Error("HeroesManager '", gameObject()->name, "': the block template carries no NumBlock");
    if (obj) World::Destroy(obj);
    return nullptr;
  }
  BlocksOnBoard[y][x] = b;
  b->board = Ref<HeroesManager>(this);
  b->SetBoardIdx(x, y);
  b->SetSides(bPlayer);
  // Activated only after board, index and side are set, so code that runs on activation can use
  // them.
  obj->SetActive(true);
  return b;
}

// Returns true once the block is placed, even if no hero was drawn for it.
bool HeroesManager::SpawnBlock() {
  // The random search below would never end on a full board.
  if (CheckBlocksAllAssign()) return false;
  int x, y;
  do {
    x = Random::Range(0, 4);
    y = Random::Range(0, 4);
  } while (BlocksOnBoard[y][x]);
  if (!MakeBlock(x, y)) return false;
  SpawnHero(x, y);
  return true;
}

Vector2 HeroesManager::SpawnEmptyBlock() {
  if (CheckBlocksAllAssign()) return {-1, -1};
  int x, y;
  do {
    x = Random::Range(0, 4);
    y = Random::Range(0, 4);
  } while (BlocksOnBoard[y][x]);
  if (!MakeBlock(x, y)) return {-1, -1};
  return {static_cast<float>(x), static_cast<float>(y)};
}

// Sets the number after MakeBlock so that it replaces the drawn one.
Block* HeroesManager::PlaceBlock(int x, int y, int number) {
  if (x < 0 || x > 3 || y < 0 || y > 3 || BlocksOnBoard[y][x]) return nullptr;
  Block* b = MakeBlock(x, y);
  if (b) b->SetNumberQuiet(number);
  return b;
}

// nullptr means either an empty cell or one outside the board.
Block* HeroesManager::BlockAt(int x, int y) const {
  if (x < 0 || x > 3 || y < 0 || y > 3) return nullptr;
  return BlocksOnBoard[y][x];
}

BoardGrid HeroesManager::Snapshot() const {
  BoardGrid g;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if (const Block* b = BlocksOnBoard[y][x]) {
        // A skill may set a number below 1; the rules still see a block there.
        g.At(x, y) = {b->blockNumber > 0 ? b->blockNumber : -1, b->isCombine};
      }
  return g;
}

// Clears each cell along with its block so that no pointer to a destroyed block remains. bStarted
// stays true, so FixedUpdate does not deal a new opening.
void HeroesManager::GameEnd() {
  for (auto& row : BlocksOnBoard)
    for (Block*& b : row)
      if (b) {
        b->Destroy();
        b = nullptr;
      }
}

}  // namespace qv
