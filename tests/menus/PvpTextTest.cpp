// The PvP screens' readings of stored values: LP, league borders, slider, rank changes, deck icons, the
// defence reminder's decks and the boss matchup's hero.
#include <gtest/gtest.h>

#include "menus/pvp/PvpText.h"
#include "platform/services/Localization.h"
#include "platform/services/Log.h"

namespace qv::test {
namespace {

using namespace qv::pvp;

// League points are (rp - 1000) / 2 with the half kept: 1425 gives 212.5, and 999 gives -0.5 yet
// still reads Beginner. 1199 and 1200 sit on either side of a border.
TEST(PvpText, LeaguePointsOfOpponents) {
  Localization::Instance().Select(0);
  const struct {
    int rp;
    const char* lp;
    const char* card;
  } cases[] = {{1425, "212.5", "Bronze (212.5 lp)"}, {1000, "0", "Beginner (0 lp)"},
               {1001, "0.5", "Beginner (0.5 lp)"},   {1199, "99.5", "Beginner (99.5 lp)"},
               {1200, "100", "Iron (100 lp)"},       {2599, "799.5", "Challenger (799.5 lp)"},
               {2600, "800", "Heroes (800 lp)"},     {999, "-0.5", "Beginner (-0.5 lp)"}};
  for (const auto& c : cases) {
    EXPECT_EQ(LpNumber(c.rp), c.lp) << c.rp;
    EXPECT_EQ(OpponentRankText(c.rp), c.card) << c.rp;
  }
  // RankerLP drops the half that LpNumber keeps, while OwnRowPoints takes off the 1000 base
  // without halving.
  EXPECT_EQ(RankerLP(2600), 800);
  EXPECT_EQ(RankerLP(1425), 212);
  EXPECT_EQ(OwnRowPoints(2600), 1600);
  EXPECT_EQ(OwnRowPoints(1000), 0);
}

// A league spans 200 rating points, or 100 LP. Bronze starts at 1400, so 1450 gives 50 / 200 =
// 0.25 and 450 / 2 = 225 LP. Heroes has no league above it, so next stays Heroes and the bar runs
// from 800 to 900.
TEST(PvpText, SliderAtTheLeagueBorders) {
  const struct {
    int rp;
    UserRank current, next;
    float value;
    int lp, from, to;
    bool top;
  } cases[] = {
      {1000, UserRank::Beginner, UserRank::Iron, 0.0f, 0, 0, 100, false},
      {1199, UserRank::Beginner, UserRank::Iron, 0.995f, 99, 0, 100, false},
      {1200, UserRank::Iron, UserRank::Bronze, 0.0f, 100, 100, 200, false},
      {1450, UserRank::Bronze, UserRank::Silver, 0.25f, 225, 200, 300, false},
      {2599, UserRank::Challenger, UserRank::Heroes, 0.995f, 799, 700, 800, false},
      {2600, UserRank::Heroes, UserRank::Heroes, 0.0f, 800, 800, 900, true},
      {2650, UserRank::Heroes, UserRank::Heroes, 0.25f, 825, 800, 900, true},
  };
  for (const auto& c : cases) {
    const auto m = SliderFor(c.rp);
    EXPECT_EQ(m.current, c.current) << c.rp;
    EXPECT_EQ(m.next, c.next) << c.rp;
    EXPECT_NEAR(m.value, c.value, 1e-6) << c.rp;
    EXPECT_EQ(m.currentLP, c.lp) << c.rp;
    EXPECT_EQ(m.currentGradeLP, c.from) << c.rp;
    EXPECT_EQ(m.nextGradeLP, c.to) << c.rp;
    EXPECT_EQ(m.topLeague, c.top) << c.rp;
  }
}

// The change is halved and cut toward zero, so -15 shows -7, where rounding down would show -8.
// The sign follows the change before halving.
TEST(PvpText, DefenderRankChange) {
  const auto lost = RankChangeText(-15);
  EXPECT_EQ(lost.text, "-7 LP");
  EXPECT_EQ(lost.color, (Color{1, 0.2392f, 0.3776f, 1}));
  const auto won = RankChangeText(15);
  EXPECT_EQ(won.text, "+7 LP");
  EXPECT_EQ(won.color, (Color{0.1788f, 0.9245f, 0.1788f, 1}));
  EXPECT_EQ(RankChangeText(0).text, "0");
  EXPECT_EQ(RankChangeText(1).text, "+0 LP") << "half of one point truncates to zero, still a gain";
}

TEST(PvpText, DeckIconsReadEveryGoodItemAndSkipTheRest) {
  Log::SetQuiet(true);
  // Items read heroIndex,level and end with a bar; level 11 shows as M.
  auto icons = DeckIcons("7,11|3,2|x,1|4|5,1,2|9,-1|-9,1|");
  Log::SetQuiet(false);
  // Stops here on a wrong count, because the lines below index both icons.
  ASSERT_EQ(icons.size(), 2u) << "'x,1', '4', '5,1,2', a level below 1 and a negative index are left out";
  EXPECT_EQ(icons[0].heroIndex, 7);
  EXPECT_EQ(icons[0].levelText, "M");
  EXPECT_EQ(icons[1].levelText, "2");
  EXPECT_TRUE(DeckIcons("").empty());
  EXPECT_EQ(DeckIcons("1,1|2,2|trailing text").size(), 2u) << "text after the last bar is no item";
}

// Hero 0 may be at level 1 or 2 in a starting deck, but not at 3.
TEST(PvpText, ReminderOnlyForTheStartingDecks) {
  EXPECT_TRUE(IsStartingDefenseDeck("0,1|1,1|2,1|3,1|4,1|5,1|"));
  EXPECT_TRUE(IsStartingDefenseDeck("0,2|1,1|2,1|3,1|4,1|5,1|"));
  EXPECT_FALSE(IsStartingDefenseDeck("0,3|1,1|2,1|3,1|4,1|5,1|"));
  EXPECT_FALSE(IsStartingDefenseDeck("0,1|1,1|2,1|3,1|4,1|6,1|"));
  EXPECT_FALSE(IsStartingDefenseDeck(""));
}

// The results fit n / 5 - 1 wrapped over six values: 35 gives 6, which wraps to 0, and 0 gives -1,
// which must wrap to 5.
TEST(PvpText, BossMatchupHero) {
  EXPECT_EQ(HeroMatchIndex(5), 0);
  EXPECT_EQ(HeroMatchIndex(10), 1);
  EXPECT_EQ(HeroMatchIndex(30), 5);
  EXPECT_EQ(HeroMatchIndex(35), 0);
  EXPECT_EQ(HeroMatchIndex(0), 5) << "never negative";
}

}  // namespace
}  // namespace qv::test
