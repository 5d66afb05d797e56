#pragma once
// Drives the world without a window: tests and the simulator step frames and fixed steps by hand.
//
//   HeadlessApp app(42);          // resets the world, seeds Random
//   app.Frames(60, 1.0 / 60);     // 60 frames of 1/60 s real time
//   app.Seconds(2.5);             // frames of frameSeconds until 2.5 s of real time passed
//   app.FixedSteps(10);           // ten fixed steps, no frame work
// The destructor resets the world again so the next test starts clean.
#include <cstdint>

#include "platform/engine/Random.h"
#include "platform/engine/World.h"

namespace qv {

class HeadlessApp {
 public:
  explicit HeadlessApp(std::uint64_t seed = 1, double frameSeconds = 1.0 / 60) : frame_(frameSeconds) {
    World::Reset();
    Random::InitState(seed);
  }
  ~HeadlessApp() { World::Reset(); }
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  void Frame(double realSeconds) { World::Tick(realSeconds); }
  void Frame() { World::Tick(frame_); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Tick(frame_);
  }
  void Frames(int n, double realSeconds) {
    for (int i = 0; i < n; ++i) World::Tick(realSeconds);
  }
  // Runs whole frames until `realSeconds` of real time have passed (the last frame may be shorter).
  void Seconds(double realSeconds) {
    while (realSeconds > 1e-9) {
      double d = realSeconds < frame_ ? realSeconds : frame_;
      World::Tick(d);
      realSeconds -= d;
    }
  }
  void FixedSteps(int n) {
    for (int i = 0; i < n; ++i) World::StepFixed();
  }
  double frameSeconds() const { return frame_; }

 private:
  double frame_;
};

}  // namespace qv
