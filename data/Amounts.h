#pragma once
// The one rule for amounts the player record holds (currencies, hero copies, counters): they live in
// 32-bit signed integers and saturate at the ends of that range instead of wrapping.
//
//   SaturatingAdd(a, b)     a + b held inside [INT32_MIN, INT32_MAX]
//   ClampToInt32(v)         a wider value brought to the nearest bound
//   IsOutsideGrant(n)       a grant from outside the game's own rules (a mail, an operator's value)
//                           that must be refused: negative amounts take, they do not give
#include <cstdint>
#include <limits>

namespace qv {

inline constexpr std::int32_t kAmountMax = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t kAmountMin = std::numeric_limits<std::int32_t>::min();

constexpr std::int32_t ClampToInt32(std::int64_t v) {
  return v > kAmountMax ? kAmountMax : v < kAmountMin ? kAmountMin : static_cast<std::int32_t>(v);
}

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
  // b is bounded by the int32 callers pass, so the sum cannot overflow 64 bits.
  return ClampToInt32(static_cast<std::int64_t>(a) + b);
}

constexpr bool IsOutsideGrantRefused(std::int64_t n) {
  return n < 0;
}

}  // namespace qv
