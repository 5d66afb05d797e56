/*
 * Checks the text formats that hold a player's lists: items closed by a bar with comma-separated
 * fields, and single-item strings that have no bar. The cases climb from one integer field,
 * through splitting, to whole decks and the rule for a deck that may be played, so an early
 * failure often explains a later one. The deck list reports a problem per item and keeps each
 * item's place, while the single-item parsers and the playable check accept or refuse their text
 * as a whole.
 */
#include <gtest/gtest.h>

#include "data/ListFormats.h"

namespace qv {
namespace {

TEST(ListFormats, IntegerFieldsAreStrictButAcceptSpaces) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  } cases[] = {
      {"12", true, 12}, {" 50 ", true, 50}, {"-1", true, -1},         {"0", true, 0},
      {"", false, 0},   {"  ", false, 0},   {"1 2", false, 0},        {"12a", false, 0},
      {"+3", false, 0}, {"1.5", false, 0},  {"2147483648", false, 0}, {"-2147483648", true, INT32_MIN},
  };
  for (const Case& c : cases) {
    // 777 is a value no case expects, so an output that is zeroed or half written on refusal shows
    // up in the else branch.
    std::int32_t v = 777;
    EXPECT_EQ(ParseInt32(c.text, v), c.ok) << '"' << c.text << '"';
    if (c.ok)
      EXPECT_EQ(v, c.value) << c.text;
    else
      EXPECT_EQ(v, 777) << "a refused field must leave the output alone: " << c.text;
  }
}

TEST(ListFormats, ListsTakeEveryPieceButTheLast) {
  EXPECT_TRUE(SplitListItems("").empty());
  EXPECT_TRUE(SplitListItems("7,3").empty()) << "an item without its closing bar is not an item";
  EXPECT_EQ(SplitListItems("7,3|").size(), 1u);
  // The text after the last bar is dropped: 7,3 and 1,1 count, tail does not.
  EXPECT_EQ(SplitListItems("7,3|1,1|tail").size(), 2u);
  // Empty pieces count as items, so positions stay in step with the text.
  EXPECT_EQ(SplitListItems("||").size(), 2u);
}

TEST(ListFormats, DeckItemsReportTheirOwnProblems) {
  // Bad items keep their place, so the spaced fourth piece is still items[3]; the last one fails
  // because 8 is one field where two are needed.
  auto items = ParseDeck("7,3|x,1|1,2,3| 4 , 5 |8|");
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].value, (DeckItem{7, 3}));
  EXPECT_FALSE(items[1].value);
  EXPECT_NE(items[1].problem.find("not an integer"), std::string::npos);
  EXPECT_FALSE(items[2].value);
  EXPECT_NE(items[2].problem.find("3 fields"), std::string::npos);
  EXPECT_EQ(items[3].value, (DeckItem{4, 5}));
  EXPECT_FALSE(items[4].value);
}

TEST(ListFormats, PlayableDeckNeedsSixSoundHeroes) {
  struct Case {
    const char* deck;
    const char* problemPart;  // "" = playable
  } cases[] = {
      {"0,1|1,1|2,1|3,1|4,1|47,11|", ""},
      {"0,1|1,1|2,1|3,1|4,1|", "5 heroes"},
      {"0,1|1,1|2,1|3,1|4,1|5,1|6,1|", "7 heroes"},
      {"", "0 heroes"},
      {"0,1|1,1|2,1|3,1|4,1|48,1|", "outside the catalogue"},
      {"0,1|1,1|2,1|3,1|4,1|-1,1|", "outside the catalogue"},
      {"0,1|1,1|2,1|3,1|4,1|5,0|", "level 0"},
      {"0,1|1,1|2,1|3,1|4,1|5,12|", "level 12"},
      {"0,1|1,1|2,1|3,1|4,1|five,1|", "not an integer"},
      {"0,1|1,1|2,1|3,1|4,1|5|", "fields"},
  };
  for (const Case& c : cases) {
    // With a catalogue of 48 the indices run from 0 to 47, and the table pins both ends: 47,11
    // passes, while index 48, index -1, level 0 and level 12 are refused.
    std::string problem = CheckPlayableDeck(c.deck, 48);
    if (*c.problemPart == '\0')
      EXPECT_EQ(problem, "") << c.deck;
    else
      EXPECT_NE(problem.find(c.problemPart), std::string::npos) << c.deck << " gave: " << problem;
  }
}

TEST(ListFormats, SingleItemStrings) {
  EXPECT_EQ(ParseLeagueReward(kStartingLeagueReward), (LeagueRewardInfo{1, 50, 0}));
  EXPECT_EQ(ParseLeagueReward("3,1,47"), (LeagueRewardInfo{3, 1, 47}));
  std::string problem;
  EXPECT_FALSE(ParseLeagueReward("1, 50", &problem));
  EXPECT_FALSE(problem.empty());
  EXPECT_FALSE(ParseLeagueReward("1, 50, zero"));
  EXPECT_EQ(FormatLeagueReward(2, 10, -1), "2,10,-1");

  EXPECT_EQ(ParseSpecialPackage(kStartingSpecialPackage), (SpecialPackageInfo{0, 0, 0, 1, 0}));
  EXPECT_EQ(ParseSpecialPackage(FormatSpecialPackage(4, 2, 1, 3, 0)), (SpecialPackageInfo{4, 2, 1, 3, 0}));
  EXPECT_FALSE(ParseSpecialPackage("0, 0, 0, 1"));
}

TEST(ListFormats, CoinsAndCollectionsRoundTrip) {
  auto coins = ParseCoins(kStartingCoins);
  std::vector<CoinItem> read;
  // Each value is dereferenced unchecked, so every starting coin has to parse.
  for (auto& c : coins) read.push_back(*c.value);
  EXPECT_EQ(read, (std::vector<CoinItem>{{1, 0}, {2, 1}, {-1, 2}, {-1, 3}}));
  EXPECT_EQ(FormatCoins(read), kStartingCoins);

  auto col = ParseCollections("1,2|0,0|11,31|");
  ASSERT_EQ(col.size(), 3u);
  EXPECT_EQ(*col[2].value, (CollectionItem{11, 31}));
}

}  // namespace
}  // namespace qv
