/*
 * Pins the numbers of the economy and league rules by calling plain functions with fixed inputs,
 * without a database or an engine. Random rolls are passed in as arguments, so every threshold can
 * be tested exactly on its edge and one step past it. The tables are the expected balance of the
 * game: a deliberate change to a rule has to be made here as well.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/EconomyRules.h"
#include "data/Leagues.h"

namespace qv {
namespace {

// Gold is 10 * 2^level, so level 3 costs 80. The copies double only every second level: 2, 2, 4, 4
// and so on. The arrays start at level 1, hence lv - 1.
TEST(EconomyRules, UpgradeCostTable) {
  const int gold[] = {20, 40, 80, 160, 320, 640, 1280, 2560, 5120, 10240};
  const int copies[] = {2, 2, 4, 4, 8, 8, 16, 16, 32, 32};
  for (int lv = 1; lv <= 10; ++lv) {
    EXPECT_EQ(GetRequiredGolds(lv), gold[lv - 1]) << lv;
    EXPECT_EQ(GetRequiredCollections(lv), copies[lv - 1]) << lv;
  }
}

// A plain roll is legendary only at 0 and special up to 9, which is 1 and 9 chances in 100. A
// noble roll widens this to 0 to 3 and 4 to 27, or 4 and 24 chances.
TEST(EconomyRules, DrawThresholds) {
  struct Case {
    int r;
    bool noble;
    HeroRarity want;
  } cases[] = {
      {0, false, HeroRarity::legendary}, {1, false, HeroRarity::special}, {9, false, HeroRarity::special},
      {10, false, HeroRarity::common},   {99, false, HeroRarity::common}, {3, true, HeroRarity::legendary},
      {4, true, HeroRarity::special},    {27, true, HeroRarity::special}, {28, true, HeroRarity::common},
  };
  for (const Case& c : cases) EXPECT_EQ(RarityForRoll(c.r, c.noble), c.want) << c.r << " noble " << c.noble;
}

// The 48 heroes form eight groups of six, with commons in slots 0 to 2, specials in 3 and 4 and
// the legendary in 5. A set drops duplicates, so a size equal to the number of inputs proves that
// no two draws share a hero. The last common is 6 * 7 + 2 = 44.
TEST(EconomyRules, DrawPositionsCoverEachRarityOnce) {
  const int nGroup = 8;
  std::set<int> common, special, legend;
  for (int k = 0; k < 3 * nGroup; ++k) common.insert(CommonIndex(k));
  for (int k = 0; k < 2 * nGroup; ++k) special.insert(SpecialIndex(k));
  for (int g = 0; g < nGroup; ++g) legend.insert(LegendIndex(g));
  EXPECT_EQ(common.size(), 24u);
  EXPECT_EQ(special.size(), 16u);
  EXPECT_EQ(legend.size(), 8u);
  for (int i : common) EXPECT_LT(i % 6, 3) << i;
  for (int i : special) EXPECT_TRUE(i % 6 == 3 || i % 6 == 4) << i;
  for (int i : legend) EXPECT_EQ(i % 6, 5) << i;
  EXPECT_EQ(*common.rbegin(), 44);
  EXPECT_EQ(*legend.rbegin(), 47);
}

TEST(EconomyRules, DiceWeights) {
  auto share = [](const DiceWeights& w, int g) {
    float sum = 0;
    for (float x : w.groups) sum += x;
    return std::pair{w.groups[g], sum};
  };
  {
    // Eight groups share 100, so each starts at 12.5. Both grade 0 coins add 2 to group 2, giving
    // 16.5 and a total of 104. Four such coins on group 5 give 12.5 + 8 = 20.5 of 108.
    auto w = ComputeDiceWeights({{2, 0}, {2, 0}}, 8);
    auto [g, sum] = share(w, 2);
    EXPECT_FLOAT_EQ(g, 16.5f);
    EXPECT_FLOAT_EQ(sum, 104.0f);
    EXPECT_EQ(DiceRarity(w, 0), HeroRarity::common) << "without rarity coins nothing but commons";
  }
  {
    auto w = ComputeDiceWeights({{5, 0}, {5, 0}, {5, 0}, {5, 0}}, 8);
    auto [g, sum] = share(w, 5);
    EXPECT_FLOAT_EQ(g, 20.5f);
    EXPECT_FLOAT_EQ(sum, 108.0f);
  }
  // Grades 0 and 1 add special weight, while grades 2 and 3 add legendary weight and no special
  // weight.
  struct RarityCase {
    int grade;
    float special, legendary, common;
  } rc[] = {{0, 2, 0, 98}, {1, 4, 0, 96}, {2, 0, 1, 94}, {3, 0, 1, 92}};
  for (const RarityCase& c : rc) {
    auto w = ComputeDiceWeights({{kRarityCoin, c.grade}}, 8);
    EXPECT_FLOAT_EQ(w.special, c.special) << c.grade;
    EXPECT_FLOAT_EQ(w.legendary, c.legendary) << c.grade;
    EXPECT_FLOAT_EQ(w.common, c.common) << c.grade;
  }
  auto w = ComputeDiceWeights({{kRarityCoin, 1}}, 8);
  // With a special weight of 4, the rolls 0 to 3 are special and 4 is the first common one.
  EXPECT_EQ(DiceRarity(w, 3), HeroRarity::special);
  EXPECT_EQ(DiceRarity(w, 4), HeroRarity::common);
}

TEST(EconomyRules, DiceGroupWalksRunningShares) {
  DiceWeights w;
  w.groups = {25, 25, 50};
  EXPECT_EQ(DiceGroup(w, 0.0f), 0);
  EXPECT_EQ(DiceGroup(w, 0.2499f), 0);
  EXPECT_EQ(DiceGroup(w, 0.25f), 1) << "a running sum must exceed u";
  EXPECT_EQ(DiceGroup(w, 0.6f), 2);
  EXPECT_EQ(DiceGroup(w, 1.0f), 2) << "u = 1 takes the last group";
}

// Upper bounds are inclusive: at p 0, x = 1.0 still gives the legendary hero and 1.01 the special
// one. The arguments 47 and 15 are the heroes already picked for those two outcomes, and currency
// rewards carry -1 instead. Moonstone grows with p, from 5 at 0 to 10 at 3 and 25 at 8.
TEST(EconomyRules, LeagueRewardTable) {
  struct Case {
    int p;
    float x;
    RewardType type;
    int amount;
    int hero;
  } cases[] = {
      {0, 0.0f, RewardType::Hero, 1, 47},        {0, 1.0f, RewardType::Hero, 1, 47},
      {0, 1.01f, RewardType::Hero, 1, 15},       {0, 5.0f, RewardType::Hero, 1, 15},
      {0, 5.01f, RewardType::Moonstone, 5, -1},  {0, 20.0f, RewardType::Moonstone, 5, -1},
      {0, 20.5f, RewardType::Gold, 50, -1},      {0, 30.0f, RewardType::Gold, 50, -1},
      {0, 30.5f, RewardType::Gold, 20, -1},      {0, 100.0f, RewardType::Gold, 20, -1},
      {8, 3.0f, RewardType::Hero, 1, 47},        {8, 15.0f, RewardType::Hero, 1, 15},
      {8, 15.5f, RewardType::Moonstone, 25, -1}, {8, 25.0f, RewardType::Gold, 210, -1},
      {8, 31.0f, RewardType::Gold, 100, -1},     {3, 12.0f, RewardType::Moonstone, 10, -1},
  };
  for (const Case& c : cases) {
    auto r = ChooseLeagueReward(c.p, c.x, 47, 15);
    EXPECT_EQ(r, (LeagueRewardInfo{EnumValue(c.type), c.amount, c.hero})) << "p " << c.p << " x " << c.x;
  }
}

// Leagues are 200 points wide and start at 1000, so 1250 is Iron with 50 points of progress. The
// top league has no upper end, but its progress still wraps: 9000 lies 32 full steps above 2600
// and gives 0. Points below 1000 count as Beginner with no progress.
TEST(Leagues, RankAndProgress) {
  struct Case {
    int rp;
    UserRank rank;
    int progress;
  } cases[] = {
      {1000, UserRank::Beginner, 0}, {1199, UserRank::Beginner, 199},   {1200, UserRank::Iron, 0},
      {1250, UserRank::Iron, 50},    {1400, UserRank::Bronze, 0},       {1999, UserRank::Gold, 199},
      {2000, UserRank::Platinum, 0}, {2599, UserRank::Challenger, 199}, {2600, UserRank::Heroes, 0},
      {2650, UserRank::Heroes, 50},  {9000, UserRank::Heroes, 0},       {900, UserRank::Beginner, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComputeRank(c.rp), c.rank) << c.rp;
    EXPECT_EQ(GetLeaguePoint(c.rp), c.progress) << c.rp;
  }
}

// The floor applies to the result, not to the change: 1020 - 40 = 980 becomes 1000, while 1041 -
// 40 = 1001 stands. A stored 0 is lifted to 1000 even by a gain of 15.
TEST(Leagues, RankPointFloor) {
  struct Case {
    int now, change, want;
  } cases[] = {{1020, -40, 1000}, {1100, -40, 1060}, {1000, -5, 1000}, {1040, -40, 1000},
               {1041, -40, 1001}, {0, 15, 1000},     {1500, 25, 1525}};
  for (const Case& c : cases)
    EXPECT_EQ(ApplyRankPointChange(c.now, c.change), c.want) << c.now << " " << c.change;
}

// The range runs from grade - 2 to grade + 2, held within 1 and 11. Grade 4 gives 2 to 6, and
// grade 13 would give 11 to 15 but ends as 11 to 11.
TEST(Leagues, BotLevelsFollowTheGrade) {
  const std::pair<int, int> want[] = {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6},
                                      {3, 7}, {4, 8}, {5, 9}, {6, 10}};
  for (int g = 0; g <= 8; ++g) EXPECT_EQ(BotLevelRange(g), want[g]) << g;
  EXPECT_EQ(BotLevelRange(13), (std::pair{11, 11}));
  EXPECT_EQ(BotLevelRange(-5), (std::pair{1, 1}));
}

}  // namespace
}  // namespace qv
