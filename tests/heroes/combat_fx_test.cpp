// The small effect behaviours: side-dependent sound, timed removal, particles pulled to a target.
#include <gtest/gtest.h>

#include "battle/BattleHooks.h"
#include "heroes/FXaudioPlayer.h"
#include "heroes/ParticleMove.h"
#include "platform/engine/HeadlessApp.h"

namespace qv {
namespace {

TEST(CombatFX, SoundOnlyForThePlayersSideAndRemovalAfterLifetime) {
  HeadlessApp app;
  BattleHooks::Reset();
  std::vector<std::string> played;
  BattleHooks::Get().playSound = [&](const std::string& clip) { played.push_back(clip); };
  GameObject* tmpl = World::Create("Boom");
  // The template is inactive, so its clones stay silent until their side has been set and they are
  // activated below.
  tmpl->SetActive(false);
  tmpl->AddComponent<FXaudioPlayer>()->sound = "boom";
  tmpl->AddComponent<FXdestroyer>()->lifetime = 0.5f;
  GameObject* pool = World::Create("FXPool");
  for (bool side : {true, false}) {
    GameObject* fx = World::Instantiate(tmpl, pool);
    fx->GetComponent<FXaudioPlayer>()->bPlayerFX = side;
    fx->SetActive(true);
  }
  auto clones = [pool] {
    int n = 0;
    // Clones are recognised by the "(Clone)" suffix that Instantiate adds to the template's name.
    for (auto& c : pool->children()) n += c->name == "Boom(Clone)";
    return n;
  };
  // Both clones were activated, but only the one with bPlayerFX set plays.
  EXPECT_EQ(played, std::vector<std::string>{"boom"});
  // The two waits bracket the 0.5 s lifetime: both clones exist at 0.45 s and are gone by 0.55 s.
  app.Seconds(0.45);
  EXPECT_EQ(clones(), 2);
  app.Seconds(0.1);
  EXPECT_EQ(clones(), 0);
  BattleHooks::Reset();
}

TEST(CombatFX, ParticlesMoveStraightTowardTheTargetWithoutOvershoot) {
  HeadlessApp app;
  GameObject* target = World::Create("Target");
  target->transform.localPosition = {10, 0, 0};
  GameObject* fx = World::Create("Gather");
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->maxParticles = 4;
  // The three cases are far away along x, closer than one step, and off to the side along y.
  ps->particles = {{{0, 0, 0}}, {{9.95f, 0, 0}}, {{10, 3, 0}}};
  auto* move = fx->AddComponent<ParticleMove>();
  move->speed = 5;
  move->InitAttractorMove(target);
  app.FixedSteps(1);
  EXPECT_EQ(move->numParticlesAlive, 3);
  // A step of 0.1 at speed 5 corresponds to a fixed step of 0.02 s. The second particle is only
  // 0.05 away, so it lands on the target, while the third goes from y 3 to 2.9.
  EXPECT_FLOAT_EQ(move->step, 0.1f);
  EXPECT_NEAR(ps->particles[0].position.x, 0.1f, 1e-5);
  EXPECT_FLOAT_EQ(ps->particles[1].position.x, 10);  // arrives, never passes
  EXPECT_NEAR(ps->particles[2].position.y, 2.9f, 1e-5);
}

}  // namespace
}  // namespace qv
