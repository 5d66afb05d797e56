/*
 * Runs the same small world several times and compares the end states bit for bit. A run depends
 * on the seed and on the frames in which a key goes down, and twenty walkers turn both into
 * positions and contact counts.
 */
#include <gtest/gtest.h>

#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Input.h"
#include "platform/physics/Physics2D.h"

namespace qv {
namespace {

// Walkers that wander by the shared generator and react to input and contacts.
struct Walker : Component {
  QV_CLONEABLE(Walker)
  int hits = 0;
  void FixedUpdate() override {
    transform().localPosition += Vector3{Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), 0};
  }
  void Update() override {
    if (Input::GetKeyDown(Key::Left)) transform().localPosition.x -= 3;
  }
  void OnTriggerEnter(Collider2D*) override { ++hits; }
};

std::vector<float> Simulate(std::uint64_t seed, const std::vector<int>& keyFrames) {
  HeadlessApp app(seed);
  std::vector<Walker*> ws;
  for (int i = 0; i < 20; ++i) {
    auto* g = World::Create("w");
    g->transform.localPosition = {static_cast<float>(i), 0, 0};
    g->AddComponent<CircleCollider2D>()->isTrigger = true;
    ws.push_back(g->AddComponent<Walker>());
  }
  size_t k = 0;
  for (int f = 0; f < 300; ++f) {
    // One cursor walks the list, so the frames must be in ascending order; a frame out of order
    // would block those after it.
    if (k < keyFrames.size() && keyFrames[k] == f) {
      Input::PressKey(Key::Left);
      ++k;
    }
    app.Frame();
    // Releasing the key after each frame makes presses in neighbouring frames, such as 50 and 51,
    // count as two.
    Input::ReleaseKey(Key::Left);
  }
  std::vector<float> out;
  for (auto* w : ws) {
    out.push_back(w->transform().localPosition.x);
    out.push_back(w->transform().localPosition.y);
    out.push_back(static_cast<float>(w->hits));
  }
  return out;
}

TEST(Determinism, SameSeedAndInputGiveSameState) {
  auto a = Simulate(7, {10, 50, 51, 200});
  auto b = Simulate(7, {10, 50, 51, 200});
  EXPECT_EQ(a, b);
  EXPECT_NE(a, Simulate(8, {10, 50, 51, 200}));
  // One press moved by a single frame must be enough to change the result.
  EXPECT_NE(a, Simulate(7, {10, 50, 52, 200}));
}

}  // namespace
}  // namespace qv
