#pragma once
// The opponent controller's decisions as pure rules on plain values, so tests and the simulator can ask
// them directly. OpBoardController applies them to its board.
//
//   AvgLevelOf(deck)                   mean level of the deck's six heroes, minus 1 (sum × 0.1667 − 1)
//   RankForLeague(league, tutorial)    pace of a ranked opponent: 7 − league for leagues 0..6, 0 for
//                                      Challenger, 8 for Heroes; 7 in the tutorial
//   RankForDeck(avgLevel)              pace elsewhere: (avgLevel + 1) / 11 × 7
//   PauseBounds(rank, energy, mode)    the two ends of the random pause before each attempt (seconds;
//                                      either may be the larger)
//   IsConsideredMove(avgLevel, r)      r in [0, 10): true when the move is computed rather than random
//   ComputeHeroValue(hero, n)          worth of keeping `hero` on a block of `n` through a merge
//   ComputeBestDir(grid, heroes)       the direction whose merges keep the most hero value, or −1 when no
//                                      direction is worth more than 1; ties go to the lower direction
//                                      (0 up, 1 left, 2 down, 3 right)
#include <array>
#include <utility>

#include "battle/BoardGrid.h"
#include "heroes/HeroData.h"
#include "heroes/HeroesListData.h"

namespace qv {

float AvgLevelOf(const HeroesListData& deck);
int RankForLeague(int league, bool bTutorial);
float RankForDeck(float avgLevel);
std::pair<float, float> PauseBounds(float rank, int energy, GameMode mode);
bool IsConsideredMove(float avgLevel, int r);
float ComputeHeroValue(const HeroData& hData, int n);
// `heroes[i]` is the hero standing on cell i (y × 4 + x), or nullptr.
int ComputeBestDir(const BoardGrid& grid, const std::array<const HeroData*, kBoardCells>& heroes);

// Equal neighbours of (x, y) holding `n`, in the order above, left, below, right.
std::array<bool, 4> EqualNeighbours(const BoardGrid& grid, int x, int y, int n);

}  // namespace qv
