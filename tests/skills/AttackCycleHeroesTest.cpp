// Heroes with their own attack cycle.
#include "heroes/skills/AttackCycleHeroes.h"
#include "tests/skills/SkillTestSupport.h"

namespace qv {
namespace {

using testing::SkillBattle;

// Projectiles in flight on a side.
std::vector<::qv::Bullet*> Shots(SkillBattle& b, bool player) {
  // Skips shots that are inactive or already waiting to be destroyed. The pointers are raw and
  // don't keep the shots alive, so use them before the next step or fetch the list again.
  std::vector<::qv::Bullet*> out;
  for (auto& c : (player ? b.me.bulletPool : b.op.bulletPool)->children())
    if (auto* s = c->GetComponent<::qv::Bullet>(); s && !c->IsDestroyPending() && c->activeSelf())
      out.push_back(s);
  return out;
}

// Fires at the next step.
void Ready(Hero* h) {
  // startTimeAttack counts down, and a hero whose own conditions are met fires once it is below
  // zero. Setting it just under zero saves waiting out the attack interval.
  h->startTimeAttack = -0.01f;
}

// The slow needs two living Archers. The survivor doesn't react to the death itself but checks
// again when it next fires, which is why the test makes it ready once more before expecting the
// skill to be off.
TEST(Archer, TwoArchersSlowAndTheSurvivorStopsWhenOneDies) {
  SkillBattle b;
  Archer* a1 = dynamic_cast<Archer*>(b.Place(true, 0, 0, b.Def("Archer", 1, 2)));
  Archer* a2 = dynamic_cast<Archer*>(b.Place(true, 1, 0, b.Def("Archer", 1, 2)));
  ASSERT_TRUE(a1 && a2);
  Enemy* e = b.Spawn(true, {-6.1f, 0, 0});
  // Enough health to outlive the shots, so the slow can be seen on a living enemy.
  e->hp = e->defaultHp = 100000;
  Ready(a1);
  Ready(a2);
  b.Step();
  EXPECT_EQ(a1->slowActivated, 1);
  EXPECT_EQ(a2->slowActivated, 1);
  EXPECT_TRUE(a1->ToggleSkillFX->activeSelf());
  b.Seconds(0.5f);
  EXPECT_TRUE(e->bSlowed);

  a2->Death();
  b.Step();
  Ready(a1);
  b.Step();
  EXPECT_EQ(a1->slowActivated, 0);
  EXPECT_FALSE(a1->ToggleSkillFX->activeSelf());
  for (::qv::Bullet* s : Shots(b, true)) EXPECT_EQ(s->skillValue, 0.0f);
}

// The countdown isn't stopped or reset while no enemy is in reach. After two seconds it stands
// below -1.9, so the hero fires in the very step in which the enemy comes near, with no new wait.
TEST(Archer, EnemyOutOfReachIsNotShotButTheTimerKeepsFalling) {
  SkillBattle b;
  Hero* a = b.Place(true, 0, 0, b.Def("Archer"));
  Enemy* e = b.Spawn(true, {40, 0, 0});
  Ready(a);
  b.Seconds(2);
  EXPECT_TRUE(Shots(b, true).empty());
  EXPECT_LT(a->startTimeAttack, -1.9f);
  // The reachable spot is given in the coordinates of the player's side, so it has to be converted
  // to world space before it is set as a position.
  e->gameObject()->transform.SetPosition(b.Root(true)->transform.TransformPoint({-6.1f, 0, 0}));
  b.Step();
  EXPECT_EQ(Shots(b, true).size(), 1u);
}

// With a skill value of 3, the shots numbered 3, 6 and 9 each add one energy and play the sound
// once. The loop compares energy around each single step, so it records which shot paid and not
// just the total.
TEST(Bugler, GainsEnergyOnEveryThirdShot) {
  SkillBattle b;
  Bugler* bugler = dynamic_cast<Bugler*>(b.Place(true, 0, 0, b.Def("Bugler", 1, 3)));
  Enemy* e = b.Spawn(true, {-6.1f, 0, 0});
  e->hp = e->defaultHp = 100000;
  std::vector<int> gains;
  for (int shot = 1; shot <= 9; ++shot) {
    const int before = b.Board(true)->nEnergy;
    Ready(bugler);
    b.Step();
    if (b.Board(true)->nEnergy == before + 1) gains.push_back(shot);
  }
  EXPECT_EQ(gains, (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(std::count(b.sounds.begin(), b.sounds.end(), "Skill-Bugler"), 3);
}

TEST(General, TakesEachQueuedBossOnceAndStrikesItDirectly) {
  SkillBattle b;
  General* g = dynamic_cast<General*>(b.Place(true, 0, 0, b.Def("General", 1, 100)));
  Enemy* boss1 = b.Spawn(true, {-6.1f, 0, 0}, EnemyType::boss);
  Enemy* boss2 = b.Spawn(true, {-6.1f, 1, 0}, EnemyType::boss);
  // Spawning a boss is enough to put it in the board's queue; the test adds nothing to the queue
  // itself.
  ASSERT_EQ(b.Board(true)->bossQueue.size(), 2u);
  const float hp1 = boss1->hp;
  Ready(g);
  b.Step();
  EXPECT_EQ(g->Target.get(), boss1);
  EXPECT_EQ(boss1->hp, hp1 - 2 * g->dmg);  // damage + 100 % of it, no projectile
  EXPECT_TRUE(Shots(b, true).empty());
  EXPECT_EQ(b.Board(true)->bossQueue.size(), 1u);

  // The queue goes before the kept target: the second boss is taken at the next shot, once.
  const float hp2 = boss2->hp;
  // The first boss is still alive here, so it would remain the target if the General looked at its
  // kept target before the queue.
  Ready(g);
  b.Step();
  EXPECT_EQ(g->Target.get(), boss2);
  EXPECT_EQ(boss2->hp, hp2 - 2 * g->dmg);
  EXPECT_TRUE(b.Board(true)->bossQueue.empty());
  EXPECT_EQ(boss1->hp, hp1 - 2 * g->dmg);

  Ready(g);
  b.Step();
  EXPECT_EQ(g->Target.get(), boss2) << "with the queue empty the living target is kept";
}

// Covers both ways a queued boss can meet the next shot. Alive, it replaces the common target and
// is struck directly; dead, it is dropped from the queue and the General goes on shooting the
// common enemy. The queue ends up empty either way.
TEST(General, ABossArrivingWhileAnotherTargetLivesIsTakenAtTheNextShot) {
  for (bool bossDiesFirst : {false, true}) {
    SkillBattle b;
    General* g = dynamic_cast<General*>(b.Place(true, 0, 0, b.Def("General", 1, 100)));
    Enemy* common = b.Spawn(true, {-6.1f, 0, 0});
    common->hp = common->defaultHp = 1e6f;
    Ready(g);
    b.Step();
    EXPECT_EQ(g->Target.get(), common);
    EXPECT_EQ(Shots(b, true).size(), 1u);
    Enemy* boss = b.Spawn(true, {-6.1f, 3, 0}, EnemyType::boss);
    const float bossHp = boss->hp;
    // The boss dies after it was queued but before the General fires again, so its entry in the
    // queue is stale when the shot comes.
    if (bossDiesFirst) boss->Death(true);
    b.Step();
    Ready(g);
    b.Step();
    EXPECT_TRUE(b.Board(true)->bossQueue.empty());
    if (bossDiesFirst) {
      EXPECT_EQ(g->Target.get(), common) << "a boss that died in the queue is passed over";
      // The first shot is still in flight, so a second one aimed at the common enemy makes two. In
      // the other branch the count stays at one, since a direct strike creates no projectile.
      EXPECT_EQ(Shots(b, true).size(), 2u);
    } else {
      EXPECT_EQ(g->Target.get(), boss);
      EXPECT_EQ(boss->hp, bossHp - 2 * g->dmg);
      EXPECT_EQ(Shots(b, true).size(), 1u) << "the boss is struck, not shot";
    }
  }
}

// The number of kills needed is twice the base-2 logarithm of the block number: 2 x 3 = 6 on an 8,
// then 2 x 4 = 8 once the block has become 16. Raising the block sets the counter back to 0.
TEST(Lord, RaisesItsBlockAfterTwiceLog2Kills) {
  SkillBattle b;
  Lord* lord = dynamic_cast<Lord*>(b.Place(true, 0, 0, b.Def("Lord", 1, 0), 8));
  ASSERT_NE(lord, nullptr);
  EXPECT_EQ(lord->KillsToRaise(), 6);
  for (int kill = 1; kill <= 6; ++kill) {
    // The enemy may be removed within the step that kills it, so it is held by a Ref, which turns
    // empty, and the check accepts either an empty Ref or a dead enemy.
    Ref<Enemy> e(b.Spawn(true, {-6.1f, 0, 0}));
    e->hp = 5;
    Ready(lord);
    b.Step();
    ASSERT_TRUE(!e || e->bDead) << "kill " << kill;
    // The sixth kill raises the block and clears the counter at once, so the counter can be
    // compared with the kill number only for the first five.
    if (kill < 6) {
      EXPECT_EQ(lord->killCnt, kill);
    }
  }
  EXPECT_EQ(b.Board(true)->BlockAt(0, 0)->BlockNumber(), 16);
  EXPECT_EQ(lord->killCnt, 0);
  EXPECT_EQ(lord->KillsToRaise(), 8);
}

TEST(Lord, AHitLeavingTheEnemyWithinOnePlainHitCounts) {
  SkillBattle b;
  Lord* lord = dynamic_cast<Lord*>(b.Place(true, 0, 0, b.Def("Lord", 1, 0), 8));
  Enemy* close = b.Spawn(true, {-6.1f, 0, 0});
  close->hp = 15;  // 5 left: within one plain hit of 10
  Ready(lord);
  b.Step();
  EXPECT_FALSE(close->bDead);
  EXPECT_EQ(lord->killCnt, 1);
  // Now the hit of 10 leaves 90, more than another plain hit could take, so the counter stays at
  // 1.
  close->hp = 100;
  Ready(lord);
  b.Step();
  EXPECT_EQ(lord->killCnt, 1);
}

// With a skill value of 2, two ordinary shots come first and the third attack is the slash, which
// sets attackCount back to 0. It reaches the enemies on the same leg of the path as the front
// enemy, whatever their wave, and leaves other legs alone.
TEST(Swordsman, SlashHitsTheWholeSegmentAfterItsShots) {
  SkillBattle b;
  Swordsman* s = dynamic_cast<Swordsman*>(b.Place(true, 0, 0, b.Def("Swordsman", 1, 2)));
  ASSERT_NE(s, nullptr);
  Enemy* front = b.Spawn(true, {-5, 6.1f, 0});
  Enemy* sameLeg = b.Spawn(true, {-3, 6.1f, 0});
  Enemy* laterWave = b.Spawn(true, {0, 6.1f, 0}, EnemyType::common, 2);
  Enemy* otherLeg = b.Spawn(true, {-6.1f, 0, 0});
  // The leg is set by hand: three enemies share index 2 and the fourth has index 1, which makes it
  // the one that must stay unharmed.
  for (Enemy* e : {front, sameLeg, laterWave}) e->idxMovePaths = 2;
  otherLeg->idxMovePaths = 1;
  for (Enemy* e : b.Enemies(true)) e->hp = 1000;
  // Two ordinary shots first.
  for (int i = 0; i < 2; ++i) {
    Ready(s);
    b.Step();
  }
  EXPECT_EQ(s->attackCount, 2);
  // The two ordinary shots are still flying. Left alone they could land and take health of their
  // own, and the exact 995 below would no longer measure the slash.
  for (::qv::Bullet* shot : Shots(b, true)) World::DestroyImmediate(shot->gameObject());
  Ready(s);
  b.Step();
  EXPECT_EQ(s->attackCount, 0);
  for (Enemy* e : {front, sameLeg, laterWave}) EXPECT_EQ(e->hp, 995);  // half of 10, not critical
  EXPECT_EQ(otherLeg->hp, 1000);
  EXPECT_EQ(b.CountFX(true, "SkillTargetFX"), 1);
}

TEST(Turret, MergesSetTheDamageSpreadFromItsSkillValue) {
  struct Case {
    float skillValue;
    float min, max;
  };
  // The whole part of the skill value picks the spread, so 3.7 behaves like 3. Values 0 and 4 pick
  // none and leave the starting 0.8 to 1.2.
  for (const Case& c : {Case{0, 0.8f, 1.2f}, Case{1, 0.9f, 1.3f}, Case{2, 1.0f, 1.4f}, Case{3, 1.0f, 2.0f},
                        Case{3.7f, 1.0f, 2.0f}, Case{4, 0.8f, 1.2f}}) {
    SkillBattle b;
    Turret* t = dynamic_cast<Turret*>(b.Place(true, 0, 0, b.Def("Turret", 1, c.skillValue)));
    EXPECT_FLOAT_EQ(t->min, 0.8f);
    b.Board(true)->useSkill = false;  // the spread widens with skills off as well
    b.Merge(t);
    EXPECT_FLOAT_EQ(t->min, c.min) << c.skillValue;
    EXPECT_FLOAT_EQ(t->max, c.max) << c.skillValue;
  }
}

// A skill value of 3 gives a spread of 1.0 to 2.0 after a merge. The last check wants at least one
// of sixty shots above 1.4 times the plain damage, which the narrower spread for value 2 could not
// produce.
TEST(Turret, ShotsStayInsideTheSpread) {
  SkillBattle b;
  Turret* t = dynamic_cast<Turret*>(b.Place(true, 0, 0, b.Def("Turret", 1, 3)));
  b.Merge(t);
  Enemy* e = b.Spawn(true, {-6.1f, 0, 0});
  e->hp = e->defaultHp = 1e6f;
  const float plain = t->ShotDamage();
  float lowest = 1e9f, highest = 0;
  for (int i = 0; i < 60; ++i) {
    Ready(t);
    b.Step();
    for (::qv::Bullet* s : Shots(b, true)) {
      lowest = std::min(lowest, s->dmg);
      highest = std::max(highest, s->dmg);
      // Each shot is removed as soon as it is measured, so the next round sees only the new one.
      World::DestroyImmediate(s->gameObject());
    }
  }
  EXPECT_GE(lowest, plain * 1.0f);
  EXPECT_LE(highest, plain * 2.0f);
  EXPECT_GT(highest, plain * 1.4f);
}

// The opponent's Vanguard starts at 0.5 x 2 = 1.0 because of the difficulty factor, the player's
// at 0.5. The first shot works the speed out anew from the number of heroes on its board, without
// the factor, so both sides then show 0.6.
TEST(Vanguard, SpeedFromHeroesAndTheDifficultyFactorUntilTheFirstShot) {
  for (bool player : {true, false}) {
    SkillBattle b({.difficulty = 2.0f});
    Hero* v = b.Place(player, 0, 0, b.Def("Vanguard", 1, 10));
    b.Spawn(player, {-6.1f, 0, 0});
    EXPECT_FLOAT_EQ(v->atkSpeed, player ? 0.5f : 1.0f);
    Ready(v);
    b.Step();
    EXPECT_FLOAT_EQ(v->atkSpeed, 0.6f) << "alone: 0.5 + 10 % x 1";
    // The new speed already sets the wait after this shot: 1 / 0.6 is about 1.667 seconds, less
    // the 0.02 that passes in the same step.
    EXPECT_NEAR(v->startTimeAttack, 1 / 0.6f - 0.02f, 1e-4f);
    b.Place(player, 1, 0, b.Def("Vanilla"));
    b.Place(player, 2, 0, b.Def("Vanilla"));
    Ready(v);
    b.Step();
    // Three heroes now stand on the board, so the speed is 0.5 + 10 % x 3 = 0.8. It is worked out
    // again at this shot, not when the others are placed.
    EXPECT_FLOAT_EQ(v->atkSpeed, 0.8f);
  }
}

TEST(Vigilante, OnlyTheFirstShotAtANewTargetCarriesTheBonus) {
  // Silenced, every shot is a plain one: the first-shot bonus is a skill too.
  for (bool skills : {true, false}) {
    SkillBattle b;
    Hero* v = b.Place(true, 0, 0, b.Def("Vigilante", 1, 100));
    Enemy* e = b.Spawn(true, {-6.1f, 0, 0});
    e->hp = e->defaultHp = 1e6f;
    b.Board(true)->useSkill = skills;
    std::vector<float> powers;
    for (int i = 0; i < 3; ++i) {
      Ready(v);
      b.Step();
      for (::qv::Bullet* s : Shots(b, true)) {
        powers.push_back(s->skillValue);
        // Only the first shot is made to hit, and all are destroyed afterwards. The health lost
        // therefore comes from that one hit: twice the damage with the 100 % bonus, once without
        // it.
        if (i == 0) s->OnContact(e->GetComponent<Collider2D>());
        World::DestroyImmediate(s->gameObject());
      }
    }
    EXPECT_EQ(powers, skills ? (std::vector<float>{100, 0, 0}) : (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(e->hp, 1e6f - (skills ? 2 : 1) * v->dmg) << (skills ? "skills on" : "silenced");
    EXPECT_EQ(v->skillValue, 100) << "the skill value is back after the plain shot";
  }
}

// The skill acts on both sides; only the player's side hears it.
TEST(AttackCycles, SkillSoundsPlayOnlyOnThePlayersSide) {
  for (const char* cls : {"Bugler", "Lord", "Swordsman"}) {
    for (bool player : {true, false}) {
      SkillBattle b;
      const bool bugler = std::string(cls) == "Bugler";
      // A Bugler with value 1 gains energy on its first shot, and a Swordsman with value 0 slashes
      // without ordinary shots before it, so one step is enough to trigger each skill.
      Hero* h = b.Place(player, 0, 0, b.Def(cls, 1, bugler ? 1 : 0));
      Enemy* e = b.Spawn(player, {-6.1f, 0, 0});
      e->hp = e->defaultHp = 1e6f;
      const int energy = b.Board(player)->nEnergy;
      Ready(h);
      b.Step();
      const std::string where = std::string(cls) + (player ? " player" : " opponent");
      if (bugler) {
        EXPECT_EQ(b.Board(player)->nEnergy, energy + 1) << where;
      } else {
        EXPECT_LT(e->hp, 1e6f) << where << ": struck or slashed at once";
      }
      EXPECT_EQ(std::count(b.sounds.begin(), b.sounds.end(), "Skill-" + std::string(cls)), player ? 1 : 0)
          << where;
    }
  }
}

// While a boss silences the board these classes fire the plain way: at the front enemy, with the timer
// held by attackRatio (a disruption then stops them); with skills on, their own cycles ignore it.
TEST(AttackCycles, SilencedHeroesFallBackToThePlainCycle) {
  // The flag tells whether a class still fires with skills on while attackRatio is 0. Carpenter is
  // the exception in the list, as it keeps to the timer that attackRatio holds.
  struct Case {
    const char* heroClass;
    bool firesWhenDisruptedWithSkills;
  };
  for (const Case& c :
       {Case{"Bugler", true}, Case{"Carpenter", false}, Case{"Patrol", true}, Case{"Rifleman", true},
        Case{"Swordsman", true}, Case{"Vigilante", true}, Case{"Justice", true}, Case{"General", true}}) {
    for (bool skills : {true, false}) {
      SkillBattle b;
      Hero* h = b.Place(true, 0, 0, b.Def(c.heroClass, 1, 0, 0));
      Enemy* e = b.Spawn(true, {-6.1f, 0, 0});
      e->hp = e->defaultHp = 1e6f;
      b.Board(true)->useSkill = skills;
      // A ratio of 0 stands for a full disruption. The 0.1 seconds left on the timer run out early
      // in the following second only if the class ignores the ratio, which leaves the shot time to
      // land and lower the enemy's health.
      h->attackRatio = 0;
      h->startTimeAttack = 0.1f;
      b.Seconds(1);
      const bool fired = e->hp < 1e6f;
      // With skills off the General is the only one expected to fire: its timer ignores the ratio
      // in both states.
      const bool expected = skills ? c.firesWhenDisruptedWithSkills : std::string(c.heroClass) == "General";
      EXPECT_EQ(fired, expected) << c.heroClass << (skills ? " skills on" : " skills off");
    }
  }
}

TEST(Justice, SilencedJusticeFiresItsDefaultProjectile) {
  SkillBattle b;
  Justice* j = dynamic_cast<Justice*>(b.Place(true, 0, 0, b.Def("Justice", 1, 100)));
  Enemy* e = b.Spawn(true, {-6.1f, 0, 0});
  e->hp = e->defaultHp = 1e6f;
  b.Board(true)->useSkill = false;
  Ready(j);
  b.Step();
  auto shots = Shots(b, true);
  ASSERT_EQ(shots.size(), 1u);
  // Shots returns base pointers, so the cast is what tells a Justice projectile from the default
  // one; a null result means the plain kind was fired.
  EXPECT_EQ(dynamic_cast<JusticeBullet*>(shots[0]), nullptr);
}

TEST(Justice, JudgementExecutesTheEnemyThreeQuartersOfASecondLater) {
  SkillBattle b;
  Justice* j = dynamic_cast<Justice*>(b.Place(true, 0, 0, b.Def("Justice", 1, 100)));
  Ref<Enemy> e(b.Spawn(true, {-6.1f, 0, 0}));
  e->hp = e->defaultHp = 1e6f;
  // The shot is prepared and made to hit by hand, so no flight time comes before the countdown.
  // The enemy must be alive after 0.6 seconds and dead after 0.9, which brackets the delay.
  auto* shot = j->PrepareShot<JusticeBullet>(e.get(), 10, 100);
  shot->OnContact(e->GetComponent<Collider2D>());
  EXPECT_EQ(SkillBattle::CountChildren(e->gameObject(), "JudgeFX"), 1);
  b.Seconds(0.6f);
  ASSERT_TRUE(e);
  EXPECT_FALSE(e->bDead);
  b.Seconds(0.3f);
  EXPECT_TRUE(!e || e->bDead);
}

// The check needs time to take effect: the enemy is marked first and moved later, from leg 2 back
// to the start of leg 1. The second round kills it in between, so the pending move has to cope
// with a dead target.
TEST(Patrol, SpotCheckSendsTheEnemyBackUnlessItDiesFirst) {
  for (bool dies : {false, true}) {
    SkillBattle b;
    Patrol* p = dynamic_cast<Patrol*>(b.Place(true, 0, 0, b.Def("Patrol", 1, 100, 100)));
    Enemy* e = b.Spawn(true, {3, 6.1f, 0});
    e->idxMovePaths = 2;
    e->hp = e->defaultHp = 1e6f;
    Ready(p);
    b.Step();
    ASSERT_EQ(SkillBattle::CountChildren(e->gameObject(), "SkillTargetFX"), 1);
    if (dies) e->Death(true);
    b.Seconds(0.8f);
    // A killed enemy may already have been removed by now, and e is a raw pointer, so it is read
    // only in the round where it lives.
    if (!dies) {
      EXPECT_EQ(e->idxMovePaths, 1);
      EXPECT_EQ(e->Position(), e->MovePaths[0]);
    }
  }
}

// Obstacles of both sides are kept in the player board's effect container and hold the target's lane.
TEST(Carpenter, ObstacleStopsTheEnemyForItsLifetime) {
  // The lifetime depends on the hero level carried by the shot: 1 second at level 1 and 2 seconds
  // at level 11, the same for both sides.
  struct Case {
    bool player;
    int heroLv;
    float lifetime;
  };
  for (const Case& k : {Case{true, 1, 1.0f}, Case{false, 1, 1.0f}, Case{true, 11, 2.0f}}) {
    SkillBattle b({.enemySpeed = 2});
    Carpenter* c = dynamic_cast<Carpenter*>(b.Place(k.player, 0, 0, b.Def("Carpenter", 1, 100, 100)));
    c->atkSpeed = 0;  // its own shots would drop more obstacles
    Enemy* e = b.Spawn(k.player, {-6.1f, 0, 0});
    e->hp = e->defaultHp = 1e6f;
    auto* shot = c->PrepareShot<CarpenterBullet>(e, 10, 100);
    shot->heroLv = k.heroLv;
    shot->OnContact(e->GetComponent<Collider2D>());
    EXPECT_EQ(b.CountFX(true, "Obstacle"), 1) << (k.player ? "player" : "opponent");
    EXPECT_EQ(b.CountFX(false, "Obstacle"), 0);
    b.Step(2);
    EXPECT_FALSE(e->bMove);
    const Vector3 held = e->Position();
    // Half a second before the end the enemy must still be held, and 0.6 seconds later it must be
    // free. For the 2 second obstacle that means checks at about 1.5 and 2.1 seconds.
    b.Seconds(k.lifetime - 0.5f);
    EXPECT_EQ(e->Position(), held);
    b.Seconds(0.6f);
    EXPECT_TRUE(e->bMove) << "the obstacle is gone after " << k.lifetime << " s";
  }
}

TEST(Grizzly, BlastWoundsEveryEnemyItReaches) {
  SkillBattle b;
  Hero* g = b.Place(true, 0, 0, b.Def("Grizzly", 1, 1.5f));
  Enemy* target = b.Spawn(true, {0, 0, 0});
  Enemy* near = b.Spawn(true, {1.5f, 0, 0});
  Enemy* far = b.Spawn(true, {4, 0, 0});
  b.Step();
  auto* shot = g->PrepareShot<GrizzlyBullet>(target, 10, 1.5f);
  shot->gameObject()->transform.SetPosition(target->Position());
  // The hit is reported without a collider, so the blast has to find its victims from the shot's
  // own position, which was just set to the target's. With a reach of 1.5, the enemy 1.5 away is
  // wounded and the one 4 away is not.
  shot->OnContact(nullptr);
  EXPECT_TRUE(target->bWounded);
  EXPECT_TRUE(near->bWounded);
  EXPECT_FALSE(far->bWounded);
}

}  // namespace
}  // namespace qv
