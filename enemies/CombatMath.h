#pragma once
// Whole numbers the way the combat rules make them: a float product truncated toward zero.
#include <cmath>
#include <limits>

namespace qv {

// trunc(v) as an int; values beyond the int range (or not a number) are clamped instead of overflowing.
inline int TruncToInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483520.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// A whole number of a wider computation, clamped to the int range.
inline int ClampToInt(long long v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// a + b and a x b stopping at the edge of the int range instead of wrapping round (energy, health).
inline int SaturatingAdd(int a, int b) { return ClampToInt(static_cast<long long>(a) + b); }
inline int SaturatingMul(int a, int b) { return ClampToInt(static_cast<long long>(a) * b); }

}  // namespace qv
