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

}  // namespace qv
