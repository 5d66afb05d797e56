// The enemy's own rules: health at spawn, damage and its truncation, statuses, knock-back, death.
#include <gtest/gtest.h>

#include "battle/BoardText.h"
#include "platform/engine/Time.h"
#include "heroes/FXaudioPlayer.h"
#include "tests/enemies/LaneTestSupport.h"

namespace qv::testing {
namespace {

// Collects the damage numbers of one side by their instance name among the direct children of its
// effect pool. The tests call it right after the hit, with no step between, so the numbers have
// had no time to move or expire.
std::vector<GameObject*> DamageNumbers(TestBattle& b, bool player) {
  std::vector<GameObject*> out;
  for (auto& c : (player ? b.me.fxPool : b.op.fxPool)->children())
    if (c->name == "CriticalFX(Clone)") out.push_back(c.get());
  return out;
}

// ---------------------------------------------------------------- health at spawn

struct HealthCase {
  const char* name;
  EnemyType type;
  int wave;
  GameMode mode;
  int playerHalf;  // group given a half synergy on the player's side (-1 none)
  int playerFull;  // group given a full synergy on the player's side (-1 none)
  int opHalf;      // group given a half synergy on the opponent's side (-1 none)
  bool playerLane;
  int expected;
};

class EnemyHealth : public ::testing::TestWithParam<HealthCase> {};

// Health is wave x 10, or wave x 60 for a boss, then changed by mode and synergies and cut to a
// whole number. Synergies are switched on before the enemy spawns because its health is worked out
// at spawn; a group of -1 is skipped.
TEST_P(EnemyHealth, FollowsWaveBalanceAndSynergy) {
  const HealthCase& c = GetParam();
  TestBattle b({.withSynergy = true, .mode = c.mode});
  b.synergy->Initialize();
  if (c.playerHalf >= 0) b.synergy->ActivateSynergy(c.playerHalf, false, true);
  if (c.playerFull >= 0) b.synergy->ActivateSynergy(c.playerFull, true, true);
  if (c.opHalf >= 0) b.synergy->ActivateSynergy(c.opHalf, false, false);
  b.Start();
  // The wave's composition is the spawner's: start the wave before it so hpRatio is set as in play.
  EnemySpawner* s = b.Spawner(c.playerLane);
  // StartNextWave moves the counter on by one, so it has to begin one below the wave under test.
  s->wave = c.wave - 1;
  s->StartNextWave();
  // Starting the wave has already put a common enemy on the lane, so that one is taken; `front`
  // relies on it being there without a step. Other types are spawned by hand.
  Enemy* e = c.type == EnemyType::common ? b.Enemies(c.playerLane).front() : b.Spawn(c.playerLane, c.type, c.wave);
  EXPECT_EQ(e->hp, c.expected);
  EXPECT_EQ(e->defaultHp, c.expected);
  EXPECT_EQ(e->hpText->text, std::to_string(c.expected));
}

// Group 1 lowers health on its own side's lane: 70 x 0.92 = 64.4 gives 64. Its half synergy leaves
// a boss at 7 x 60 = 420, its full one gives 386.4, cut to 386. Group 6 works on the other side's
// lane instead and raises 70 to 77. HackAndSlash halves 100 to 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyHealth,
    ::testing::Values(
        HealthCase{"wave7", EnemyType::common, 7, GameMode::Standard, -1, -1, -1, true, 70},
        HealthCase{"special", EnemyType::special, 3, GameMode::Standard, -1, -1, -1, true, 30},
        HealthCase{"boss", EnemyType::boss, 2, GameMode::Standard, -1, -1, -1, true, 120},
        HealthCase{"hackAndSlashHalves", EnemyType::common, 10, GameMode::HackAndSlash, -1, -1, -1, true, 50},
        HealthCase{"ownKingdomHalf", EnemyType::common, 7, GameMode::Standard, 1, -1, -1, true, 64},
        HealthCase{"kingdomHalfSparesBoss", EnemyType::boss, 7, GameMode::Standard, 1, -1, -1, true, 420},
        HealthCase{"kingdomFullHitsBoss", EnemyType::boss, 7, GameMode::Standard, -1, 1, -1, true, 386},
        HealthCase{"opponentsMilitary", EnemyType::common, 7, GameMode::Standard, -1, -1, 6, true, 77},
        HealthCase{"myMilitaryOnTheirLane", EnemyType::common, 7, GameMode::Standard, 6, -1, -1, false, 77},
        HealthCase{"myKingdomNotOnTheirLane", EnemyType::common, 7, GameMode::Standard, 1, -1, -1, false, 70}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- damage

struct DamageCase {
  const char* name;
  int wave;  // health = 10 x wave
  float amount;
  bool critical;
  bool stunned;
  float hpAfter;
  bool dead;
  const char* number;  // damage number shown, "" for none
};

class EnemyDamage : public ::testing::TestWithParam<DamageCase> {};

// A number appears for critical hits and for hits on a stunned enemy, and shows the damage after
// truncation. No step runs after the spawn, so the stun is still on and the enemy has not moved
// when the offset is measured.
TEST_P(EnemyDamage, TruncatesAndShowsNumbers) {
  const DamageCase& c = GetParam();
  TestBattle b({});
  b.Start();
  Enemy* e = b.Spawn(true, EnemyType::common, c.wave);
  if (c.stunned) e->AddStatus(EnemyStatusType::stunned, 10);
  ASSERT_EQ(e->bStunned, c.stunned);
  e->TakeDamage(c.amount, c.critical);
  EXPECT_EQ(e->hp, c.hpAfter);
  EXPECT_EQ(e->bDead, c.dead);
  auto numbers = DamageNumbers(b, true);
  if (std::string(c.number).empty()) {
    EXPECT_TRUE(numbers.empty());
  } else {
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(FindText(numbers[0])->text, c.number);
    Vector3 offset = numbers[0]->transform.position() - e->Position();
    EXPECT_GE(offset.x, -0.5f);
    EXPECT_LE(offset.x, 0.5f);
    EXPECT_GE(offset.y, 0.5f);
    EXPECT_LE(offset.y, 1.0f);
    EXPECT_EQ(numbers[0]->GetComponent<FXaudioPlayer>()->playCount, 1);
  }
}

// Truncation comes last, after the stun bonus: 9.9 x 1.5 = 14.85 takes 14, where cutting first
// would give 9 x 1.5 = 13.5 and take 13. Likewise 7 x 1.5 = 10.5 takes 10, just enough to kill at
// wave 1. A plain 9.9 takes 9 and leaves 1, and 0.9 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyDamage,
    ::testing::Values(DamageCase{"truncatedLeavesOne", 1, 9.9f, false, false, 1, false, ""},
                      DamageCase{"exactKills", 1, 10, false, false, 0, true, ""},
                      DamageCase{"belowOneIsNothing", 1, 0.9f, false, false, 10, false, ""},
                      DamageCase{"criticalShowsNumber", 10, 10, true, false, 90, false, "10!"},
                      DamageCase{"stunnedTakesHalfMore", 10, 10, false, true, 85, false, "15!"},
                      DamageCase{"stunnedTruncatesAfterBonus", 10, 9.9f, false, true, 86, false, "14!"},
                      DamageCase{"killingHitStillShowsNumber", 1, 7, true, true, 0, true, "10!"}),
    [](const auto& info) { return std::string(info.param.name); });

// The hit is critical so that a number is sure to appear; it goes to the opponent's pool and plays
// no sound.
TEST(EnemyDamageSide, OpponentLaneNumbersAreSilent) {
  TestBattle b({});
  b.Start();
  Enemy* e = b.Spawn(false, EnemyType::common, 10);
  e->TakeDamage(5, true);
  auto numbers = DamageNumbers(b, false);
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0]->GetComponent<FXaudioPlayer>()->playCount, 0);
  EXPECT_TRUE(DamageNumbers(b, true).empty());
}

// The first hit takes all 10 health. The second is critical, so it would show a number if it still
// counted, and the listener would count a second death.
TEST(EnemyDamageSide, DeadEnemyIgnoresEverything) {
  TestBattle b({});
  b.Start();
  Enemy* e = b.Spawn(true, EnemyType::common, 1);
  int deaths = 0;
  Enemy::OnPlayerEnemyDeath.Add(&deaths, [&](int) { ++deaths; });
  e->TakeDamage(10, false);
  e->TakeDamage(10, true);
  e->AddStatus(EnemyStatusType::stunned, 1);
  e->AddStatus(EnemyStatusType::wounded, 0);
  e->TakeKnockBack(50);
  // The event is static and outlives the test, while the listener refers to a local variable, so
  // it must be removed before the test returns.
  Enemy::OnPlayerEnemyDeath.Remove(&deaths);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(e->hp, 0);
  EXPECT_FALSE(e->bStunned || e->bWounded || e->bKnockBacked);
  EXPECT_TRUE(DamageNumbers(b, true).empty());
}

TEST(EnemyDamageSide, HpPercentTruncates) {
  TestBattle b({});
  b.Start();
  Enemy* e = b.Spawn(true, EnemyType::common, 3);  // 30
  e->TakeDamage(11, false);                          // 19 -> 63.3 %
  EXPECT_EQ(e->GetHPpercent(), 63);
}

// ---------------------------------------------------------------- statuses

TEST(EnemyStatus, WoundTicksTwentyPercentOverFourAndAHalfSeconds) {
  TestBattle b({});
  b.Start();
  Enemy* e = b.Spawn(true, EnemyType::common, 10);  // 100
  e->bMove = false;
  e->AddStatus(EnemyStatusType::wounded, 0);
  EXPECT_TRUE(e->bWounded);
  EXPECT_EQ(e->hp, 98);  // the first tick is immediate
  std::vector<float> seen{e->hp};
  for (int tick = 1; tick < 12; ++tick) {
    // A second wound that counted would tick at once and push the health below the expected
    // series.
    if (tick == 3) e->AddStatus(EnemyStatusType::wounded, 0);  // ignored: already wounded
    b.Step(25);  // 0.5 s
    seen.push_back(e->hp);
  }
  EXPECT_EQ(seen, (std::vector<float>{98, 96, 94, 92, 90, 88, 86, 84, 82, 80, 80, 80}));
  EXPECT_FALSE(e->bWounded);
}

TEST(EnemyStatus, SlowThenStunSpeeds) {
  TestBattle b({});
  b.Start();
  Enemy* e = b.Spawn(true, EnemyType::common, 10);
  // Both speeds are set because the slow halves the current one, while the end of a stun brings
  // back the default.
  e->speed = e->defaultSpeed = 10;
  e->bMove = false;  // it would reach the base within the five seconds
  SpriteView* body = e->enemyBodyTrans->GetComponent<SpriteView>();
  const Color before = body->color;

  e->AddStatus(EnemyStatusType::slowed, 0);
  EXPECT_EQ(e->speed, 5);
  EXPECT_EQ(body->color, (Color{0.39f, 0.66f, 1.0f, 1.0f}));
  e->AddStatus(EnemyStatusType::slowed, 0);  // already slowed
  EXPECT_EQ(e->speed, 5);
  e->AddStatus(EnemyStatusType::stunned, 1.0f);
  EXPECT_EQ(e->speed, 0);
  EXPECT_TRUE(e->bStunned);
  b.Seconds(1.1f);  // stun over: the default speed comes back, slow or not
  EXPECT_FALSE(e->bStunned);
  EXPECT_EQ(e->speed, 10);
  // 1.1 + 4.0 = 5.1 seconds since the slow began, just past its five.
  b.Seconds(4.0f);  // slow over: doubled
  EXPECT_FALSE(e->bSlowed);
  EXPECT_EQ(e->speed, 20);
  EXPECT_EQ(body->color, before);
}

// With no body set, the stun is dropped before it changes either the flag or the speed.
TEST(EnemyStatus, StunWithoutBodyDoesNothing) {
  TestBattle b({});
  b.Start();
  Enemy* e = b.Spawn(true, EnemyType::common, 10);
  e->enemyBodyTrans = nullptr;
  const float speed = e->speed;
  e->AddStatus(EnemyStatusType::stunned, 2);
  EXPECT_FALSE(e->bStunned);
  EXPECT_EQ(e->speed, speed);
}

// ---------------------------------------------------------------- knock-back

struct KnockCase {
  const char* name;
  int idx;          // corner walked to when hit
  Vector3 at;       // local position when hit
  float dist;
  Vector3 during;   // local position when the knock-back ends
  int idxDuring;    // corner walked to just before it ends
};

class EnemyKnockBack : public ::testing::TestWithParam<KnockCase> {};

// Hits an enemy at a chosen point of the path and checks it one step before the knock-back ends
// and again at the end. Corner 0 is the spawn point, and the enemy has to stop there however much
// push is left.
TEST_P(EnemyKnockBack, WalksBackAlongThePathNeverBeforeCornerZero) {
  const KnockCase& c = GetParam();
  TestBattle b({.enemySpeed = 2});
  b.Start();
  Enemy* e = b.Spawn(true, EnemyType::common, 10);
  b.PlaceAt(true, e, c.at);
  e->idxMovePaths = c.idx;
  // Moving the enemy by hand does not change its target, so the corner index and the destination
  // have to be set together.
  e->destination = e->MovePaths[static_cast<size_t>(c.idx)];

  e->TakeKnockBack(c.dist);
  EXPECT_TRUE(e->bKnockBacked);
  EXPECT_EQ(e->speed, 40);
  e->TakeKnockBack(c.dist);  // ignored while knocked back
  // Either status would show in the speed: a stun would set it to 0 and a slow would halve it to
  // 20.
  e->AddStatus(EnemyStatusType::stunned, 1);
  e->AddStatus(EnemyStatusType::slowed, 0);
  EXPECT_FALSE(e->bStunned || e->bSlowed);
  EXPECT_EQ(e->speed, 40);

  // The push lasts dist x 0.01 seconds: 50 gives 0.5 s, or 25 steps. Adding 0.5 before the cast
  // rounds to the nearest step, so a float result just under 25 does not become 24.
  const int steps = static_cast<int>(c.dist * 0.01f / 0.02f + 0.5f);
  b.Step(steps - 1);
  EXPECT_TRUE(e->bKnockBacked);
  EXPECT_EQ(e->idxMovePaths, c.idxDuring);
  b.Step(1);
  Vector3 local = b.me.root->transform.InverseTransformPoint(e->Position());
  EXPECT_NEAR(local.x, c.during.x, 0.05f);
  EXPECT_NEAR(local.y, c.during.y, 0.05f);
  EXPECT_FALSE(e->bKnockBacked);
  EXPECT_NEAR(e->speed, 2, 1e-4);
  // Walking forward again, the enemy heads for the corner after the one it was being pushed
  // towards.
  EXPECT_EQ(e->idxMovePaths, c.idxDuring + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyKnockBack,
    ::testing::Values(
        // 50: 0.5 s at 40 u/s. From the left side back to the spawn corner, which holds it.
        KnockCase{"holdsAtSpawn", 1, {-6.1f, 0}, 50, {-6.1f, -6.1f}, 0},
        // From the top edge past corner 1 and down the left side to the spawn corner.
        KnockCase{"turnsAtCorner", 2, {0, 6.1f}, 50, {-6.1f, -6.1f}, 0},
        // 20: 0.2 s, ten steps of 0.8: eight reach corner 1 (the step that arrives stops there), two
        // go down the left side.
        KnockCase{"shortPush", 2, {0, 6.1f}, 20, {-6.1f, 4.5f}, 0},
        // 10: 4 units back along the top edge.
        KnockCase{"staysOnEdge", 2, {0, 6.1f}, 10, {-4.0f, 6.1f}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- death

struct DeathCase {
  const char* name;
  const char* scene;
  GameMode mode;
  EnemyType type;
  bool byBase;         // walks into its base instead of being killed
  int deathEvents;
  int energyGain;      // on the lane's board
  int otherBaseLoss;   // HackAndSlash damage to the other side's base
};

class EnemyDeath : public ::testing::TestWithParam<DeathCase> {};

// The player tag is left out so that the spawners stay idle even in the "SoloGame" scene;
// otherwise their enemies could add to the events, energy and base damage counted here.
TEST_P(EnemyDeath, EnergyEventsAndCrossDamage) {
  const DeathCase& c = GetParam();
  TestBattle b({.scene = c.scene, .tagPlayer = false, .mode = c.mode});
  b.Start();
  b.Step(1);
  int events = 0, lastWave = 0;
  Enemy::OnPlayerEnemyDeath.Add(&events, [&](int w) { ++events, lastWave = w; });
  const int energy = b.Board(true)->nEnergy;
  const int opBase = b.Base(false)->baseHP;
  const int myBase = b.Base(true)->baseHP;

  Enemy* e = b.Spawn(true, c.type, 4);
  // The enemy's object may be destroyed during the two seconds of walking, so its state is read
  // through the reference afterwards and not through `e`.
  Ref<Enemy> ref(e);
  const float hp = e->hp;
  if (c.byBase) {
    // 2.1 units above corner 3, where the base stands: about one second at speed 2, well within
    // the two seconds stepped.
    b.PlaceAt(true, e, {6.1f, -4.0f});
    e->idxMovePaths = 3;
    e->destination = e->MovePaths[3];
    b.Seconds(2.0f);
    EXPECT_EQ(b.Base(true)->baseHP, myBase - static_cast<int>(hp));
  } else {
    e->TakeDamage(hp, false);
    EXPECT_EQ(b.Base(true)->baseHP, myBase);
  }
  Enemy::OnPlayerEnemyDeath.Remove(&events);
  EXPECT_TRUE(!ref || ref->bDead);
  EXPECT_EQ(events, c.deathEvents);
  if (c.deathEvents) {
    EXPECT_EQ(lastWave, 4);
  }
  EXPECT_EQ(b.Board(true)->nEnergy, energy + c.energyGain);
  EXPECT_EQ(b.Base(false)->baseHP, opBase - c.otherBaseLoss);
}

// Energy and the HackAndSlash damage are paid on any death, at the base as well as by a hit. At
// wave 4 the other base loses 8 for a common enemy and 32 for a special or a boss. "SoloGame"
// raises no event.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyDeath,
    ::testing::Values(
        DeathCase{"commonKilled", "Test", GameMode::Standard, EnemyType::common, false, 1, 0, 0},
        DeathCase{"specialKilledGivesEnergy", "Test", GameMode::Standard, EnemyType::special, false, 1, 2, 0},
        DeathCase{"specialAtBaseGivesEnergy", "Test", GameMode::Standard, EnemyType::special, true, 1, 2, 0},
        DeathCase{"soloGameRaisesNoEvent", "SoloGame", GameMode::Standard, EnemyType::common, false, 0, 0, 0},
        DeathCase{"hackAndSlashCommon", "Test", GameMode::HackAndSlash, EnemyType::common, false, 1, 0, 8},
        DeathCase{"hackAndSlashAtOwnBase", "Test", GameMode::HackAndSlash, EnemyType::common, true, 1, 0, 8},
        DeathCase{"hackAndSlashSpecial", "Test", GameMode::HackAndSlash, EnemyType::special, false, 1, 2, 32},
        DeathCase{"hackAndSlashBoss", "Test", GameMode::HackAndSlash, EnemyType::boss, false, 1, 0, 32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EnemyDeathBoss, PlayerLaneBossShakesTheCameraAndJoinsTheQueue) {
  TestBattle b({});
  Animator* cam = World::Create("Camera")->AddComponent<Animator>();
  // Both boards share one camera, so a shake caused by the opponent's boss would be counted too.
  b.Board(true)->camAnim = Ref<Animator>(cam);
  b.Board(false)->camAnim = Ref<Animator>(cam);
  int pulses = 0;
  // Set after the battle is built, because its constructor resets the hooks.
  BattleHooks::Get().vibrate = [&] { ++pulses; };
  b.Start();
  Enemy* mine = b.Spawn(true, EnemyType::boss, 1);
  Enemy* theirs = b.Spawn(false, EnemyType::boss, 1);
  ASSERT_EQ(b.Board(true)->bossQueue.size(), 1u);
  EXPECT_EQ(b.Board(true)->bossQueue.front().get(), mine);
  // A wave 1 boss has 60 health, so this kills it. The opponent's boss dies first to show that its
  // death alone shakes nothing.
  theirs->TakeDamage(1000, false);
  EXPECT_EQ(cam->TriggerCount("shake"), 0);
  mine->TakeDamage(1000, false);
  EXPECT_EQ(cam->TriggerCount("shake"), 1);
  EXPECT_EQ(pulses, 1);
}

TEST(EnemyWalk, WalksThePathAtLaneSpeedIntoTheBase) {
  TestBattle b({.enemySpeed = 3});
  b.Start();
  b.Board(true)->speedRatio = 2;  // 6 units per second
  Enemy* e = b.Spawn(true, EnemyType::common, 1);
  Ref<Enemy> ref(e);
  EXPECT_EQ(e->idxMovePaths, 1);
  // 50 steps of 0.12 units make 6 units up the left side, from -6.1 to -0.1.
  b.Seconds(1.0f);
  Vector3 local = b.me.root->transform.InverseTransformPoint(e->Position());
  EXPECT_NEAR(local.x, -6.1f, 1e-3);
  EXPECT_NEAR(local.y, -0.1f, 1e-3);
  b.Seconds(2.0f);  // 18 units: past corner 1 and 5.7 along the top
  EXPECT_EQ(e->idxMovePaths, 2);
  const int hp = b.Base(true)->baseHP;
  b.Seconds(4.5f);  // 36.6 units of path in 6.1 s; the base body is touched just before the corner
  // The reference is empty once the enemy is destroyed at the base, which loses the 10 health the
  // enemy still had.
  EXPECT_FALSE(ref);
  EXPECT_EQ(b.Base(true)->baseHP, hp - 10);
}

}  // namespace
}  // namespace qv::testing
