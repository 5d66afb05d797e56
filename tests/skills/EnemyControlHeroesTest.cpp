// Heroes that execute, stun, wound, slow or weaken the enemies of their lane.
#include <deque>
#include <set>

#include "heroes/skills/EnemyControlHeroes.h"
#include "tests/skills/SkillTestSupport.h"

namespace qv {
namespace {

using testing::SkillBattle;

// Replaces the skills' roll with a script. The queue sits behind a shared pointer because the hook
// may be copied, and the copies must draw from the same queue. Once the script runs out, each
// further roll is 0. Call it after building a SkillBattle, whose constructor resets the hooks.
void Rolls(std::deque<int> values) {
  auto q = std::make_shared<std::deque<int>>(std::move(values));
  SkillHooks::Get().roll = [q] {
    int v = q->empty() ? 0 : q->front();
    if (!q->empty()) q->pop_front();
    return v;
  };
}

TEST(DistinctPicks, CountRoundsUpAndStopsWhenEveryEnemyIsPicked) {
  struct Case {
    int enemies;
    float count;
    int expected;
  };
  // A count of 2.5 asks for three enemies. A count of 3 with two enemies ends at two, and an empty
  // lane or a count of 0 picks nobody.
  for (const Case& c :
       {Case{5, 2, 2}, Case{5, 2.5f, 3}, Case{2, 3, 2}, Case{1, 2, 1}, Case{0, 2, 0}, Case{4, 0, 0}}) {
    SkillBattle b;
    for (int i = 0; i < c.enemies; ++i) b.Spawn(true, {-6.1f, static_cast<float>(i), 0});
    std::vector<Enemy*> picked;
    PickDistinctEnemies(b.Enemies(true), c.count, [&](Enemy* e) { picked.push_back(e); });
    EXPECT_EQ(static_cast<int>(picked.size()), c.expected) << c.enemies << " enemies, count " << c.count;
    // The set drops repeats, so the two sizes agree only when no pointer was picked twice.
    EXPECT_EQ(std::set<Enemy*>(picked.begin(), picked.end()).size(), picked.size()) << "no enemy twice";
  }
}

TEST(StatusHeroes, CaptainDoctorAndSolicitorPickDistinctEnemies) {
  struct Case {
    const char* heroClass;
    int level;
    float skillValue;
    int enemies;
    int expected;
  };
  // At level 11 the Captain's skill value of 1 no longer limits him: all four enemies are expected
  // to be stunned.
  for (const Case& c :
       {Case{"Captain", 1, 2, 5, 2}, Case{"Captain", 1, 2, 1, 1}, Case{"Captain", 11, 1, 4, 4},
        Case{"Doctor", 1, 2.5f, 5, 3}, Case{"Solicitor", 1, 3, 2, 2}}) {
    SkillBattle b;
    Hero* h = b.Place(true, 0, 0, b.Def(c.heroClass, c.level, c.skillValue));
    // Enemies() leaves out the dead, so an enemy that lost its usual 100 health would vanish from
    // the count below. The extra health prevents that.
    for (int i = 0; i < c.enemies; ++i) b.Spawn(true, {-6.1f, static_cast<float>(i), 0})->hp = 1000;
    b.Merge(h);
    int affected = 0;
    for (Enemy* e : b.Enemies(true)) {
      const std::string cls = c.heroClass;
      // Each class leaves its own mark, so the flag to count depends on the class. The bool adds 0
      // or 1.
      affected += cls == "Captain" ? e->bStunned : cls == "Doctor" ? e->bWounded : e->bSlowed;
    }
    EXPECT_EQ(affected, c.expected) << c.heroClass << " level " << c.level;
  }
}

TEST(Captain, ItsLongStunIsNotShortenedByALaterOne) {
  SkillBattle b;
  Hero* h = b.Place(true, 0, 0, b.Def("Captain", 11, 1));
  Enemy* e = b.Spawn(true, {-6.1f, 0, 0});
  e->hp = e->defaultHp = 1e6f;
  b.Merge(h);
  // The later stun lasts 2 seconds and the check comes after 5. Had it replaced the running one,
  // the enemy would be free by then.
  e->AddStatus(EnemyStatusType::stunned, 2);
  b.Seconds(5);
  EXPECT_TRUE(e->bStunned);
}

TEST(Navigator, SucceedsOnARollEqualToItsChance) {
  struct Case {
    int roll;
    bool stuns;
  };
  // The chance is 30 and a roll of 30 still succeeds, so the comparison includes equality. The
  // Sailor's roll, by contrast, fails on equality.
  for (const Case& c : {Case{29, true}, Case{30, true}, Case{31, false}}) {
    SkillBattle b;
    Hero* n = b.Place(true, 0, 0, b.Def("Navigator", 11, -1, 30));
    Enemy* leg1 = b.Spawn(true, {-6.1f, 0, 0});
    Enemy* leg3 = b.Spawn(true, {6.1f, 0, 0});
    Enemy* leg2 = b.Spawn(true, {0, 6.1f, 0});
    // Spawn only moves the enemy's transform, so the leg it counts for has to be set by hand. leg1
    // keeps the index it was spawned with.
    leg3->idxMovePaths = 3;
    leg2->idxMovePaths = 2;
    Rolls({c.roll});
    b.Merge(n);
    EXPECT_EQ(leg1->bStunned, c.stuns) << "roll " << c.roll;
    EXPECT_EQ(leg3->bStunned, c.stuns) << "roll " << c.roll;
    EXPECT_FALSE(leg2->bStunned);
  }
}

TEST(Navigator, BelowTopLevelOneLegAndAnEmptyLegStaysSilent) {
  // The leg is left to chance here, and the fixed seed makes the sequence repeatable. The last two
  // expectations need both outcomes within the twelve rounds.
  SkillBattle b({.seed = 3});
  Hero* n = b.Place(true, 0, 0, b.Def("Navigator", 5, -1, 100));
  Enemy* leg1 = b.Spawn(true, {-6.1f, 0, 0});
  Enemy* other = b.Spawn(true, {-6.1f, 2, 0});
  for (Enemy* e : {leg1, other}) e->hp = e->defaultHp = 1e6f;
  int rounds = 0, stunnedRounds = 0;
  for (; rounds < 12; ++rounds) {
    // Cleared before each merge so that the count below belongs to this round alone.
    b.sounds.clear();
    b.Merge(n);
    if (leg1->bStunned) {
      ++stunnedRounds;
      EXPECT_EQ(b.sounds.size(), 2u) << "one sound per enemy";
    } else {
      EXPECT_TRUE(b.sounds.empty()) << "the chosen leg held nobody";
    }
    EXPECT_EQ(leg1->bStunned, other->bStunned);
    // The wait lets a stun run out before the next merge. One still active would make a round that
    // chose another leg look like a hit.
    b.Seconds(2.1f);
  }
  EXPECT_GT(stunnedRounds, 0);
  EXPECT_LT(stunnedRounds, rounds);
}

TEST(FortuneTeller, HitsItsFirstEnemyTwiceAndStunsTheBlast) {
  SkillBattle b;
  Hero* f = b.Place(true, 0, 0, b.Def("FortuneTeller", 1, 100, 100));
  Enemy* first = b.Spawn(true, {-6.1f, 0, 0});
  Enemy* near = b.Spawn(true, {-6.1f, 1.5f, 0});
  Enemy* far = b.Spawn(true, {-6.1f, 4, 0});
  b.Step();
  const int dmg = f->dmg;
  b.Merge(f);
  // Read after the merge, because the skill strikes with the damage the hero has just grown to.
  const int hit = static_cast<int>(f->dmg * 1.0f);  // 100 % of the grown damage
  EXPECT_GT(f->dmg, dmg);
  // The first enemy takes the direct hit and the blast. The one 1.5 away takes the blast alone,
  // and the one 4 away is out of reach.
  EXPECT_EQ(first->hp, 100 - 2 * hit);
  EXPECT_EQ(near->hp, 100 - hit);
  EXPECT_EQ(far->hp, 100);
  EXPECT_TRUE(first->bStunned);
  EXPECT_TRUE(near->bStunned);
  EXPECT_FALSE(far->bStunned);
}

TEST(Tactician, TakesAShareOfRemainingHealthAndMoreFromTheStunned) {
  SkillBattle b;
  Hero* t = b.Place(true, 0, 0, b.Def("Tactician", 1, 10));
  Enemy* plain = b.Spawn(true, {-6.1f, 0, 0});
  Enemy* stunned = b.Spawn(true, {-6.1f, 2, 0});
  stunned->bStunned = true;
  b.Merge(t);
  EXPECT_EQ(plain->hp, 90);
  // Ten percent of 100 is 10, and a stunned enemy loses half as much again, 15. Both labels below
  // still show the plain figure, "10!".
  EXPECT_EQ(stunned->hp, 85);
  int labels = 0;
  for (auto& c : b.Board(true)->FXPool->children())
    if (c->name == "SkillTargetFX(Clone)") {
      ++labels;
      EXPECT_EQ(FindText(c.get())->text, "10!");
    }
  EXPECT_EQ(labels, 2);
}

TEST(Assassin, MarksOnlyCommonEnemiesBelowTheTopTier) {
  for (int level : {10, 11}) {
    SkillBattle b;
    Hero* a = b.Place(true, 0, 0, b.Def("Assassin", level, -1, 100));
    // A Ref turns false once its object is gone, so the checks after the wait can ask about
    // enemies that may have been removed.
    Ref<Enemy> special(b.Spawn(true, {-6.1f, 0, 0}, EnemyType::special));
    Ref<Enemy> boss(b.Spawn(true, {-6.1f, 2, 0}, EnemyType::boss));
    // With this much health, ordinary damage cannot finish an enemy during the wait, so a missing
    // enemy means the skill killed it.
    for (Enemy* e : b.Enemies(true)) e->hp = e->defaultHp = 1e6f;
    b.Merge(a);
    b.Seconds(0.6f);
    EXPECT_EQ(!special, level == 11) << "level " << level;
    EXPECT_TRUE(boss);
  }
}

TEST(Assassin, AZeroChanceMarksButNeverKills) {
  SkillBattle b;
  Hero* a = b.Place(true, 0, 0, b.Def("Assassin", 1, -1, 0));
  Ref<Enemy> e(b.Spawn(true, {-6.1f, 0, 0}));
  e->hp = e->defaultHp = 1e6f;
  b.Merge(a);
  // The mark appears although the chance is 0. The kill is a separate, later step, which is why
  // the test waits a full second before checking.
  EXPECT_EQ(SkillBattle::CountChildren(e->gameObject(), "SkillTargetFX"), 1);
  b.Seconds(1);
  EXPECT_TRUE(e);
}

}  // namespace
}  // namespace qv
