#pragma once
// The one seedable random generator of the game.
//
//   Random::InitState(seed)   reseeds; the same seed and inputs give the same battle.
//   Random::Range(a, b)       int: a <= r < b, never b (returns a when b <= a).
//                             float: a <= r <= b, both ends included.
//   Random::Value()           float in [0, 1], both ends included.
//
// Main thread only. The generator is xoshiro128** with our own range reduction, so sequences are the same
// on every compiler and standard library.
#include <cstdint>

namespace qv {

class Rng {
 public:
  explicit Rng(std::uint64_t seed = 0x51f1ecafe5eedULL) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint32_t Next();
  int Range(int a, int b);
  float Range(float a, float b);
  float Value();

 private:
  std::uint32_t s_[4];
};

class Random {
 public:
  static void InitState(std::uint64_t seed) { rng().Seed(seed); }
  static int Range(int a, int b) { return rng().Range(a, b); }
  static float Range(float a, float b) { return rng().Range(a, b); }
  static float Value() { return rng().Value(); }
  static Rng& rng();
};

}  // namespace qv
