// Waves of one lane, the coupling of the two lanes, and the base health.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "battle/BoardText.h"
#include "tests/enemies/LaneTestSupport.h"

namespace qv::testing {
namespace {

int Count(const std::vector<Enemy*>& list, EnemyType type) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [&](Enemy* e) { return e->type == type; }));
}

// The wave filter matters because the kill that clears a wave can start the next one at once;
// enemies that already belong to the new wave must survive. The damage of 1e6 is far above any
// health used in these tests, so one hit is enough.
void KillAll(TestBattle& b, bool player, int wave) {
  for (Enemy* e : b.Enemies(player))
    if (e->Wave() == wave) e->TakeDamage(1e6f, false);
}

// ---------------------------------------------------------------- composition

TEST(WaveComposition, SpecialComesWithTheFirstCommonAndIsNotCounted) {
  // The test counts on a special in wave 1, so a wave of eight puts nine enemies in the lane:
  // seven common, one boss and the special on top.
  TestBattle b({.scene = "Game", .enemyPerWave = 8, .specialRate = 100});
  b.Start();
  b.Step(1);  // spawners start: wave 1 in both lanes
  EnemySpawner* s = b.Spawner(true);
  EXPECT_EQ(s->Wave(), 1);
  EXPECT_EQ(s->WaveUI->text, "1");
  // The first spawn happens in the same step that starts the wave. The special stands before the
  // common enemy in the list, and the index loop further down relies on that order.
  auto first = b.Enemies(true);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]->type, EnemyType::special);
  EXPECT_EQ(first[1]->type, EnemyType::common);
  // One common enemy is already there, so seven counted spawns are still due. The boss takes the
  // last of the eight places, which leaves seven common ones.
  b.Seconds(7.5f);
  auto all = b.Enemies(true);
  EXPECT_EQ(Count(all, EnemyType::common), 7);
  EXPECT_EQ(Count(all, EnemyType::boss), 1);
  EXPECT_EQ(Count(all, EnemyType::special), 1);
  EXPECT_EQ(all.back()->type, EnemyType::boss);
  // spawnInfo keeps one counter for each wave at index wave - 1. It starts at 8 although nine
  // enemies stand in the lane.
  EXPECT_EQ(s->spawnInfo, std::vector<int>{8});

  // Eight deaths clear the wave, the special included: the ninth enemy still walks when wave 2 starts.
  for (int i = 0; i < 8; ++i) all[static_cast<size_t>(i)]->TakeDamage(1e6f, false);
  // The list is ordered special, seven common, boss, so the eight kills used up the counter and
  // the one left over is the boss at index 8.
  EXPECT_EQ(s->Wave(), 2);
  EXPECT_FALSE(all[8]->bDead);
  all[8]->TakeDamage(1e6f, false);  // count goes below zero: nothing more
  EXPECT_EQ(s->Wave(), 2);
  // Nine deaths against a counter of 8 leave -1. The next wave starts on reaching zero, so passing
  // below it must not start another.
  EXPECT_EQ(s->spawnInfo[0], -1);
}

// One row of the table: the first fields choose the wave, mode and deck, and the last three are
// the expected results. Count, delay and health ratio move together, so a doubled wave takes as
// long and carries as much common health: 8 x 1.0, 16 x 0.5 and 32 x 0.25 are all 8.
struct NamedWaveCase {
  const char* name;
  int wave;
  GameMode mode;
  int spawnAt;  // deck position of the hero with the spawn skill (-1 none)
  int enemies;
  float delay;
  float commonHpRatio;
};

class NamedWave : public ::testing::TestWithParam<NamedWaveCase> {};

TEST_P(NamedWave, SpawnSkillAndModeShapeTheWave) {
  const NamedWaveCase& c = GetParam();
  std::vector<HeroData> heroes(6, MakeHeroData());
  // The skill goes into the opponent's deck because the bosses that walk in the player's lane
  // carry the opponent's heroes.
  if (c.spawnAt >= 0) heroes[static_cast<size_t>(c.spawnAt)].namedSkill = {NamedSkill::spawn};
  HeroesListData deck;
  for (auto& h : heroes) deck.Add(&h);
  TestBattle b({.mode = c.mode, .enemyPerWave = 8, .enemyRespawn = 1.0f, .opDeck = &deck});
  b.Start();
  EnemySpawner* s = b.Spawner(true);
  // Stepping the counter to one before the wanted wave lets StartNextWave reach it directly,
  // without playing the earlier waves.
  s->wave = c.wave - 1;
  s->StartNextWave();
  EXPECT_EQ(s->nEnemyPerWave, c.enemies);
  EXPECT_FLOAT_EQ(s->spawnDelay, c.delay);
  // The ratio is read from the prefab, so it holds for the common enemies cloned from it later,
  // not just for one that already walks.
  EXPECT_FLOAT_EQ(s->EnemyPrefab->GetComponent<Enemy>()->hpRatio, c.commonHpRatio);
  EXPECT_EQ(s->spawnInfo[static_cast<size_t>(c.wave - 1)], c.enemies);
}

// The spawn skill counts only if the hero whose turn it is has it: wave 5 looks at position 0,
// wave 10 at position 1, and wave 35 is back at position 0. Wave 6 has no named boss, so the skill
// is ignored there. Skill and mode multiply, so the last row gets 8 x 2 x 2 = 32 enemies at a
// quarter of the delay and health. The row names become part of the test names, so they must be
// unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamedWave,
    ::testing::Values(NamedWaveCase{"plainWave5", 5, GameMode::Standard, -1, 8, 1.0f, 1.0f},
                      NamedWaveCase{"spawnWave5", 5, GameMode::Standard, 0, 16, 0.5f, 0.5f},
                      NamedWaveCase{"otherHeroHasSpawn", 5, GameMode::Standard, 1, 8, 1.0f, 1.0f},
                      NamedWaveCase{"spawnNotOnWave6", 6, GameMode::Standard, 0, 8, 1.0f, 1.0f},
                      NamedWaveCase{"wave35UsesPosition0", 35, GameMode::Standard, 0, 16, 0.5f, 0.5f},
                      NamedWaveCase{"hackAndSlash", 4, GameMode::HackAndSlash, -1, 16, 0.5f, 0.5f},
                      NamedWaveCase{"spawnAndHackAndSlash", 10, GameMode::HackAndSlash, 1, 32, 0.25f, 0.25f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaveComposition, TutorialFirstWaveIsWeak) {
  TestBattle b({});
  // The hook has to be in place before StartNextWave, which sets the health ratio for the wave it
  // starts.
  LaneHooks::Get().tutorialFirstWave = [] { return true; };
  b.Start();
  b.Spawner(true)->StartNextWave();
  EXPECT_FLOAT_EQ(b.Spawner(true)->EnemyPrefab->GetComponent<Enemy>()->hpRatio, 0.1f);
  // A common enemy of wave 1 has 10 health, so the ratio 0.1 leaves 1.
  EXPECT_EQ(b.Enemies(true).front()->hp, 1);
}

// The position is the number of the named boss, counted from zero, modulo the six deck places:
// wave 30 is the sixth boss and gives 5, wave 35 gives 6 % 6 = 0, and wave 60 gives 11 % 6 = 5.
TEST(WaveComposition, NamedBossDeckPositionWrapsEverySixBosses) {
  struct {
    int wave, pos;
  } cases[] = {{5, 0}, {10, 1}, {30, 5}, {35, 0}, {60, 5}};
  for (auto c : cases) EXPECT_EQ(NamedBossDeckPosition(c.wave), c.pos) << c.wave;
}

TEST(WaveComposition, WaveBossIsNamedEveryFifthWave) {
  std::vector<HeroData> heroes;
  // The six heroes get levels 1 to 6 and sprites of their own, so a boss that carries the wrong
  // hero shows up in both its health and its image.
  for (int i = 0; i < 6; ++i) heroes.push_back(MakeHeroData(10, 0.5f, {}, 1 + i));
  for (int i = 0; i < 6; ++i) heroes[static_cast<size_t>(i)].heroSprite = "hero" + std::to_string(i);
  HeroesListData deck;
  // The deck keeps these pointers, and the test later compares a boss's hero by address. The
  // vector must therefore be complete before this loop and must not grow after it.
  for (auto& h : heroes) deck.Add(&h);
  TestBattle b({.opDeck = &deck});
  b.Start();
  for (int wave : {4, 5, 35}) {
    Enemy* boss = b.Spawn(true, EnemyType::boss, wave);
    // The cast doubles as the check for the kind of boss: in wave 4 it must give null, because a
    // plain boss comes there.
    auto* named = dynamic_cast<NamedEnemy*>(boss);
    EXPECT_EQ(named != nullptr, wave % 5 == 0) << wave;
    if (!named) continue;
    const int pos = NamedBossDeckPosition(wave);
    EXPECT_EQ(named->namedEnemy, &heroes[static_cast<size_t>(pos)]);
    EXPECT_EQ(named->enemyImage->sprite, "hero" + std::to_string(pos));
    // Health grows with the carried hero's level; the maximum stays the plain boss figure.
    const float plain = static_cast<float>(wave * 60);
    // In wave 5 the hero at position 0 has level 1, so 300 becomes 1.02 x 300 = 306. Wave 35 wraps
    // to the same hero, and 2100 becomes 2142.
    EXPECT_EQ(named->hp, static_cast<int>((heroes[static_cast<size_t>(pos)].level * 0.02f + 1) * plain));
    EXPECT_EQ(named->defaultHp, plain);
  }
}

// ---------------------------------------------------------------- the coupling of the lanes

TEST(LaneCoupling, LeaderStartsTheNextWaveInBothLanesAndEarnsMore) {
  TestBattle b({.scene = "Game", .withSynergy = true, .enemyPerWave = 3, .energyStage = 5});
  b.synergy->Initialize();
  b.synergy->ActivateSynergy(0, false, true);   // player's Expedition: +1 for a win
  b.synergy->ActivateSynergy(2, true, false);   // opponent's full Street: +2 for a loss
  b.Start();
  b.Step(1);
  b.Seconds(3.0f);  // wave 1 fully spawned in both lanes
  EnemySpawner* me = b.Spawner(true);
  EnemySpawner* op = b.Spawner(false);
  // The bonuses are asserted first because the energy sums below are built on them; a synergy that
  // failed to register would otherwise look like a wrong payout.
  ASSERT_EQ(me->WinEnergy, 1);
  ASSERT_EQ(op->LoseEnergy, 2);
  // The snapshot is taken after wave 1 has spawned, so the later differences hold nothing but the
  // payouts for clearing it.
  const int myEnergy = b.Board(true)->nEnergy, opEnergy = b.Board(false)->nEnergy;

  KillAll(b, true, 1);
  EXPECT_TRUE(me->lead);
  EXPECT_FALSE(op->lead);
  EXPECT_EQ(me->Wave(), 2);
  EXPECT_EQ(op->Wave(), 2);  // started for the trailing lane too, while it still fights wave 1
  EXPECT_TRUE(me->FinisherText->activeSelf());
  // The stage gives 5 and the win bonus adds 1. The other board is still unchanged, since a lane
  // is paid when it clears its own wave.
  EXPECT_EQ(b.Board(true)->nEnergy, myEnergy + 5 + 1);
  EXPECT_EQ(b.Board(false)->nEnergy, opEnergy);

  KillAll(b, false, 1);  // the trailing lane clears wave 1: the smaller gain, no new wave
  EXPECT_EQ(op->Wave(), 2);
  EXPECT_EQ(me->Wave(), 2);
  EXPECT_FALSE(op->FinisherText->activeSelf());
  // The stage's 5 and the loss bonus of 2 make 7. Both lanes stay at wave 2, because the first
  // lane's clear had already started that wave for both.
  EXPECT_EQ(b.Board(false)->nEnergy, opEnergy + 5 + 2);
}

TEST(LaneCoupling, DoubleEnergyDoublesTheGainAndPoorLowersIt) {
  TestBattle b({.scene = "Game", .mode = GameMode::DoubleEnergy, .enemyPerWave = 2, .energyStage = 5});
  b.Start();
  b.Step(1);
  b.Seconds(2.0f);
  b.Spawner(true)->EnergyAdjust -= 1;  // what a poor boss does
  const int energy = b.Board(true)->nEnergy;
  KillAll(b, true, 1);
  // The reduction is taken off before doubling: 2 x (5 - 1) = 8. Doubling first would give 9.
  EXPECT_EQ(b.Board(true)->nEnergy, energy + 2 * (5 - 1));
  // The payout uses the adjustment up, so a poor boss lowers one payout and not the following
  // ones.
  EXPECT_EQ(b.Spawner(true)->EnergyAdjust, 0);
}

// The first pair has the right scene without the tag, the second the tag in the wrong scene. Each
// lacks one condition, and that alone must keep the lane at wave 0.
TEST(LaneCoupling, SpawnersIdleWithoutPlayerTagOrInOtherScenes) {
  for (auto [scene, tag] : {std::pair{"Game", false}, std::pair{"Menu", true}}) {
    TestBattle b({.scene = scene, .tagPlayer = tag});
    b.Start();
    b.Seconds(2.0f);
    EXPECT_EQ(b.Spawner(true)->Wave(), 0) << scene;
    EXPECT_TRUE(b.Enemies(true).empty()) << scene;
  }
}

TEST(LaneCoupling, SoloGameWaitsForTheEnergyToRunOut) {
  TestBattle b({.scene = "SoloGame", .withSynergy = true});
  b.synergy->Initialize();
  b.synergy->ActivateSynergy(2, true, true);  // Street full: lose energy 2
  b.Start();
  b.Step(1);
  EnemySpawner* s = b.Spawner(true);
  // The refill is the base amount of 5 plus the loss bonus of 2. The board starts with it, and
  // wave 1 waits until it is spent.
  EXPECT_EQ(s->soloWaveEnergy, 7);
  EXPECT_EQ(b.Board(true)->nEnergy, 7);
  EXPECT_EQ(s->Wave(), 0);
  EXPECT_EQ(b.Spawner(false)->Wave(), 0);
  b.Board(true)->SetEnergy(0);  // the energy running out, by a move or otherwise, brings the wave
  // No step lies between the call and this check: SetEnergy itself starts the wave and refills the
  // board before it returns.
  EXPECT_EQ(s->Wave(), 1);
  EXPECT_EQ(b.Board(true)->nEnergy, 7);
}

TEST(LaneCoupling, SoloGameWaveComesWheneverTheEnergyReachesZero) {
  // A failed gamble sets the energy to 0 outside any move; the mine must not freeze there.
  struct Case {
    const char* name;
    std::function<void(HeroesManager&)> drain;
  };
  // The three ways cover both setters and a result below zero. With 5 energy the last one asks for
  // 5 - 8 = -3, so a test for exactly zero would miss it.
  const Case cases[] = {
      {"set to 0", [](HeroesManager& m) { m.SetEnergy(0); }},
      {"lowered to 0", [](HeroesManager& m) { m.AddEnergy(-m.nEnergy); }},
      {"lowered below 0", [](HeroesManager& m) { m.AddEnergy(-m.nEnergy - 3); }},
  };
  for (const Case& c : cases) {
    TestBattle b({.scene = "SoloGame"});
    b.Start();
    b.Step(1);
    HeroesManager* me = b.Board(true);
    ASSERT_EQ(me->nEnergy, 5) << c.name;
    c.drain(*me);
    EXPECT_EQ(b.Spawner(true)->Wave(), 1) << c.name;
    EXPECT_GT(me->nEnergy, 0) << c.name;
    // Draining the refilled board again shows that the trigger works for each wave, not just for
    // the first.
    c.drain(*me);
    EXPECT_EQ(b.Spawner(true)->Wave(), 2) << c.name;
    // The opponent's board of the mine stays at 0 energy and starts nothing.
    b.Board(false)->SetEnergy(0);
    EXPECT_EQ(b.Spawner(false)->Wave(), 0) << c.name;
    EXPECT_EQ(b.Spawner(true)->Wave(), 2) << c.name;
  }
}

// ---------------------------------------------------------------- named boss skills

struct SkillCase {
  const char* name;
  NamedSkill skill;
  int stage;
};

// Sets up one battle with a named boss whose skill is already switched on or held back when
// SetUpBattle returns. The tests then compare the state of the lane, the owner's board and the
// bases before and after its death.
class NamedSkills : public ::testing::TestWithParam<SkillCase> {
 protected:
  // A wave-5 boss in the player's lane carrying the opponent's deck hero 0 with `skill`.
  void SetUpBattle(NamedSkill skill, int stage, bool ownerLeads = false) {
    heroes.assign(6, MakeHeroData(10, 0.5f, {}, 1));
    heroes[0].namedSkill = {skill};
    // The deck is only added to here, so a test that calls this twice must drop the battle and
    // clear the deck in between.
    for (auto& h : heroes) deck.Add(&h);
    mine = MakeHeroData(10, 0.5f);
    b = std::make_unique<TestBattle>(BattleSetup{.stage = stage, .opDeck = &deck});
    b->Start();
    b->Step(1);
    // The hero has to stand on the board before the boss comes, because iron is judged by the
    // hero's target and pride by its damage.
    hero = b->PlaceHero(true, 1, 1, &mine);
    ASSERT_NE(hero, nullptr);
    // The lead is set before the spawn, since the skill has taken effect by the time Spawn
    // returns.
    b->Spawner(false)->lead = ownerLeads;
    boss = dynamic_cast<NamedEnemy*>(b->Spawn(true, EnemyType::boss, 5));
    ASSERT_NE(boss, nullptr);
  }
  std::vector<HeroData> heroes;
  HeroesListData deck;
  HeroData mine;
  // Declared after the heroes and the deck, so it is destroyed before them; the battle holds
  // pointers to both.
  std::unique_ptr<TestBattle> b;
  Hero* hero = nullptr;
  NamedEnemy* boss = nullptr;
};

TEST_P(NamedSkills, SwitchOnAtActivationAndUndoAtDeath) {
  const SkillCase& c = GetParam();
  SetUpBattle(c.skill, c.stage);
  HeroesManager* lane = b->Board(true);
  HeroesManager* owner = b->Board(false);
  HealthSystem* laneBase = b->Base(true);
  // Skills need a stage above 3: the rows with stage 4 switch them on, and the rows with 3 or less
  // expect plain values from the same checks.
  const bool on = c.stage > 3;
  EXPECT_EQ(boss->SkillsActive(), on);
  // This is a lambda because the ratio on the owner's prefab is read again after the boss has
  // died.
  auto blockRatio = [&] { return owner->NumBlock->GetComponent<NumBlock>()->blockNumberRatio; };
  // A wave-5 boss has 5 x 60 = 300 health, and the hero's level 1 adds 2 percent: 306.
  const int plainHp = static_cast<int>(1.02f * 300);

  switch (c.skill) {
    case NamedSkill::iron:
      EXPECT_EQ(boss->IronActive(), on);
      // The hero needs one step to choose its target. With the skill off, the same step must leave
      // it aiming elsewhere.
      b->Step(1);
      EXPECT_EQ(hero->Target.get() == boss, on);
      break;
    case NamedSkill::frozen:
      EXPECT_EQ(lane->GetComponent<BoardController>()->boardControlled, on ? 2 : 0);
      // The freeze runs out by time: the test has not killed the boss yet when the value is back
      // at 0.
      b->Seconds(5.1f);
      EXPECT_EQ(lane->GetComponent<BoardController>()->boardControlled, 0);
      break;
    case NamedSkill::warrior:
      // The factor applies to the health already raised by the level: 306 x 1.2 = 367.2, cut to
      // 367.
      EXPECT_EQ(boss->hp, on ? static_cast<int>(plainHp * 1.2f) : plainHp);
      EXPECT_FLOAT_EQ(boss->enemyImage->gameObject()->transform.localScale.x, on ? 1.2f : 1.0f);
      break;
    case NamedSkill::critic:
      EXPECT_EQ(laneBase->dmgRatio, on ? 2.0f : 1.0f);
      break;
    case NamedSkill::poor:
      EXPECT_EQ(b->Spawner(true)->EnergyAdjust, on ? -1 : 0);
      break;
    case NamedSkill::pride:
      EXPECT_EQ(hero->dmg, on ? 11 : 10);
      break;
    case NamedSkill::silence:
      EXPECT_EQ(lane->useSkill, !on);
      break;
    case NamedSkill::wealth:
      // The doubled ratio goes to the boss's owner. The board of the lane it walks in keeps 1.
      EXPECT_EQ(blockRatio(), on ? 2 : 1);
      EXPECT_EQ(b->Board(true)->NumBlock->GetComponent<NumBlock>()->blockNumberRatio, 1);
      break;
    case NamedSkill::acceleration:
      EXPECT_EQ(lane->speedRatio, on ? 1.2f : 1.0f);
      break;
    // Restoration lands here because it acts at the boss's death and has nothing to show before.
    default:
      break;
  }

  const int ownerHp = b->Base(false)->baseHP;
  // The base must be below its maximum before the boss dies, or the cap on healing would hide the
  // orb's effect.
  b->Base(false)->baseHP = ownerHp - 1000;
  boss->TakeDamage(1e6f, false);
  ASSERT_TRUE(boss->bDead);

  switch (c.skill) {
    case NamedSkill::critic:  // not undone
      EXPECT_EQ(laneBase->dmgRatio, on ? 2.0f : 1.0f);
      break;
    case NamedSkill::poor:
      // The death does not give the energy back. The adjustment stays until the lane's next payout
      // uses it up.
      EXPECT_EQ(b->Spawner(true)->EnergyAdjust, on ? -1 : 0);
      break;
    case NamedSkill::pride:  // the boost ends with the boss
      EXPECT_EQ(hero->dmg, 10);
      break;
    case NamedSkill::silence:
      EXPECT_TRUE(lane->useSkill);
      break;
    case NamedSkill::wealth:
      EXPECT_EQ(blockRatio(), 1);
      break;
    case NamedSkill::acceleration:
      EXPECT_EQ(lane->speedRatio, 1.0f);
      break;
    case NamedSkill::restoration: {
      // The orb flies to the owner's base (the other root, about 100 units away) and heals 30 %.
      b->Seconds(6.5f);
      const int max = b->Base(false)->baseHPMax;
      // With the maximum of 2000 the orb gives 600, so the base goes from 1000 to 1600. Below the
      // stage limit it stays at 1000.
      EXPECT_EQ(b->Base(false)->baseHP, on ? ownerHp - 1000 + static_cast<int>(max * 0.3f) : ownerHp - 1000);
      break;
    }
    default:
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamedSkills,
    ::testing::Values(SkillCase{"iron", NamedSkill::iron, 4}, SkillCase{"ironLowStage", NamedSkill::iron, 3},
                      SkillCase{"frozen", NamedSkill::frozen, 4}, SkillCase{"warrior", NamedSkill::warrior, 4},
                      SkillCase{"warriorLowStage", NamedSkill::warrior, 3},
                      SkillCase{"critic", NamedSkill::critic, 4}, SkillCase{"poor", NamedSkill::poor, 4},
                      SkillCase{"pride", NamedSkill::pride, 4}, SkillCase{"silence", NamedSkill::silence, 4},
                      SkillCase{"silenceLowStage", NamedSkill::silence, 0},
                      SkillCase{"wealth", NamedSkill::wealth, 4},
                      SkillCase{"acceleration", NamedSkill::acceleration, 4},
                      SkillCase{"restoration", NamedSkill::restoration, 4},
                      SkillCase{"restorationLowStage", NamedSkill::restoration, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ratio is the expected damage factor of the base in the boss's lane, and hpFactor multiplies the
// boss's own health of 306.
struct DuplicityCase {
  const char* name;
  bool ownerLeads;
  float ratio;
  float hpFactor;
};

// If the owner leads, enemies hit the base half as hard again and the boss keeps 306 health. If it
// trails, they deal half, and the boss gets 306 x 1.5 = 459.
TEST_F(NamedSkills, DuplicityDependsOnTheOwnersLead) {
  for (auto c : {DuplicityCase{"leads", true, 1.5f, 1.0f}, DuplicityCase{"trails", false, 0.5f, 1.5f}}) {
    SetUpBattle(NamedSkill::duplicity, 4, c.ownerLeads);
    EXPECT_EQ(b->Base(true)->dmgRatio, c.ratio) << c.name;
    EXPECT_FLOAT_EQ(boss->hp, static_cast<int>(1.02f * 300) * c.hpFactor) << c.name;
    // An enemy reaching the base meanwhile deals its health times the ratio.
    Enemy* e = b->SpawnAt(true, EnemyType::common, 1, {6.1f, -5.0f});
    // Index and destination are changed together, so the enemy walks straight to that point and
    // reaches the base within the second below.
    e->idxMovePaths = 3;
    e->destination = e->MovePaths[3];
    const int hp = b->Base(true)->baseHP;
    b->Seconds(1.0f);
    // The enemy has 10 health, so the base loses 15 with the ratio 1.5 and 5 with 0.5.
    EXPECT_EQ(b->Base(true)->baseHP, hp - static_cast<int>(10 * c.ratio)) << c.name;
    boss->TakeDamage(1e6f, false);
    // Unlike critic, this skill puts the ratio back when the boss dies.
    EXPECT_EQ(b->Base(true)->dmgRatio, 1.0f) << c.name;
    // The battle goes first because it still refers to the deck, which is emptied next and filled
    // again by the following round.
    b.reset();
    deck.Clear();
  }
}

TEST_F(NamedSkills, IronHoldsTwiceAboveStageFour) {
  SetUpBattle(NamedSkill::iron, 5);
  int ironFx = 0;
  // Each hold leaves one effect object under the boss. Clones carry the "(Clone)" suffix, so
  // counting the name counts the holds.
  for (auto& child : boss->gameObject()->children()) ironFx += child->name == "IronFX(Clone)";
  EXPECT_EQ(ironFx, 2);
}

// ---------------------------------------------------------------- bases

TEST(BaseHealth, SetUpScalesWithSynergyAndSurviveTakes1023) {
  // The full synergy adds a quarter, 2000 to 2500, for its own side only. Survive takes 1023 from
  // the current health of both bases, which leaves 977, and does not touch the maximum.
  struct {
    const char* name;
    GameMode mode;
    bool projectFull;
    int max, hp;
  } cases[] = {{"plain", GameMode::Standard, false, 2000, 2000},
               {"projectFull", GameMode::Standard, true, 2500, 2500},
               {"survive", GameMode::Survive, false, 2000, 977}};
  for (auto c : cases) {
    TestBattle b({.withSynergy = true, .mode = c.mode, .baseHPMax = 2000});
    b.synergy->Initialize();
    if (c.projectFull) b.synergy->ActivateSynergy(7, true, true);
    b.Start();
    EXPECT_EQ(b.Base(true)->baseHPMax, c.max) << c.name;
    EXPECT_EQ(b.Base(true)->baseHP, c.hp) << c.name;
    EXPECT_EQ(b.Base(true)->baseHPText->text, std::to_string(c.hp)) << c.name;
    EXPECT_EQ(b.Base(false)->baseHP, c.mode == GameMode::Survive ? 977 : 2000) << c.name;
  }
}

TEST(BaseHealth, DamageAlertFallAndHealCap) {
  TestBattle b({.baseHPMax = 1000});
  b.Start();
  HealthSystem* base = b.Base(true);
  int damaged = 0, healed = 0;
  // The first argument is the key that identifies the subscriber; the counter's own address serves
  // as one here.
  base->OnDamaged.Add(&damaged, [&] { ++damaged; });
  base->OnHealed.Add(&healed, [&] { ++healed; });
  base->Damage(850);
  // 850 damage leaves 150 of 1000 and raises the alert. Healing to 250 clears it, so the limit
  // lies between the two.
  EXPECT_TRUE(base->alertAnim->GetBool("bAlert"));
  base->Heal(100);
  EXPECT_FALSE(base->alertAnim->GetBool("bAlert"));
  base->Heal(5000);
  EXPECT_EQ(base->baseHP, 1000);  // capped
  EXPECT_EQ(base->baseHPText->text, "1000");
  base->Damage(1200);
  EXPECT_TRUE(base->bDestroyed);
  EXPECT_EQ(base->baseHP, 0);
  // A destroyed base ignores damage and healing alike. Neither call raises its event, which is why
  // both counters end at 2, and the game is not ended a second time.
  base->Damage(10);
  base->Heal(10);
  EXPECT_EQ(base->baseHP, 0);
  EXPECT_EQ(b.endGames, std::vector<bool>{false});  // the player's base fell: lost, once
  EXPECT_EQ(damaged, 2);
  EXPECT_EQ(healed, 2);
}

TEST(BaseHealth, SceneRules) {
  {
    // In the solo scene the opponent's base cannot be hurt, so the game cannot be won by
    // destroying it. Each block ends its battle before the next one is built.
    TestBattle b({.scene = "SoloGame"});
    b.Start();
    b.Base(false)->Damage(5000);
    EXPECT_EQ(b.Base(false)->baseHP, 2000);
    EXPECT_TRUE(b.endGames.empty());
  }
  {
    // The tutorial stops both bases at 1 health, so neither is destroyed, however large the hit.
    TestBattle b({.scene = "Tutorial", .tagPlayer = false});
    b.Start();
    b.Base(true)->Damage(5000);
    EXPECT_EQ(b.Base(true)->baseHP, 1);
    EXPECT_FALSE(b.Base(true)->bDestroyed);
    b.Base(false)->Damage(5000);
    EXPECT_EQ(b.Base(false)->baseHP, 1);
  }
  {
    TestBattle b({});
    b.Start();
    b.Base(false)->Damage(5000);
    EXPECT_EQ(b.endGames, std::vector<bool>{true});  // the opponent's base fell: won
  }
}

TEST(BaseHealth, HealthBarTrailsDamage) {
  TestBattle b({.baseHPMax = 1000});
  HealthBarShrink* bar = b.me.root->AddComponent<HealthBarShrink>();
  bar->healthSystem = Ref<HealthSystem>(b.Base(true));
  b.Start();
  b.Step(1);
  EXPECT_FLOAT_EQ(bar->hpSlider, 1.0f);
  b.Base(true)->Damage(500);
  // The health part follows at once, while the damage part still shows the old value and marks
  // what was lost.
  EXPECT_FLOAT_EQ(bar->hpSlider, 0.5f);
  EXPECT_FLOAT_EQ(bar->damageSlider, 1.0f);
  b.Seconds(0.5f);  // the pause before the trailing bar moves
  EXPECT_NEAR(bar->damageSlider, 1.0f, 0.021f);
  b.Seconds(0.25f);
  // After the pause the bar falls by about 1.0 per second, so a quarter of a second takes it from
  // 1.0 to about 0.75.
  EXPECT_NEAR(bar->damageSlider, 0.75f, 0.03f);
  b.Seconds(1.0f);
  // It stops at the current health and does not run past it.
  EXPECT_FLOAT_EQ(bar->damageSlider, 0.5f);
  b.Base(true)->Damage(100);
  b.Base(true)->Heal(300);
  EXPECT_FLOAT_EQ(bar->hpSlider, 0.7f);
  // 500 - 100 + 300 gives 700. The heal lifts the health above the trailing bar, which is pulled
  // up with it so that it does not lie below.
  EXPECT_FLOAT_EQ(bar->damageSlider, 0.7f);
}

}  // namespace
}  // namespace qv::testing
