// Energy, attack-speed, base and turret heroes.
#include "heroes/skills/AttackCycleHeroes.h"
#include "heroes/skills/SupportHeroes.h"
#include "tests/skills/SkillTestSupport.h"

namespace qv {
namespace {

using testing::SkillBattle;

TEST(Alchemist, EnergyEveryCooldownAndTheCooldownPausesUnderSilence) {
  SkillBattle b;
  b.Place(true, 0, 0, b.Def("Alchemist", 1, 10));
  HeroesManager* board = b.Board(true);
  const int start = board->nEnergy;
  // The cooldown is ten seconds. Nothing may arrive at 9.9, and the extra 0.2 carries the clock
  // past it for one energy.
  b.Seconds(9.9f);
  EXPECT_EQ(board->nEnergy, start);
  b.Seconds(0.2f);
  EXPECT_EQ(board->nEnergy, start + 1);
  board->useSkill = false;
  b.Seconds(5);
  board->useSkill = true;
  // Had the silent five seconds counted, 5 + 9.8 would have passed the cooldown already. The 0.3
  // that follows brings the audible time beyond ten seconds.
  b.Seconds(9.8f);
  EXPECT_EQ(board->nEnergy, start + 1) << "five silent seconds do not count";
  b.Seconds(0.3f);
  EXPECT_EQ(board->nEnergy, start + 2);
}

TEST(Engineer, BuildsOnTheFirstHeroLessBlockBelowHalfItsNumber) {
  SkillBattle b;
  // Rows are written from the top, so the last one, with 8, 4 and 2, is y = 0.
  b.Board(true, ". . . ./. . . ./. . . ./8 4 2 .");
  Engineer* eng = dynamic_cast<Engineer*>(b.Place(true, 3, 3, b.Def("Engineer", 5, 0.5f), 16));
  ASSERT_NE(eng, nullptr);
  b.Seconds(0.6f);
  EXPECT_EQ(b.Board(true)->BlockAt(0, 0)->Hero.get(), nullptr) << "8 is not below half of 16";
  // Half of 16 is 8, and the limit is strict: the 8 is passed over and the 4 is the first block to
  // qualify.
  auto* turret = dynamic_cast<Turret*>(b.Board(true)->BlockAt(1, 0)->Hero.get());
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(turret->heroData->level, 5);
  EXPECT_EQ(turret->heroData->index, kTurretIndex);
  EXPECT_EQ(turret->dmg, static_cast<int>(1.5f * turret->heroData->atkDamage)) << "damage of a block of 4";
  // Another half second, matching the skill value of 0.5, allows the next build. The 4 is taken by
  // now, so the turret goes to the 2.
  b.Seconds(0.5f);
  EXPECT_NE(dynamic_cast<Turret*>(b.Board(true)->BlockAt(2, 0)->Hero.get()), nullptr);
}

TEST(Engineer, EveryTurretKeepsItsBuildersLevel) {
  SkillBattle b;
  b.Board(true, ". . . ./. . . ./. . . ./. 2 . .");
  b.Board(false, ". . . ./. . . ./. . . ./. 2 2 .");
  b.Place(true, 0, 0, b.Def("Engineer", 3, 0.5f), 16);
  b.Seconds(0.6f);  // the player's turret first
  // The second Engineer comes later and at another level on purpose. If turrets shared one record
  // through their template, his 9 would overwrite the 3 of the turret already standing.
  b.Place(false, 0, 0, b.Def("Engineer", 9, 0.5f), 16);
  b.Seconds(1.2f);  // then two turrets of the opponent's Engineer (the same template)
  auto* mine = dynamic_cast<Turret*>(b.Board(true)->BlockAt(1, 0)->Hero.get());
  auto* theirs = dynamic_cast<Turret*>(b.Board(false)->BlockAt(2, 0)->Hero.get());
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_EQ(mine->heroData->level, 3);
  EXPECT_EQ(theirs->heroData->level, 9);
  const int dmg = mine->dmg;
  // SetNumber makes the turret work out its damage again. A record changed by the other Engineer
  // would show up here, even if the first figure had been right.
  mine->numBlock->SetNumber(2);
  EXPECT_EQ(mine->dmg, dmg) << "damage from its own level-3 record";
}

TEST(Engineer, OnABlockOfFourItNeedsABlockOfOneAndBuildsNothing) {
  SkillBattle b;
  b.Board(true, ". . . ./. . . ./. . . ./2 2 . .");
  b.Place(true, 3, 3, b.Def("Engineer", 1, 0.5f), 4);
  // Three seconds is six times the skill value, so the empty blocks are not just a matter of
  // checking too early. Half of 4 is 2, and neither 2 is below that.
  b.Seconds(3);
  EXPECT_EQ(b.Board(true)->BlockAt(0, 0)->Hero.get(), nullptr);
  EXPECT_EQ(b.Board(true)->BlockAt(1, 0)->Hero.get(), nullptr);
}

TEST(Gambler, LostGambleCostsByLevelAndAWinDoubles) {
  struct Case {
    int level;
    float chance;
    int expected;  // from 9 energy
  };
  // The cases try both ends of each tier. From 9 energy a loss leaves 0 at levels 1 and 2, 1 at
  // levels 3 to 6, 4 at levels 7 to 10, and the full 9 at level 11.
  for (const Case& c : {Case{1, 0, 0}, Case{2, 0, 0}, Case{3, 0, 1}, Case{6, 0, 1}, Case{7, 0, 4},
                        Case{10, 0, 4}, Case{11, 0, 9}, Case{1, 100, 18}}) {
    SkillBattle b;
    Hero* g = b.Place(true, 0, 0, b.Def("Gambler", c.level, -1, c.chance));
    b.Board(true)->nEnergy = 9;
    b.Merge(g);
    EXPECT_EQ(b.Board(true)->nEnergy, c.expected) << "level " << c.level << " chance " << c.chance;
  }
}

TEST(Trainer, BuffsTheHeroOnTheHighestOtherBlockOnly) {
  SkillBattle b;
  Hero* t = b.Place(true, 0, 0, b.Def("Trainer", 1, 10), 2);
  b.Merge(t);
  EXPECT_TRUE(b.sounds.empty()) << "alone it does nothing";
  Hero* low = b.Place(true, 1, 0, b.Def("Vanilla"), 4);
  Hero* high = b.Place(true, 2, 0, b.Def("Vanilla"), 8);
  Hero* tie = b.Place(true, 3, 0, b.Def("Vanilla"), 8);
  // The Trainer's own block reaches 8 with this merge, level with the highest, but he does not
  // count himself.
  b.Merge(t);
  // The skill value of 10 adds 0.1 to the speed as a flat amount; ten percent of 0.5 would give
  // 0.55.
  EXPECT_FLOAT_EQ(high->atkSpeed, 0.6f);
  EXPECT_FLOAT_EQ(low->atkSpeed, 0.5f);
  EXPECT_FLOAT_EQ(tie->atkSpeed, 0.5f) << "an equal later block does not replace the first";
}

TEST(Tyrant, TierDecidesTheHighestBlockItSacrifices) {
  for (int level : {7, 11}) {
    SkillBattle b;
    Hero* tyrant = b.Place(true, 0, 0, b.Def("Tyrant", level, 10), 16);
    Hero* on2 = b.Place(true, 1, 0, b.Def("Vanilla"), 2);
    Hero* on4 = b.Place(true, 2, 0, b.Def("Vanilla"), 4);
    Hero* on8 = b.Place(true, 3, 0, b.Def("Vanilla"), 8);
    Hero* on16 = b.Place(true, 0, 1, b.Def("Vanilla"), 16);
    b.Merge(tyrant);
    const bool top = level == 11;
    EXPECT_TRUE(on2->bDead);
    EXPECT_TRUE(on4->bDead);
    // The block of 8 falls at level 11 only, while the 16 is spared at both levels.
    EXPECT_EQ(on8->bDead, top);
    EXPECT_FALSE(on16->bDead);
    // Each sacrifice is worth 0.1 here: two heroes give 0.2 and three give 0.3.
    EXPECT_FLOAT_EQ(tyrant->atkSpeed, 0.5f + (top ? 0.3f : 0.2f));
  }
}

TEST(Savior, OverflowHitsTheOpponentOnlyAtTheTopTier) {
  for (int level : {10, 11}) {
    SkillBattle b;
    Hero* s = b.Place(true, 0, 0, b.Def("Savior", level, 3), 8);
    HealthSystem* mine = b.Base(true);
    HealthSystem* theirs = b.Base(false);
    mine->baseHP = mine->baseHPMax - 5;
    b.Merge(s);  // 16: heal 3 x 4 = 12
    EXPECT_EQ(mine->baseHP, mine->baseHPMax);
    // The base lacks 5, so 7 of the 12 healed are left over. Level 11 turns them into damage to
    // the other base, and level 10 lets them go.
    EXPECT_EQ(theirs->baseHP, theirs->baseHPMax - (level == 11 ? 7 : 0)) << "level " << level;
  }
}

TEST(Chef, HealsByEnergyTimesTheWholeSkillValue) {
  SkillBattle b;
  Hero* chef = b.Place(true, 0, 0, b.Def("Chef", 1, 3.5f));
  b.Board(true)->nEnergy = 6;
  b.Base(true)->baseHP = 100;
  b.Merge(chef);
  // The skill value of 3.5 is cut to 3 before multiplying: 6 x 3 = 18. Multiplying first would
  // give 21.
  EXPECT_EQ(b.Base(true)->baseHP, 118);
}

TEST(Knight, ChargesStopEnemiesHalveTheBlockAndTheLastBreaksTheShield) {
  SkillBattle b;
  Knight* k = dynamic_cast<Knight*>(b.Place(true, 0, 0, b.Def("Knight", 1, 8), 4));
  ASSERT_NE(k, nullptr);
  b.Board(true)->useSkill = false;  // the shield answers to the number alone
  b.Merge(k);                       // 8
  b.Merge(k);                       // 16
  KnightSkillTargetFX* shield = k->ActivatedSkillFX.get();
  ASSERT_NE(shield, nullptr);
  // Each merge that reaches the skill value of 8 adds a charge, so the merges to 8 and to 16 make
  // two.
  EXPECT_EQ(shield->shieldCnt, 2);
  const int baseHP = b.Base(true)->baseHP;

  Ref<Enemy> first(b.Spawn(true, {6.1f, -4.5f, 0}));
  b.Step(2);
  // The enemy may be dead but still present, or already removed. The Ref is tested first so that
  // bDead is not read from a vanished object.
  EXPECT_TRUE(!first || first->bDead);
  EXPECT_EQ(k->numBlock->BlockNumber(), 8);
  EXPECT_EQ(shield->shieldCnt, 1);

  Ref<Enemy> second(b.Spawn(true, {6.1f, -4.5f, 0}));
  b.Step(2);
  EXPECT_TRUE(!second || second->bDead);
  // The two stops halve the block from 16 to 8 and then to 4, each using up one charge.
  EXPECT_EQ(k->numBlock->BlockNumber(), 4);
  EXPECT_FALSE(k->ActivatedSkillFX) << "spent shield is gone";
  // Neither enemy got through to the base.
  EXPECT_EQ(b.Base(true)->baseHP, baseHP);
}

TEST(Knight, HalvingStopsAtTwoAndDeathBreaksTheShield) {
  SkillBattle b;
  Knight* k = dynamic_cast<Knight*>(b.Place(true, 0, 0, b.Def("Knight", 1, 2), 1));
  b.Merge(k);  // 2: one charge
  b.Merge(k);  // 4: two
  b.Merge(k);  // 8: three
  ASSERT_EQ(k->ActivatedSkillFX->shieldCnt, 3);
  // Lowers the number alone. The three charges stay, so the next stop meets a block already at the
  // floor of 2.
  k->numBlock->SetNumberQuiet(2);
  b.Spawn(true, {6.1f, -4.5f, 0});
  b.Step(2);
  EXPECT_EQ(k->numBlock->BlockNumber(), 2);
  // A separate Ref keeps watching the shield after the Knight that owns it has died.
  Ref<KnightSkillTargetFX> shield = k->ActivatedSkillFX;
  k->Death();
  b.Step();
  EXPECT_FALSE(shield);
}

TEST(Knight, AbsorbedByAMergeItsShieldGoesAndTheCopyRaisesItsOwn) {
  SkillBattle b;
  b.Board(true)->PlaceBlock(0, 0, 8);  // no hero: the merge copies the Knight onto it
  Knight* k = dynamic_cast<Knight*>(b.Place(true, 1, 0, b.Def("Knight", 1, 8), 4));
  ASSERT_NE(k, nullptr);
  b.Merge(k);  // 8: one charge
  // Setting the number back lets a second merge earn another charge while the block still ends at
  // 8, equal to its neighbour, so that the two can merge.
  k->numBlock->SetNumberQuiet(4);
  b.Merge(k);  // 8 again: two charges
  Ref<KnightSkillTargetFX> old = k->ActivatedSkillFX;
  ASSERT_EQ(old->shieldCnt, 2);
  b.Board(true)->nEnergy = 5;
  b.Board(true)->ToLeft();
  // Thirty steps are 0.6 seconds, time for the move and the merge to finish.
  b.Step(30);
  EXPECT_FALSE(old) << "the absorbed Knight took its shield with it";
  auto* copy = dynamic_cast<Knight*>(b.Board(true)->BlockAt(0, 0)->Hero.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(copy->ActivatedSkillFX);
  // The copy starts with the one charge its own merge earned and does not inherit the two of the
  // absorbed Knight.
  EXPECT_EQ(copy->ActivatedSkillFX->shieldCnt, 1);
  EXPECT_EQ(copy->ActivatedSkillFX->KnightActivator.get(), copy);
}

TEST(Musician, SpeedsUpEveryOtherHero) {
  SkillBattle b;
  Hero* m = b.Place(true, 0, 0, b.Def("Musician", 1, 10));
  Hero* other = b.Place(true, 1, 0, b.Def("Vanilla"));
  b.Merge(m);
  EXPECT_FLOAT_EQ(other->atkSpeed, 0.6f);
  // The Musician leaves his own speed alone.
  EXPECT_FLOAT_EQ(m->atkSpeed, 0.5f);
}

TEST(MergeSkills, SilenceKeepsThemQuietButTheHeroStillGrows) {
  for (const char* cls :
       {"Chef", "Gambler", "Runner", "Musician", "Soldier", "Trainer", "Tyrant", "Savior"}) {
    SkillBattle b;
    // A chance of 100 rules out a failed roll, so silence is what keeps the skill from acting.
    Hero* h = b.Place(true, 0, 0, b.Def(cls, 11, 50, 100), 8);
    // Gives the skills that need another hero, such as the Trainer's or the Tyrant's, someone to
    // act on.
    b.Place(true, 1, 0, b.Def("Vanilla"), 2);
    b.Board(true)->useSkill = false;
    // Far below the maximum of 2000, so that a heal would be visible.
    b.Base(true)->baseHP = 100;
    const int energy = b.Board(true)->nEnergy;
    const int dmg = h->dmg;
    b.Merge(h);
    EXPECT_EQ(h->dmg, static_cast<int>(dmg * 1.5f)) << cls;
    EXPECT_EQ(b.Board(true)->nEnergy, energy) << cls;
    EXPECT_EQ(b.Base(true)->baseHP, 100) << cls;
    EXPECT_FLOAT_EQ(h->atkSpeed, 0.5f) << cls;
    EXPECT_TRUE(b.sounds.empty()) << cls;
  }
}

}  // namespace
}  // namespace qv
