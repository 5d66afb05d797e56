/*
 * Rates deck, league, energy and board as plain numbers that set how fast and how well the
 * opponent plays. Nothing is stored between calls. ComputeBestDir builds on the other board rules:
 * it finds equal neighbours, prices each hero with ComputeHeroValue and sums the prices by
 * direction.
 */
#include "battle/OpponentPace.h"

namespace qv {

float AvgLevelOf(const HeroesListData& deck) {
  int sum = 0;
  for (const HeroData* h : deck)
    if (h) sum += h->Level();
  // Empty slots add 0 but still count in the mean. Six heroes of level 5 give 30 * 0.1667 - 1,
  // about 4.
  return static_cast<float>(sum) * 0.1667f - 1.0f;
}

int RankForLeague(int league, bool bTutorial) {
  if (bTutorial) return 7;
  if (league <= 6) return 7 - (league < 0 ? 0 : league);
  if (league == 7) return 0;
  return 8;
}

float RankForDeck(float avgLevel) {
  return (avgLevel + 1.0f) / 11.0f * 7.0f;
}

std::pair<float, float> PauseBounds(float rank, int energy, GameMode mode) {
  const float e = static_cast<float>(energy < 0 ? 0 : energy);
  float low = (rank * 2 + 1) * 0.5f / (e + 1);
  float high = (rank * 2 + 2) / (e + 1);
  // At rank 7 with 5 energy the ends are 1.25 and about 2.67 seconds; here they become about 0.94
  // and 0.67, so low exceeds high and the caller has to sort them.
  if (mode == GameMode::DoubleEnergy) {
    low *= 0.75f;
    high *= 0.25f;
  }
  return {low, high};
}

bool IsConsideredMove(float avgLevel, int r) {
  return avgLevel > static_cast<float>(r);
}

float ComputeHeroValue(const HeroData& hData, int n) {
  int base = 5, step = 1;
  switch (hData.Rarity()) {
    case HeroRarity::legendary:
      base = 20;
      step = 3;
      break;
    case HeroRarity::special:
      base = 10;
      step = 2;
      break;
    default:
      break;
  }
  // A legendary hero of level 4 on a block of 8 gives 8 * (20 + 3 * 4) = 256, times 0.25 = 64.
  const int product = n * (base + step * hData.Level());
  return static_cast<float>(product) * 0.25f;
}

std::array<bool, 4> EqualNeighbours(const BoardGrid& grid, int x, int y, int n) {
  auto same = [&](int cx, int cy) {
    if (cx < 0 || cy < 0 || cx >= kBoardSize || cy >= kBoardSize) return false;
    const BoardCell& c = grid.At(cx, cy);
    return !c.Empty() && c.number == n;
  };
  return {same(x, y + 1), same(x - 1, y), same(x, y - 1), same(x + 1, y)};
}

int ComputeBestDir(const BoardGrid& grid, const std::array<const HeroData*, kBoardCells>& heroes) {
  std::array<float, 4> value{};
  for (int i = 0; i < kBoardCells; ++i) {
    const HeroData* hero = heroes[static_cast<std::size_t>(i)];
    const int x = i % kBoardSize, y = i / kBoardSize;
    const BoardCell& c = grid.At(x, y);
    if (!hero || c.Empty()) continue;
    // Only adjacent cells are compared; equal blocks with a gap between them add nothing.
    const auto same = EqualNeighbours(grid, x, y, c.number);
    // An equal neighbour above (k = 0) credits direction 2, down: that neighbour would travel onto
    // this block, whose hero stays.
    for (int k = 0; k < 4; ++k)
      if (same[static_cast<std::size_t>(k)])
        value[static_cast<std::size_t>((k + 2) % 4)] += ComputeHeroValue(*hero, c.number);
  }
  int best = -1;
  float top = 1.0f;
  for (int d = 0; d < 4; ++d)
    if (value[static_cast<std::size_t>(d)] > top) {
      top = value[static_cast<std::size_t>(d)];
      best = d;
    }
  return best;
}

}  // namespace qv
