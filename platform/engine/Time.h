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
  // Read by every mover every step: inline, from state that needs no start-up.
  static float deltaTime() { return state_.inFixedStep ? state_.fixedDeltaTime : state_.deltaTime; }
  static float unscaledDeltaTime() { return state_.unscaledDeltaTime; }
  static double time() { return state_.inFixedStep ? state_.fixedTime : state_.time; }
  static double unscaledTime() { return state_.unscaledTime; }
  static double fixedTime() { return state_.fixedTime; }
  static float timeScale() { return state_.timeScale; }
  static void SetTimeScale(float s) { state_.timeScale = s < 0 ? 0 : s; }
  static float fixedDeltaTime() { return state_.fixedDeltaTime; }
  static void SetFixedDeltaTime(float s) {
    if (s > 0.0001f) state_.fixedDeltaTime = s;
  }
  static float maximumDeltaTime() { return state_.maximumDeltaTime; }
  static void SetMaximumDeltaTime(float s) {
    if (s > 0) state_.maximumDeltaTime = s;
  }
  static std::int64_t frameCount() { return state_.frameCount; }
  static std::int64_t fixedStepCount() { return state_.fixedSteps; }
  static bool inFixedStep() { return state_.inFixedStep; }

  // Engine side: advance the clocks. Not for game code.
  struct State {
    double time = 0, unscaledTime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.f / 3.f;
    std::int64_t frameCount = 0, fixedSteps = 0;
    bool inFixedStep = false;
  };
  static State& state() { return state_; }
  static void Reset() { state_ = State{}; }

 private:
  static State state_;
};

inline constinit Time::State Time::state_{};

}  // namespace qv
