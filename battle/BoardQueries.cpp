// HeroesManager: the read-only questions hero skills and the opponent's controller ask. Every scan runs
// over rows y = 0..3 and, within a row, columns x = 0..3; "index" is y * 4 + x.
#include "battle/HeroesManager.h"

namespace qv {

using Block = NumBlock;

int HeroesManager::FindHighestNumber() const {
  // No cell has the coordinates (-1, -1), so nothing is left out.
  return FindHighestExceptSelf(-1, -1);
}

// Gives 0 when no other block exists. `any` makes the first block count whatever its number.
int HeroesManager::FindHighestExceptSelf(int boardX, int boardY) const {
  int best = 0;
  bool any = false;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const Block* b = BlocksOnBoard[y][x];
      if (!b || (x == boardX && y == boardY)) continue;
      if (!any || b->blockNumber > best) best = b->blockNumber;
      any = true;
    }
  return best;
}

// The strict comparison keeps the first of equal blocks. An empty board also gives 0, the same
// answer as a highest block in cell 0.
int HeroesManager::FindHighestBlock() const {
  int bestIndex = 0, best = 0;
  bool any = false;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if (const Block* b = BlocksOnBoard[y][x]; b && (!any || b->blockNumber > best)) {
        best = b->blockNumber;
        bestIndex = y * 4 + x;
        any = true;
      }
  return bestIndex;
}

// Ties go to the first block scanned; nullptr means that no other block is on the board.
Block* HeroesManager::FindHighestBlockExceptSelf(int boardX, int boardY) const {
  Block* found = nullptr;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      Block* b = BlocksOnBoard[y][x];
      if (!b || (x == boardX && y == boardY)) continue;
      if (!found || b->blockNumber > found->blockNumber) found = b;
    }
  return found;
}

// Here <= lets the last of equal blocks win: with equal lowest blocks at 1 and 6 the result is 6,
// where FindHighestBlock would keep the earlier of two ties.
int HeroesManager::FindLowestBlock() const {
  int bestIndex = 0, best = 0;
  bool any = false;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if (const Block* b = BlocksOnBoard[y][x]; b && (!any || b->blockNumber <= best)) {
        best = b->blockNumber;
        bestIndex = y * 4 + x;
        any = true;
      }
  return bestIndex;
}

std::array<bool, 4> HeroesManager::FindBoarderSameBlocks(int x, int y, int n) const {
  auto same = [&](int cx, int cy) {
    const Block* b = BlockAt(cx, cy);
    return b && b->blockNumber == n;
  };
  // The order is up, left, down, right, matching the values of MoveDir. Edge cells ask for
  // coordinates of -1 or 4, hence BlockAt instead of direct indexing.
  return {same(x, y + 1), same(x - 1, y), same(x, y - 1), same(x + 1, y)};
}

}  // namespace qv
