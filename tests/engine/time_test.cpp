/*
 * Checks how frame time turns into game time: fixed steps, scaled and real-time waits, and the cap
 * on long frames. HeadlessApp feeds frames of a chosen length, StepCounter counts the resulting
 * callbacks and Waiter records when its tasks resumed.
 */
#include <gtest/gtest.h>

#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"

namespace qv {
namespace {

struct StepCounter : Component {
  QV_CLONEABLE(StepCounter)
  int steps = 0, frames = 0;
  void FixedUpdate() override { ++steps; }
  void Update() override { ++frames; }
};

struct Waiter : Component {
  QV_CLONEABLE(Waiter)
  double resumedAtReal = -1;
  bool realDone = false;
  Task Scaled(float s) {
    co_await WaitForSeconds(s);
    resumedAtReal = Time::unscaledTime();
  }
  Task Real(float s) {
    co_await WaitForSecondsRealtime(s);
    realDone = true;
  }
};

TEST(Time, OneSecondOfFramesGivesFiftyFixedSteps) {
  struct Case { double frame; };
  // The lengths don't divide evenly into 0.02 s steps, so the remainder has to carry over: 0.25 s
  // frames give 12, 13, 12 and 13 steps, 50 in all.
  for (double frame : {1.0 / 60, 1.0 / 30, 1.0 / 144, 0.25}) {
    HeadlessApp app(1, frame);
    auto* c = World::Create("c")->AddComponent<StepCounter>();
    app.Seconds(1.0);
    EXPECT_EQ(c->steps, 50) << "frame " << frame;
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  }
}

TEST(Time, SlowMotionStretchesScaledWaits) {
  HeadlessApp app;
  Time::SetTimeScale(0.5f);
  Time::SetFixedDeltaTime(0.01f);
  auto* w = World::Create("w")->AddComponent<Waiter>();
  auto* c = w->gameObject()->AddComponent<StepCounter>();
  // 1.75 s of game time at half speed lasts 3.5 s, so the two checks at 3.4 s and 3.6 s sit on
  // either side of it.
  w->StartTask(w->Scaled(1.75f));
  app.Seconds(3.4);
  EXPECT_LT(w->resumedAtReal, 0) << "resumed too early";
  app.Seconds(0.2);
  EXPECT_NEAR(w->resumedAtReal, 3.5, 1.0 / 60 + 1e-6);
  // 3.6 s real at half speed is 1.8 s of game time in 0.01 s steps.
  EXPECT_NEAR(c->steps, 180, 1);
}

TEST(Time, ZeroScaleFreezesStepsAndScaledWaitsOnly) {
  HeadlessApp app;
  auto* w = World::Create("w")->AddComponent<Waiter>();
  auto* c = w->gameObject()->AddComponent<StepCounter>();
  w->StartTask(w->Scaled(0.1f));
  w->StartTask(w->Real(0.5f));
  Time::SetTimeScale(0);
  app.Seconds(1.0);
  EXPECT_EQ(c->steps, 0);
  EXPECT_LT(w->resumedAtReal, 0);
  EXPECT_TRUE(w->realDone);
  EXPECT_EQ(c->frames, 60);
  Time::SetTimeScale(1);
  app.Seconds(0.2);
  EXPECT_GT(w->resumedAtReal, 0);
}

TEST(Time, LongFrameIsClampedAndExcessDropped) {
  HeadlessApp app;
  auto* c = World::Create("c")->AddComponent<StepCounter>();
  app.Frame(5.0);  // a stall: only 1/3 s counts
  EXPECT_EQ(c->steps, 16);  // floor((1/3) / 0.02)
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.f / 3.f);
  // A frame of no length adds no time of its own, so any backlog kept from the stall would show
  // here as extra steps.
  app.Frame(0.0);
  EXPECT_EQ(c->steps, 16) << "the dropped time must not come back";
}

}  // namespace
}  // namespace qv
