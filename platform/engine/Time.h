#pragma once
// Game time as the simulation sees it. Only the front end (or a test driver) reads a clock; it hands the
// engine one real frame length per Tick and everything below derives from that.
//
//   deltaTime()          scaled length of this frame; inside a fixed step it is fixedDeltaTime()
//   unscaledDeltaTime()  real length of this frame (after the long-frame clamp)
//   time()               scaled seconds since start; inside a fixed step, the fixed-step clock
//   unscaledTime()       real seconds since start
//   timeScale()          0 freezes fixed steps and scaled waits; frames and real-time waits go on
//   fixedDeltaTime()     length of one fixed step in scaled seconds (0.02 by default)
//   maximumDeltaTime()   a longer real frame is clamped to this (1/3 s); the rest is dropped
#include <cstdint>

namespace qv {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static double time();
  static double unscaledTime();
  static double fixedTime();
  static float timeScale();
  static void SetTimeScale(float s);
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float s);
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float s);
  static std::int64_t frameCount();
  static std::int64_t fixedStepCount();
  static bool inFixedStep();

  // Engine side: advance the clocks. Not for game code.
  struct State {
    double time = 0, unscaledTime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.f / 3.f;
    std::int64_t frameCount = 0, fixedSteps = 0;
    bool inFixedStep = false;
  };
  static State& state();
  static void Reset();
};

}  // namespace qv
