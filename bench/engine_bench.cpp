// One fixed step of the engine under the loads a battle produces.
#include <benchmark/benchmark.h>

#include "platform/engine/HeadlessApp.h"
#include "platform/physics/Physics2D.h"

namespace qv {
namespace {

// The update is a single addition, so the measured step is mostly the engine's cost of reaching
// each component.
struct Spinner : Component {
  QV_CLONEABLE(Spinner)
  float v = 0;
  void FixedUpdate() override { v += 0.5f; }
};

void BM_FixedStep1000Components(benchmark::State& state) {
  HeadlessApp app;
  for (int i = 0; i < 1000; ++i) World::Create("s")->AddComponent<Spinner>();
  // One untimed frame, so that first-frame work on the new objects stays out of the loop.
  app.Frame();
  for (auto _ : state) World::StepFixed();
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FixedStep1000Components)->Unit(benchmark::kMicrosecond);

struct Mover : Component {
  QV_CLONEABLE(Mover)
  Vector3 vel;
  void FixedUpdate() override {
    // A reference, so the addition below moves the transform itself.
    auto& p = transform().localPosition;
    p += vel * 0.02f;
    // Only the direction flips, the position is not clamped. At speed 2 a step is 0.04, so 12.02
    // goes back to 11.98 on the next step.
    if (p.x < -12 || p.x > 12) vel.x = -vel.x;
    if (p.y < -12 || p.y > 12) vel.y = -vel.y;
  }
  void OnTriggerEnter(Collider2D*) override {}
};

void BM_FixedStep300MovingColliders(benchmark::State& state) {
  HeadlessApp app(3);
  // A layer of its own: the layer matrix outlives world resets, and other benchmarks switch some pairs off.
  int enemy = Physics2D::NameToLayer("BenchMover");
  // The lanes stand 1000 units apart while movers stay within about 12 of their root, so colliders
  // of different lanes do not meet.
  for (int lane = 0; lane < 2; ++lane) {
    auto* root = World::Create("lane");
    root->transform.localPosition = {lane * 1000.f, 0, 0};
    for (int i = 0; i < 150; ++i) {
      auto* g = World::Create("e", root);
      g->layer = enemy;
      g->transform.localPosition = {Random::Range(-12.f, 12.f), Random::Range(-12.f, 12.f), 0};
      auto* c = g->AddComponent<CircleCollider2D>();
      c->radius = 0.4f;
      // Every third collider is a trigger: 50 of the 150 in each lane.
      c->isTrigger = (i % 3) == 0;
      g->AddComponent<Mover>()->vel = {Random::Range(-2.f, 2.f), Random::Range(-2.f, 2.f), 0};
    }
  }
  app.Frame();
  for (auto _ : state) World::StepFixed();
  state.counters["contacts"] = static_cast<double>(Physics2D::ContactCount());
}
BENCHMARK(BM_FixedStep300MovingColliders)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
