// The hero base: targets, the attack cycle, growth, death; and the base projectile.
#include <gtest/gtest.h>

#include "heroes/FXaudioPlayer.h"
#include "tests/enemies/LaneTestSupport.h"

namespace qv::testing {
namespace {

// Counts every child of the side's pool that is not already marked for destruction. Break effects
// are parented to the same pool, so they count too until they are removed; read it when none is
// left.
int Shots(TestBattle& b, bool player) {
  int n = 0;
  for (auto& c : (player ? b.me.bulletPool : b.op.bulletPool)->children()) n += !c->IsDestroyPending();
  return n;
}

// ---------------------------------------------------------------- targets

struct Placed {
  int wave;
  Vector3 local;
};

struct FrontCase {
  const char* name;
  std::vector<Placed> enemies;  // container order
  int expected;                 // index into enemies, -1 for none
};

class FrontEnemy : public ::testing::TestWithParam<FrontCase> {};

// Enemies are spawned in the listed order, so the index into made is also the container order that
// ties depend on.
TEST_P(FrontEnemy, OldestWaveThenLargestBearing) {
  const FrontCase& c = GetParam();
  TestBattle b({});
  b.Start();
  b.Step(1);
  HeroData data = MakeHeroData();
  Hero* hero = b.PlaceHero(true, 0, 0, &data);
  ASSERT_NE(hero, nullptr);
  std::vector<Enemy*> made;
  for (const Placed& p : c.enemies) made.push_back(b.SpawnAt(true, EnemyType::common, p.wave, p.local));
  Enemy* front = hero->FindFrontEnemy();
  if (c.expected < 0)
    EXPECT_EQ(front, nullptr);
  else
    EXPECT_EQ(front, made[static_cast<size_t>(c.expected)]);
}

// A lower wave number wins before position matters: wave 2 at the back beats wave 3 far along.
// Within a wave the larger bearing wins, and equal bearings keep the earlier child. An enemy at
// (-5, -10) is not returned even when it is alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrontEnemy,
    ::testing::Values(
        FrontCase{"none", {}, -1},
        FrontCase{"olderWaveFarBackWins", {{3, {6.1f, -5.9f}}, {2, {-6.1f, -6.1f}}}, 1},
        FrontCase{"fartherAlongWins", {{1, {-6.1f, 0}}, {1, {0, 6.1f}}, {1, {-6.1f, 5}}}, 1},
        FrontCase{"downTheRightSideIsFront", {{1, {0, 6.1f}}, {1, {6.1f, -3}}}, 1},
        FrontCase{"tieGoesToEarlierChild", {{2, {0, 6.1f}}, {2, {0, 6.1f}}}, 0},
        FrontCase{"exactlyLeftIsNever", {{1, {-5, -10}}}, -1},
        FrontCase{"exactlyLeftLosesToAnyOther", {{1, {-5, -10}}, {1, {-6.1f, -6.1f}}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrontEnemyLanes, EachHeroSeesOnlyItsOwnLane) {
  TestBattle b({});
  b.Start();
  b.Step(1);
  HeroData data = MakeHeroData();
  Hero* mine = b.PlaceHero(true, 0, 0, &data);
  Hero* theirs = b.PlaceHero(false, 0, 0, &data);
  ASSERT_TRUE(mine && theirs);
  EXPECT_TRUE(mine->bPlayerHero);
  EXPECT_FALSE(theirs->bPlayerHero);
  EXPECT_EQ(mine->BulletPool, b.me.bulletPool);
  EXPECT_EQ(theirs->BulletPool, b.op.bulletPool);
  Enemy* e = b.SpawnAt(false, EnemyType::common, 1, {0, 6.1f});
  EXPECT_EQ(mine->FindFrontEnemy(), nullptr);
  EXPECT_EQ(theirs->FindFrontEnemy(), e);
  // The same local spot in the other lane gives the same bearing.
  Enemy* m = b.SpawnAt(true, EnemyType::common, 1, {0, 6.1f});
  EXPECT_EQ(mine->FindFrontEnemy(), m);
}

struct ClosestCase {
  const char* name;
  std::vector<Vector3> enemies;  // local positions
  Vector3 from;                  // local
  float range;
  int expected;
};

class ClosestEnemy : public ::testing::TestWithParam<ClosestCase> {};

// Case positions are lane-local, but FindClosestEnemy takes a world position, so the search point
// is transformed first. Range is overwritten on the hero for each case.
TEST_P(ClosestEnemy, NearestWithinRange) {
  const ClosestCase& c = GetParam();
  TestBattle b({});
  b.Start();
  b.Step(1);
  HeroData data = MakeHeroData();
  Hero* hero = b.PlaceHero(true, 0, 0, &data);
  hero->range = c.range;
  std::vector<Enemy*> made;
  for (Vector3 p : c.enemies) made.push_back(b.SpawnAt(true, EnemyType::common, 1, p));
  Enemy* got = hero->FindClosestEnemy(b.me.root->transform.TransformPoint(c.from));
  if (c.expected < 0)
    EXPECT_EQ(got, nullptr);
  else
    EXPECT_EQ(got, made[static_cast<size_t>(c.expected)]);
}

// In "nearest" the distances from (-3, 0) are about 6.7, 9.1 and 3.1, so index 2 wins. In
// "allOutOfRange" both enemies are more than 40 away. The limit is inclusive (6 at range 6), and
// equal distances keep the earlier enemy.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosestEnemy,
    ::testing::Values(ClosestCase{"nearest", {{-6.1f, 6}, {6.1f, 0}, {-6.1f, 0}}, {-3, 0}, 30, 2},
                      ClosestCase{"allOutOfRange", {{-6.1f, 6}, {6.1f, 0}}, {0, -40}, 30, -1},
                      ClosestCase{"exactlyAtRangeCounts", {{0, 6}}, {0, 0}, 6, 0},
                      ClosestCase{"tieGoesToEarlier", {{-6, 0}, {6, 0}}, {0, 0}, 30, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- figures

TEST(HeroFigures, MergesAndBlockNumbers) {
  TestBattle b({});
  b.Start();
  b.Step(1);
  HeroData data = MakeHeroData(10);
  Hero* hero = b.PlaceHero(true, 0, 0, &data);
  std::vector<int> grown;
  // Each merge multiplies damage by 1.5 and the fraction is dropped: 10 becomes 15, then 22.5
  // shows as 22, then 33. The loop passes the block numbers 4, 8 and 16.
  for (int i = 0; i < 3; ++i) {
    hero->UpdateHero(4 << i);
    grown.push_back(hero->dmg);
  }
  EXPECT_EQ(grown, (std::vector<int>{15, 22, 33}));

  // SetDamage works from the base damage and the block number, not from the current damage. Each
  // doubling above 2 is one factor of 1.5, so 2048 is ten factors: 10 x 57.665 = 576.65, cut to
  // 576. Cutting after every factor would give 549 instead.
  struct {
    float number;
    int dmg;
  } byNumber[] = {{2, 10}, {4, 15}, {8, 22}, {16, 33}, {2048, 576}};
  for (auto c : byNumber) {
    hero->SetDamage(c.number);
    EXPECT_EQ(hero->dmg, c.dmg) << c.number;
  }
  hero->SetDamage(8);
  hero->SetDamageByRatio(1.1f);
  EXPECT_EQ(hero->dmg, 24);  // 22 x 1.1 = 24.2
  hero->AttackSpeedUp(10);
  EXPECT_FLOAT_EQ(hero->atkSpeed, 0.6f);
  // The argument scales the current speed rather than replacing it: 0.6 x 2 = 1.2.
  hero->SetAttackSpeed(2);
  EXPECT_FLOAT_EQ(hero->atkSpeed, 1.2f);
}

TEST(HeroFigures, ArmadaSynergyAppliesOncePerSide) {
  TestBattle b({.withSynergy = true});
  b.synergy->Initialize();
  // The arguments are the group index (4 is Armada), whether the bonus is full, and whether it is
  // the player's side. Both are set before any hero is placed, as the damage is checked straight
  // after placement.
  b.synergy->ActivateSynergy(4, true, true);    // player: 1.16
  b.synergy->ActivateSynergy(4, false, false);  // opponent: 1.08
  b.Start();
  b.Step(1);
  HeroData data = MakeHeroData(14);
  EXPECT_EQ(b.PlaceHero(true, 0, 0, &data)->dmg, 16);   // 16.24
  EXPECT_EQ(b.PlaceHero(false, 0, 0, &data)->dmg, 15);  // 15.12
}

TEST(HeroFigures, BoardMergeGrowsTheSurvivingHero) {
  TestBattle b({});
  b.Start();
  b.Step(1);
  b.Board(true)->GameEnd();
  b.Step(1);
  HeroData data = MakeHeroData(10);
  Hero* hero = b.PlaceHero(true, 0, 0, &data);
  // The hero stands on the block at (0, 0). A second 2 beside it slides left and merges into that
  // cell, so the hero's block becomes 4 and its damage takes one growth step, 10 to 15.
  b.Board(true)->PlaceBlock(1, 0, 2);
  b.Board(true)->ToLeft();
  b.Seconds(0.5f);
  EXPECT_EQ(b.Board(true)->BlockAt(0, 0)->BlockNumber(), 4);
  EXPECT_EQ(hero->dmg, 15);
}

// ---------------------------------------------------------------- attack cycle

TEST(AttackCycle, FiresWhenTheFirstEnemyArrivesThenEveryTwoSeconds) {
  TestBattle b({});
  b.Start();
  b.Step(1);
  HeroData data = MakeHeroData(10, 0.5f);
  Hero* hero = b.PlaceHero(true, 1, 1, &data);
  b.Seconds(10);
  EXPECT_EQ(Shots(b, true), 0);
  // Without an enemy the timer keeps falling below zero, from about 2 to about -8 in ten seconds.
  // An overdue timer is why the first shot leaves in the very step after an enemy appears.
  EXPECT_LT(hero->startTimeAttack, -7.9f);  // the timer kept running down

  // Standing still keeps the enemy in place for the whole cycle, and its large health lets it
  // survive every hit.
  Enemy* e = b.SpawnAt(true, EnemyType::common, 100, {-6.1f, -6.1f});  // 1000 health
  e->bMove = false;
  b.Step(1);
  EXPECT_EQ(Shots(b, true), 1);
  EXPECT_EQ(hero->Target.get(), e);
  // The first shot has landed (1000 - 10 = 990) and the next is not due yet: speed 0.5 means one
  // shot every 1 / 0.5 = 2 seconds.
  b.Seconds(1.9f);
  EXPECT_EQ(e->hp, 990);
  EXPECT_EQ(Shots(b, true), 0);
  b.Seconds(0.2f);  // two seconds after the first shot the second is on its way
  EXPECT_EQ(Shots(b, true), 1);
  b.Seconds(1.0f);
  EXPECT_EQ(e->hp, 980);
}

TEST(AttackCycle, ZeroSpeedOrRatioFreezesTheTimer) {
  for (bool byRatio : {false, true}) {
    TestBattle b({});
    b.Start();
    b.Step(1);
    HeroData data = MakeHeroData(10, 0.5f);
    Hero* hero = b.PlaceHero(true, 1, 1, &data);
    Enemy* e = b.SpawnAt(true, EnemyType::common, 100, {-6.1f, -6.1f});
    e->bMove = false;
    // Setting the timer to zero makes the hero fire in the next step instead of waiting for its
    // first interval.
    hero->startTimeAttack = 0;
    b.Step(1);  // first shot: the hero has its target
    ASSERT_EQ(hero->Target.get(), e);
    if (byRatio)
      hero->attackRatio = 0;
    else
      hero->SetAttackSpeed(0);
    // The timer is compared for exact equality after five seconds, so not even a tiny change is
    // allowed. Health stays at 990 because only the shot already in flight lands, and the target
    // is kept.
    const float timer = hero->startTimeAttack;
    b.Seconds(5);
    EXPECT_EQ(hero->startTimeAttack, timer) << byRatio;
    EXPECT_EQ(e->hp, 990) << byRatio;
    EXPECT_EQ(hero->Target.get(), e) << byRatio;
  }
}

TEST(AttackCycle, ShotCarriesBlockRatioSkillValueAndSide) {
  TestBattle b({});
  b.Start();
  b.Step(1);
  HeroData data = MakeHeroData(10, 0.5f);
  data.skillValue = 7;
  Hero* hero = b.PlaceHero(false, 1, 1, &data);
  // The block's ratio is applied when the shot is made: 10 x 1.5 = 15.
  hero->numBlock->dmgRatio = 1.5f;
  Enemy* e = b.SpawnAt(false, EnemyType::common, 100, {-6.1f, -6.1f});
  e->bMove = false;
  hero->startTimeAttack = 0;
  b.Step(1);
  ASSERT_EQ(b.op.bulletPool->childCount(), 1);
  auto* shot = b.op.bulletPool->GetChild(0)->GetComponent<Bullet>();
  EXPECT_FLOAT_EQ(shot->dmg, 15);
  EXPECT_FLOAT_EQ(shot->skillValue, 7);
  EXPECT_FALSE(shot->bPlayerBullet);
  EXPECT_EQ(shot->BulletTarget.get(), e);
  // The projectile has already moved during the step that created it, so the wide tolerance
  // accepts any height from 0.1 to 1.9 above the hero.
  Vector3 offset = shot->gameObject()->transform.position() - hero->Position();
  EXPECT_NEAR(offset.y, 1.0f, 0.9f);  // one unit up, then one step of flight
}

TEST(HeroDeath, ClearsItsBlockOnceAndStopsActing) {
  TestBattle b({});
  b.Start();
  b.Step(1);
  HeroData data = MakeHeroData();
  Hero* hero = b.PlaceHero(true, 2, 2, &data);
  NumBlock* block = b.Board(true)->BlockAt(2, 2);
  ASSERT_EQ(block->Hero.get(), hero);
  // The Ref turns empty once the hero is destroyed, which a raw pointer cannot show. Destruction
  // waits for the next step, so hero may still be used until then but not after it.
  Ref<Hero> ref(hero);
  hero->Death();
  EXPECT_TRUE(hero->bDead);
  EXPECT_FALSE(block->Hero);
  // A dead hero ignores growth, so its damage stays at 10, and a second Death must do no harm.
  hero->UpdateHero(4);
  EXPECT_EQ(hero->dmg, 10);
  hero->Death();
  // An enemy is present for the final step, so having no shot proves the hero stopped acting
  // rather than lacked a target.
  b.SpawnAt(true, EnemyType::common, 1, {-6.1f, 0});
  b.Step(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Shots(b, true), 0);
}

// ---------------------------------------------------------------- the projectile

TEST(BulletFlight, HitsDamagesAndBreaks) {
  TestBattle b({});
  b.Start();
  b.Step(1);
  HeroData data = MakeHeroData(10);
  Hero* hero = b.PlaceHero(true, 1, 1, &data);
  Enemy* e = b.SpawnAt(true, EnemyType::common, 5, {-6.1f, -6.1f});
  e->bMove = false;
  hero->startTimeAttack = 0;
  b.Step(1);
  // Held as a Ref because the projectile is gone by the time it is checked.
  Ref<Bullet> shot(b.me.bulletPool->GetChild(0)->GetComponent<Bullet>());
  b.Seconds(0.5f);
  EXPECT_FALSE(shot);
  EXPECT_EQ(e->hp, 40);
  // The hit leaves one effect in the pool, which carries the side of the shot and has played its
  // sound once.
  int breaks = 0;
  for (auto& c : b.me.bulletPool->children())
    if (c->name == "BreakFX(Clone)") {
      ++breaks;
      EXPECT_TRUE(c->GetComponent<FXaudioPlayer>()->bPlayerFX);
      EXPECT_EQ(c->GetComponent<FXaudioPlayer>()->playCount, 1);
    }
  EXPECT_EQ(breaks, 1);
}

TEST(BulletFlight, FirstEnemyTouchedTakesTheHit) {
  TestBattle b({});
  b.Start();
  b.Step(1);
  HeroData data = MakeHeroData(10);
  Hero* hero = b.PlaceHero(true, 0, 0, &data);
  Enemy* far = b.SpawnAt(true, EnemyType::common, 5, {-6.1f, 5.9f});
  far->bMove = false;
  hero->startTimeAttack = 0;
  b.Step(1);
  ASSERT_EQ(hero->Target.get(), far);
  // Something steps into the line of fire.
  Vector3 mid = b.me.root->transform.InverseTransformPoint(b.me.bulletPool->GetChild(0)->transform.position());
  // The blocker is placed relative to where the projectile is now, slightly left of it and 1.5
  // ahead, while the target stays farther up. SpawnAt expects lane-local coordinates, hence the
  // inverse transform above.
  Enemy* blocker = b.SpawnAt(true, EnemyType::common, 5, {mid.x - 0.5f, mid.y + 1.5f});
  blocker->bMove = false;
  b.Seconds(1.0f);
  // Only the enemy touched first loses health (50 - 10 = 40), although the shot was aimed at the
  // other one.
  EXPECT_EQ(blocker->hp, 40);
  EXPECT_EQ(far->hp, 50);
}

TEST(BulletFlight, LostTargetFadesAndIgnoresContacts) {
  TestBattle b({});
  b.Start();
  b.Step(1);
  HeroData data = MakeHeroData(10);
  Hero* hero = b.PlaceHero(true, 0, 0, &data);
  Enemy* target = b.SpawnAt(true, EnemyType::common, 5, {-6.1f, 5.9f});
  target->bMove = false;
  hero->startTimeAttack = 0;
  b.Step(1);
  // Zero speed freezes the attack timer, so the projectile in the pool stays the only one.
  hero->atkSpeed = 0;  // no second shot
  Ref<Bullet> shot(b.me.bulletPool->GetChild(0)->GetComponent<Bullet>());
  // The damage far exceeds the target's 50 health, so the target dies while the shot is still in
  // the air.
  target->TakeDamage(1000, false);
  b.Step(1);
  ASSERT_TRUE(shot);
  // The flag is set although nothing was hit; a shot that has lost its target counts as spent from
  // here on.
  EXPECT_TRUE(shot->bCollided);
  const Vector3 stopped = shot->gameObject()->transform.position();
  // An enemy put right onto the fading projectile is not hurt.
  Enemy* other = b.SpawnAt(true, EnemyType::common, 5, b.me.root->transform.InverseTransformPoint(stopped));
  other->bMove = false;
  b.Step(10);
  EXPECT_EQ(other->hp, 50);
  // During the fade the projectile stays exactly where it stopped while its scale and alpha
  // shrink, and it is destroyed within the following second.
  EXPECT_EQ(shot->gameObject()->transform.position(), stopped);
  EXPECT_LT(shot->gameObject()->transform.localScale.x, 1.0f);
  EXPECT_LT(shot->GetComponent<SpriteView>()->color.a, 1.0f);
  b.Seconds(1.0f);
  EXPECT_FALSE(shot);
}

}  // namespace
}  // namespace qv::testing
