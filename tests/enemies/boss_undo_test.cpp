// The named bosses' undos with several bosses alive in one lane: each death takes back exactly what that
// boss's own skill changed and leaves what the others (and the battle mode) set.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "tests/enemies/LaneTestSupport.h"

namespace qv::testing {
namespace {

// Two named bosses in the player's lane at once: the boss of wave 5 carries the opponent's deck hero 0,
// the boss of wave 10 deck hero 1.
class BossUndo : public ::testing::Test {
 public:
  // Builds a new battle in which the opponent's deck hero 0 carries `first` and hero 1 carries
  // `second`. Any earlier battle must be gone by then: the new one is built before the pointer
  // drops the old one, whose destructor would reset the world and hooks the new one has just
  // filled.
  void Start(std::vector<NamedSkill> first, std::vector<NamedSkill> second,
             GameMode mode = GameMode::Standard, bool ownerLeads = false) {
    heroes.assign(6, MakeHeroData(10, 0.5f, {}, 1));
    heroes[0].namedSkill = std::move(first);
    heroes[1].namedSkill = std::move(second);
    // The deck gets addresses inside `heroes`, so the vector must not grow or be refilled while a
    // battle uses the deck.
    for (auto& h : heroes) deck.Add(&h);
    mine = MakeHeroData(10, 0.5f);
    // A ratio of 61 leaves fractions to truncate at wave 5: 305 x 1.02 = 311.1. With the default
    // 60 the steps would be 300, 306 and 459, all whole.
    b = std::make_unique<TestBattle>(
        BattleSetup{.mode = mode, .enemyHPBossRatio = 61, .stage = 42, .opDeck = &deck});
    b->Start();
    b->Step(1);
    hero = b->PlaceHero(true, 1, 1, &mine);
    b->Spawner(false)->lead = ownerLeads;
  }
  NamedEnemy* Boss(int wave) { return dynamic_cast<NamedEnemy*>(b->Spawn(true, EnemyType::boss, wave)); }
  static void Kill(NamedEnemy* boss) {
    // Far more than either boss's health, so one hit kills. A failed assertion leaves only this
    // function, and the calling test goes on.
    boss->TakeDamage(1e9f, false);
    ASSERT_TRUE(boss->bDead);
  }

  std::vector<HeroData> heroes;
  HeroesListData deck;
  HeroData mine;
  // Declared after the deck and the heroes, so it is destroyed first, while the data it points to
  // still exists.
  std::unique_ptr<TestBattle> b;
  Hero* hero = nullptr;
};

struct UndoCase {
  const char* name;
  std::vector<NamedSkill> first, second;
  GameMode mode;
  bool secondDiesFirst;
  // The value looked at: before any boss, with both alive, after the first death, after both.
  std::function<float(BossUndo&)> value;
  float before, both, afterOne, afterBoth;
};

TEST_F(BossUndo, EachDeathRestoresOnlyItsOwnChange) {
  using S = NamedSkill;
  auto ratio = [](BossUndo& t) { return t.b->Base(true)->dmgRatio; };
  auto speed = [](BossUndo& t) { return t.b->Board(true)->speedRatio; };
  auto skills = [](BossUndo& t) { return t.b->Board(true)->useSkill ? 1.0f : 0.0f; };
  // The boss walks in the player's lane but belongs to the opponent, so wealth is read from the
  // opponent's board.
  auto wealth = [](BossUndo& t) {
    return static_cast<float>(t.b->Board(false)->NumBlock->GetComponent<NumBlock>()->blockNumberRatio);
  };
  auto damage = [](BossUndo& t) { return static_cast<float>(t.hero->dmg); };
  // Pride adds up: two bosses take 10 to 12, and each death takes 1 back. Acceleration, silence,
  // duplicity and wealth do not stack with themselves, so the first death must leave the value
  // alone while the other boss still holds it. Critic's ratio of 2 stays after its boss dies;
  // duplicity's 0.5 therefore falls back to 2 when critic came first.
  const UndoCase cases[] = {
      {"pride twice, first dies first",
       {S::pride},
       {S::pride},
       GameMode::Standard,
       false,
       damage,
       10,
       12,
       11,
       10},
      {"pride twice, second dies first",
       {S::pride},
       {S::pride},
       GameMode::Standard,
       true,
       damage,
       10,
       12,
       11,
       10},
      {"pride and silence", {S::pride}, {S::silence}, GameMode::Standard, false, damage, 10, 11, 10, 10},
      {"acceleration keeps Survive's pace",
       {S::acceleration},
       {},
       GameMode::Survive,
       false,
       speed,
       1.5f,
       1.2f,
       1.5f,
       1.5f},
      {"acceleration twice",
       {S::acceleration},
       {S::acceleration},
       GameMode::Standard,
       false,
       speed,
       1,
       1.2f,
       1.2f,
       1},
      {"acceleration twice under Survive",
       {S::acceleration},
       {S::acceleration},
       GameMode::Survive,
       true,
       speed,
       1.5f,
       1.2f,
       1.2f,
       1.5f},
      {"two silences, first dies first",
       {S::silence},
       {S::silence},
       GameMode::Standard,
       false,
       skills,
       1,
       0,
       0,
       1},
      {"two silences, second dies first",
       {S::silence},
       {S::silence},
       GameMode::Standard,
       true,
       skills,
       1,
       0,
       0,
       1},
      {"critic then duplicity", {S::critic}, {S::duplicity}, GameMode::Standard, true, ratio, 1, 0.5f, 2, 2},
      {"duplicity then critic", {S::duplicity}, {S::critic}, GameMode::Standard, false, ratio, 1, 2, 2, 2},
      {"duplicity twice", {S::duplicity}, {S::duplicity}, GameMode::Standard, false, ratio, 1, 0.5f, 0.5f, 1},
      {"wealth twice", {S::wealth}, {S::wealth}, GameMode::Standard, false, wealth, 1, 2, 2, 1},
  };
  for (const UndoCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.first, c.second, c.mode);
    EXPECT_FLOAT_EQ(c.value(*this), c.before);
    NamedEnemy* first = Boss(5);
    NamedEnemy* second = Boss(10);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->SkillsActive() && second->SkillsActive());
    EXPECT_FLOAT_EQ(c.value(*this), c.both);
    Kill(c.secondDiesFirst ? second : first);
    EXPECT_FLOAT_EQ(c.value(*this), c.afterOne);
    Kill(c.secondDiesFirst ? first : second);
    EXPECT_FLOAT_EQ(c.value(*this), c.afterBoth);
    // The battle goes before the deck it reads. Clearing the deck then keeps the next Start from
    // adding six more entries to the old ones.
    b.reset();
    deck.Clear();
  }
}

// The boss adds 1 to 10. Taking that 1 from the grown 16 gives 15, whereas writing back the damage
// from before the boss would give 10 and lose the merge.
TEST_F(BossUndo, PrideTakesBackItsShareAfterTheHeroGrew) {
  Start({NamedSkill::pride}, {});
  NamedEnemy* boss = Boss(5);
  EXPECT_EQ(hero->dmg, 11);
  hero->UpdateHero(4);  // a merge: x1.5
  EXPECT_EQ(hero->dmg, 16);
  Kill(boss);
  EXPECT_EQ(hero->dmg, 15) << "what the hero would have without the boss: 10 x 1.5";
}

TEST_F(BossUndo, DuplicityHealthIsAWholeNumber) {
  Start({NamedSkill::duplicity}, {});
  NamedEnemy* boss = Boss(5);
  // 61 x 5 = 305, x1.02 for the level-1 hero = 311, trailing owner: x1.5 = 466.5, truncated.
  EXPECT_FLOAT_EQ(boss->hp, 466.0f);
  EXPECT_FLOAT_EQ(b->Base(true)->dmgRatio, 0.5f);
}

}  // namespace
}  // namespace qv::testing
