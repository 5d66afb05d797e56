// Heroes that change the boards' numbers and blocks or reach across to the other side.
#include "battle/BoardController.h"
#include "heroes/skills/BoardHeroes.h"
#include "heroes/skills/EnemyControlHeroes.h"
#include "tests/skills/SkillTestSupport.h"

namespace qv {
namespace {

using testing::SkillBattle;

TEST(Statesman, BecomesARandomLegendAtItsOwnLevel) {
  SkillBattle b;
  // Fixes the otherwise random choice, so the test can name the legend it expects.
  SkillHooks::Get().pickLegend = [] { return LegendPosition(1); };
  Hero* s = b.Place(true, 0, 0, b.Def("Statesman", 5, 32), 16);
  // The Ref turns empty when the hero's object is destroyed, which shows that the Statesman was
  // replaced and not changed in place.
  Ref<Hero> statesman(s);
  b.Board(true)->useSkill = false;  // its change does not wait for skills
  // The merge takes the block from 16 to 32, the number given as its skill value, and that
  // triggers the change.
  b.Merge(s);
  b.Step();
  EXPECT_FALSE(statesman);
  auto* legend = dynamic_cast<Hero*>(b.Board(true)->BlockAt(0, 0)->Hero.get());
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(legend->heroData->index, LegendPosition(1));
  EXPECT_EQ(legend->heroData->heroRarity, HeroRarity::legendary);
  EXPECT_EQ(legend->heroData->level, 5);
  EXPECT_EQ(b.catalogue->Get(LegendPosition(1))->level, 1) << "the catalogue record is left alone";
  EXPECT_EQ(legend->dmg, 14 + 5 - 1);
}

// Two Statesmen on different boards turn into different legends at levels 5 and 9. Each must own
// its definition: if the later change wrote into a shared one, the first legend would take over
// the wrong index, level and damage.
TEST(Statesman, EachLegendKeepsItsOwnDefinition) {
  SkillBattle b;
  int group = 1;
  // The lambda holds group by reference, so setting it to 4 later changes what the second
  // Statesman becomes.
  SkillHooks::Get().pickLegend = [&group] { return LegendPosition(group); };
  b.Merge(b.Place(true, 0, 0, b.Def("Statesman", 5, 16), 8));
  b.Step();
  auto* first = dynamic_cast<Hero*>(b.Board(true)->BlockAt(0, 0)->Hero.get());
  ASSERT_NE(first, nullptr);
  group = 4;
  b.Merge(b.Place(false, 0, 0, b.Def("Statesman", 9, 16), 8));  // the same template, the other board
  b.Step();
  EXPECT_EQ(first->heroData->index, LegendPosition(1));
  EXPECT_EQ(first->heroData->level, 5);
  const int dmg = first->dmg;
  // Setting the number makes the hero work out its damage again. A definition overwritten by the
  // second legend would show here even if the stored damage had still looked right.
  first->numBlock->SetNumber(2);  // damage from its own definition, not the later legend's
  EXPECT_EQ(first->dmg, dmg);
  auto* second = dynamic_cast<Hero*>(b.Board(false)->BlockAt(0, 0)->Hero.get());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->heroData->index, LegendPosition(4));
  EXPECT_EQ(second->heroData->level, 9);
}

// The merge reaches only 32, below the 64 required, so the same hero object must still stand on
// the block.
TEST(Statesman, BelowItsNumberItOnlyGrows) {
  SkillBattle b;
  Hero* s = b.Place(true, 0, 0, b.Def("Statesman", 5, 64), 16);
  b.Merge(s);
  b.Step();
  EXPECT_EQ(b.Board(true)->BlockAt(0, 0)->Hero.get(), s);
}

// Level 10 locks one line and level 11 both. The lock lasts the skill value in seconds: still on
// after 1.4, gone after 1.6.
TEST(Controller, LocksOneOrBothLinesByLevelForItsSeconds) {
  for (int level : {10, 11}) {
    SkillBattle b;
    Hero* c = b.Place(true, 0, 0, b.Def("Controller", level, 1.5f));
    b.Merge(c);
    auto* control = b.op.controller;
    EXPECT_EQ(control->boardControlled, level == 11 ? 2 : 1);
    EXPECT_EQ(
        SkillBattle::CountChildren(b.op.managerObject, level == 11 ? "SkillTargetFX_VH" : "SkillTargetFX_H"),
        1);
    b.Seconds(1.4f);
    EXPECT_NE(control->boardControlled, 0);
    b.Seconds(0.2f);
    EXPECT_EQ(control->boardControlled, 0);
  }
}

// The limit of 4 is inclusive. The hero on 8 is passed over, the one on 4 is the first that fits,
// and the one on 2 survives although it fits too, since only one is shot. The hit lands between
// 0.4 and 0.6 seconds after the merge.
TEST(Sniper, ShootsTheFirstOpposingHeroWithinItsLimit) {
  SkillBattle b;
  Hero* sniper = b.Place(true, 0, 0, b.Def("Sniper", 1, 4));
  Ref<Hero> on8(b.Place(false, 0, 0, b.Def("Vanilla"), 8));
  Ref<Hero> on4(b.Place(false, 1, 0, b.Def("Vanilla"), 4));
  Ref<Hero> on2(b.Place(false, 2, 0, b.Def("Vanilla"), 2));
  b.Merge(sniper);
  b.Seconds(0.4f);
  EXPECT_TRUE(on4);
  b.Seconds(0.2f);
  EXPECT_FALSE(on4);
  EXPECT_TRUE(on8);
  EXPECT_TRUE(on2);
}

// The only opposing hero is above the limit, so the skill finds nobody and must leave its target
// empty.
TEST(Sniper, BoardOfHighBlocksIsSafe) {
  SkillBattle b;
  Hero* sniper = b.Place(true, 0, 0, b.Def("Sniper", 1, 4));
  Ref<Hero> on8(b.Place(false, 0, 0, b.Def("Vanilla"), 8));
  b.Merge(sniper);
  b.Seconds(1);
  EXPECT_TRUE(on8);
  EXPECT_EQ(dynamic_cast<Sniper*>(sniper)->SkillTarget.get(), nullptr);
}

TEST(Conqueror, SendsWeakOrStrongEnemyAndTheWaveWaitsForIt) {
  struct Case {
    int from;  // block number before the merge
    EnemyType sent;
  };
  for (const Case& c : {Case{8, EnemyType::common}, Case{16, EnemyType::boss}}) {
    SkillBattle b;
    EnemySpawner* theirs = b.opLane.spawner;
    theirs->wave = 1;
    theirs->spawnInfo = {3};
    Hero* q = b.Place(true, 0, 0, b.Def("Conqueror", 1, 32), c.from);
    b.Merge(q);  // into 16 (weak: 32 > 16) or 32 (strong)
    auto enemies = b.Enemies(false);
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]->type, c.sent);
    EXPECT_EQ(enemies[0]->Wave(), 1);
    // The sent enemy is added to the count of the wave in progress, 3 + 1 = 4, which is how that
    // wave comes to wait for it.
    EXPECT_EQ(theirs->spawnInfo[0], 4);
    EXPECT_TRUE(b.Enemies(true).empty());
  }
}

TEST(Architect, TopLevelBuildsTwiceButAFullBoardTakesOnlyOne) {
  SkillBattle b;
  // Rows are written from the top down, so the last one is y = 0 and the only free cell is (3, 0).
  // The first build fills it and the second finds no room, yet the skill is still heard twice.
  b.Board(true, "2 2 2 2/2 2 2 2/2 2 2 2/2 2 2 .");
  b.Board(true)->BlockAt(0, 0)->SetNumberQuiet(4);
  Hero* a = b.Place(true, 0, 0, b.Def("Architect", 11, -1, 100), 4);
  b.Merge(a);
  EXPECT_TRUE(b.Board(true)->CheckBlocksAllAssign());
  EXPECT_EQ(std::count(b.sounds.begin(), b.sounds.end(), "Skill-Architect"), 2);
}

TEST(Diplomat, SwapsAnOpposing4ForAnOwn2OrDoesNothingAtAll) {
  for (bool opponentHas4 : {true, false}) {
    SkillBattle b;
    b.Board(true, ". . . ./. . . ./. . . ./. 2 . .");
    b.Board(false, opponentHas4 ? ". . . ./. . . ./. . . ./2 4 . ." : ". . . ./. . . ./. . . ./2 8 . .");
    Hero* d = b.Place(true, 0, 0, b.Def("Diplomat", 1, -1, 100), 2);
    // The merge makes the Diplomat's own block a 4. The 2 beside it then changes places with the
    // opponent's 4, giving 4 4 against 2 2. With no 4 on the other side there must be no change,
    // sound or effect.
    b.Merge(d);
    if (opponentHas4) {
      EXPECT_EQ(b.Numbers(true), ". . . ./. . . ./. . . ./4 4 . .");
      EXPECT_EQ(b.Numbers(false), ". . . ./. . . ./. . . ./2 2 . .");
      EXPECT_FALSE(b.sounds.empty());
    } else {
      EXPECT_EQ(b.Numbers(false), ". . . ./. . . ./. . . ./2 8 . .");
      EXPECT_TRUE(b.sounds.empty());
      EXPECT_EQ(SkillBattle::CountChildren(d->gameObject(), "SkillFX"), 0);
    }
  }
}

TEST(Pioneer, JumpsToTheHighestOtherNumberAndItsHeroDies) {
  SkillBattle b;
  Hero* top = b.Place(true, 3, 3, b.Def("Vanilla"), 64);
  Hero* p = b.Place(true, 0, 0, b.Def("Pioneer", 1, 0, 100), 4);
  b.Merge(p);  // 8 < 64
  EXPECT_EQ(b.Board(true)->BlockAt(0, 0)->BlockNumber(), 64);
  // Read straight after the merge, without a step between, because the raw pointer is good only
  // while the removal is pending.
  EXPECT_TRUE(top->bDead);  // its removal is still pending
}

// With no other block to copy, the merge just doubles 4 to 8 and the skill stays silent.
TEST(Pioneer, AloneOnItsBoardNothingHappens) {
  SkillBattle b;
  Hero* p = b.Place(true, 0, 0, b.Def("Pioneer", 1, 1, 100), 4);
  b.Merge(p);
  EXPECT_EQ(b.Board(true)->BlockAt(0, 0)->BlockNumber(), 8);
  EXPECT_TRUE(b.sounds.empty());
}

// The merge brings its own block to 32 first, then every block on the board doubles, its own
// included: 32 to 64, 1024 to 2048 and 4 to 8. The hero itself stays for about a second, so it is
// checked at 0.9 and 1.1 seconds.
TEST(Revolutionary, RaisesEveryBlockAndLeavesASecondLater) {
  SkillBattle b;
  b.Board(true, ". . . ./. . . ./. . . ./. 1024 4 .");
  Hero* r = b.Place(true, 0, 0, b.Def("Revolutionary", 1, 32), 16);
  Ref<Hero> rev(r);
  b.Merge(r);
  EXPECT_EQ(b.Numbers(true), ". . . ./. . . ./. . . ./64 2048 8 .");
  EXPECT_EQ(b.endGames, (std::vector<bool>{true})) << "a block of 2048 ends the battle";
  b.Seconds(0.9f);
  EXPECT_TRUE(rev);
  b.Seconds(0.2f);
  EXPECT_FALSE(rev);
}

// Three heroes stand on a 2 but the limit is 2, so the first two become 4 and the third keeps its
// number. The Spokesman's own 8 comes from the merge alone.
TEST(Spokesman, RaisesAtMostItsLimitOfHeroBlocksOf2) {
  SkillBattle b;
  Hero* s = b.Place(true, 0, 0, b.Def("Spokesman", 1, 2, 100), 4);
  for (int x = 1; x < 4; ++x) b.Place(true, x, 0, b.Def("Vanilla"), 2);
  b.Board(true)->PlaceBlock(0, 1, 2);  // no hero: never raised
  b.Merge(s);
  EXPECT_EQ(b.Numbers(true), ". . . ./. . . ./2 . . ./8 4 4 2");
}

// A skill value of 2 holds the opposing hero's attackRatio at 0 for two seconds, then it returns
// to 1; the checks at 1.9 and 2.1 seconds bracket the end.
TEST(Spy, StopsTheOpposingPlainHeroesForItsSeconds) {
  SkillBattle b;
  Hero* spy = b.Place(true, 0, 0, b.Def("Spy", 1, 2));
  Hero* plain = b.Place(false, 0, 0, b.Def("Vanilla"));
  b.Merge(spy);
  EXPECT_EQ(plain->attackRatio, 0.0f);
  b.Seconds(1.9f);

  EXPECT_EQ(plain->attackRatio, 0.0f);
  b.Seconds(0.2f);
  EXPECT_EQ(plain->attackRatio, 1.0f);
}

TEST(BoardSkills, SilenceStopsEveryBoardAndEnemySkillButTheHeroStillGrows) {
  for (const char* cls : {"Architect", "Diplomat", "Pioneer", "Revolutionary", "Spokesman", "Controller", "Spy",
                          "Sniper", "Conqueror", "Assassin", "Captain", "Doctor", "Solicitor", "Navigator",
                          "FortuneTeller", "Tactician"}) {
    SkillBattle b;
    // The boards give the skills something to act on: a 64 above the merged 16 for Pioneer, an own
    // hero on 2 for Spokesman and an opposing hero on 4 for Sniper. Without such targets an
    // unchanged board would prove little.
    b.Board(true, ". . . ./. . . ./. . . ./. . 64 .");
    Hero* h = b.Place(true, 0, 0, b.Def(cls, 11, 4, 100), 8);
    Ref<Hero> ownOn2(b.Place(true, 1, 0, b.Def("Vanilla"), 2));
    Ref<Hero> theirsOn4(b.Place(false, 0, 0, b.Def("Vanilla"), 4));
    std::vector<Ref<Enemy>> enemies{Ref<Enemy>(b.Spawn(true, {-6.1f, 0, 0})),
                                    Ref<Enemy>(b.Spawn(true, {-6.1f, 1, 0}))};
    h->atkSpeed = ownOn2->atkSpeed = 0;  // only a skill may touch the enemies
    b.Board(true)->useSkill = false;
    const int dmg = h->dmg;
    b.Merge(h);
    // Long enough for the delayed skills to have shown themselves, such as the Sniper's shot at
    // about half a second and the Revolutionary's leaving at about one.
    b.Seconds(1.2f);
    // The merge from 8 to 16 still multiplies the damage by 1.5, cut to a whole number, because
    // growth belongs to the merge and not to the skill.
    EXPECT_EQ(h->dmg, static_cast<int>(dmg * 1.5f)) << cls;
    EXPECT_FALSE(h->bDead) << cls;
    EXPECT_EQ(b.Numbers(true), ". . . ./. . . ./. . . ./16 2 64 .") << cls;
    EXPECT_EQ(b.Numbers(false), ". . . ./. . . ./. . . ./4 . . .") << cls;
    EXPECT_TRUE(ownOn2) << cls;
    EXPECT_TRUE(theirsOn4 && theirsOn4->attackRatio == 1.0f) << cls << ": alive and firing";
    EXPECT_EQ(b.op.controller->boardControlled, 0) << cls;
    EXPECT_TRUE(b.Enemies(false).empty()) << cls;
    for (const Ref<Enemy>& e : enemies) {
      EXPECT_TRUE(e && e->hp == 100 && !e->bStunned && !e->bWounded && !e->bSlowed) << cls;
    }
    EXPECT_TRUE(b.sounds.empty()) << cls;
  }
}

// The same skill seen from the other side: the opponent's Sniper with a limit of 2 removes the
// player's hero on a 2 within 0.6 seconds, but without a sound.
TEST(BoardSkills, OpponentsHeroesReachThePlayersSide) {
  SkillBattle b;
  Hero* sniper = b.Place(false, 0, 0, b.Def("Sniper", 1, 2));
  Ref<Hero> mine(b.Place(true, 0, 0, b.Def("Vanilla"), 2));
  b.Merge(sniper);
  b.Seconds(0.6f);
  EXPECT_FALSE(mine);
  EXPECT_TRUE(b.sounds.empty()) << "the opponent's heroes act silently";
}

}  // namespace
}  // namespace qv
