/*
 * Maps rank points to a league, to progress within it and to a new stored value, and a grade to a
 * range of bot levels. Each function is independent and clamps its own result, so out-of-range
 * input still gives a usable value.
 */
#include "data/Leagues.h"

#include <algorithm>
#include <limits>

#include "heroes/HeroData.h"

namespace qv {

UserRank ComputeRank(std::int32_t rankPoint) {
  // Single precision and truncation toward zero, as the league thresholds were defined.
  const float f = static_cast<float>(static_cast<std::int64_t>(rankPoint) - kRankPointFloor) * 0.005f;
  const int league =
      std::clamp(static_cast<int>(std::clamp(f, -1.0f, 100.0f)), 0, static_cast<int>(UserRank::Heroes));
  return static_cast<UserRank>(league);
}

std::int32_t GetLeaguePoint(std::int32_t rankPoint) {
  // The remainder keeps the sign of the dividend: 950 points give -50, which the clamp lifts to 0,
  // while 2750 give 150.
  const std::int64_t r = (static_cast<std::int64_t>(rankPoint) - kRankPointFloor) % kLeagueWidth;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(r, 0, kLeagueWidth - 1));
}

std::int32_t ApplyRankPointChange(std::int32_t current, std::int32_t change) {
  // The 64-bit sum cannot overflow before it is limited.
  const std::int64_t next = static_cast<std::int64_t>(current) + change;
  if (next <= kRankPointFloor) return kRankPointFloor;
  return static_cast<std::int32_t>(std::min<std::int64_t>(next, std::numeric_limits<std::int32_t>::max()));
}

std::pair<int, int> BotLevelRange(int grade) {
  // Grade 1 gives 1..3. The outer clamps matter for extreme grades: 20 gives 11..11 and -5 gives
  // 1..1.
  int lo = std::clamp(std::max(grade - 2, 1), 1, kMaxHeroLevel);
  int hi = std::clamp(std::min(grade + 2, kMaxHeroLevel), 1, kMaxHeroLevel);
  if (hi < lo) hi = lo;
  return {lo, hi};
}

}  // namespace qv
