/*
 * Holds the game clocks in one shared State that World advances through state(), while the
 * accessors read it and pick the fixed-step values when inFixedStep is set.
 */
#include "platform/engine/Time.h"

namespace qv {

Time::State& Time::state() {
  static State s;
  return s;
}
void Time::Reset() { state() = State{}; }

float Time::deltaTime() { return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
double Time::time() { return state().inFixedStep ? state().fixedTime : state().time; }
double Time::unscaledTime() { return state().unscaledTime; }
double Time::fixedTime() { return state().fixedTime; }
float Time::timeScale() { return state().timeScale; }
// A negative scale becomes 0, so scaled time can stop but not run backwards.
void Time::SetTimeScale(float s) { state().timeScale = s < 0 ? 0 : s; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float s) {
  // Smaller values are ignored: World::Tick subtracts this step until its accumulator runs out,
  // and a step of 0 would loop forever.
  if (s > 0.0001f) state().fixedDeltaTime = s;
}
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float s) {
  if (s > 0) state().maximumDeltaTime = s;
}
std::int64_t Time::frameCount() { return state().frameCount; }
std::int64_t Time::fixedStepCount() { return state().fixedSteps; }
bool Time::inFixedStep() { return state().inFixedStep; }

}  // namespace qv
