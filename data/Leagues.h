#pragma once
// Leagues and rank points: pure rules shared by the player-data manager, the battle and the menus.
//
//   ComputeRank(rp)       league of a rank-point value: Beginner below 1200, one league per 200 points,
//                         Heroes from 2600; limited to Beginner..Heroes.
//   GetLeaguePoint(rp)    progress inside the league, 0..199 (keeps counting inside Heroes).
//   ApplyRankPointChange  the stored rank points after a change: never below the 1000 floor.
//   BotLevelRange(grade)  levels a generated opponent's heroes are drawn from.
#include <cstdint>
#include <utility>

#include "heroes/GameEnums.h"

namespace qv {

inline constexpr std::int32_t kRankPointFloor = 1000;
inline constexpr std::int32_t kLeagueWidth = 200;

UserRank ComputeRank(std::int32_t rankPoint);
std::int32_t GetLeaguePoint(std::int32_t rankPoint);
std::int32_t ApplyRankPointChange(std::int32_t current, std::int32_t change);
// Inclusive [lo, hi]: max(grade - 2, 1) .. min(grade + 2, 11), limited to 1..11.
std::pair<int, int> BotLevelRange(int grade);

}  // namespace qv
