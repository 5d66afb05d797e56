/*
 * Checks a simulated player who fights stages in order and spends its rewards on its deck. The
 * fixture loads the hero catalogue and stage list, then derives the shop prices, and the tests
 * hand these to a StageProgressionPlayer. Most of the checks compare its wallet, ledger, battle
 * list and deck after single credited wins or a whole PlayStages run. In those runs a lambda
 * stands in for the battle, so wins and losses are scripted and the bookkeeping can be predicted
 * exactly. The last test uses the real battle simulation instead, to check that the first stage
 * suits a beginner.
 */
#include <gtest/gtest.h>

#include <map>

#include "battle/BalanceSettings.h"
#include "battle/StageProgression.h"
#include "data/EconomyRules.h"
#include "data/Mail.h"
#include "heroes/HeroCatalogue.h"
#include "platform/services/Log.h"

namespace qv::test {
namespace {

// The members depend on each other in order: the goods list needs the catalogue's hero count, and
// the prices need the goods list. A failed ASSERT in SetUp keeps the test body from running, so
// the tests may dereference catalogue without checking it again.
struct Progression : ::testing::Test {
  std::unique_ptr<HeroCatalogue> catalogue = HeroCatalogue::LoadDefault();
  StageCatalogue stages = StageCatalogue::LoadDefault();
  std::optional<GoodsListData> goods;
  ProgressionPrices prices;
  void SetUp() override {
    // Quiet mode is set on the Log class itself, not on this fixture, so TearDown has to switch it
    // back for the tests that follow.
    Log::SetQuiet(true);
    ASSERT_TRUE(catalogue);
    ASSERT_GE(stages.stages.size(), 4u);
    goods = GoodsListData::LoadDefault(catalogue->Count());
    ASSERT_TRUE(goods);
    prices = ProgressionPrices::FromGame(*goods);
  }
  void TearDown() override { Log::SetQuiet(false); }

  // Gold that the levels of `levels` cost from level 1, by the upgrade table.
  static std::int64_t GoldFromLevelOne(const std::vector<int>& levels) {
    // A hero at level 3 adds GetRequiredGolds(1) + GetRequiredGolds(2); one at level 1 adds
    // nothing, because the inner loop does not run.
    std::int64_t g = 0;
    for (int lv : levels)
      for (int l = 1; l < lv; ++l) g += GetRequiredGolds(l);
    return g;
  }
};

TEST_F(Progression, PricesComeFromTheShopAndTheHeroScreen) {
  EXPECT_EQ(prices.exchangeMoonstones, 50);
  EXPECT_EQ(prices.exchangeGold, 500);
  EXPECT_EQ(prices.composePerCard[static_cast<int>(HeroRarity::common)], 20);
  EXPECT_EQ(prices.composePerCard[static_cast<int>(HeroRarity::special)], 60);
  EXPECT_EQ(prices.composePerCard[static_cast<int>(HeroRarity::legendary)], 360);
}

TEST_F(Progression, ANewPlayerStartsLikeANewRecord) {
  StageProgressionPlayer p(catalogue->List(), prices, 1);
  EXPECT_EQ(p.DeckText(), "0,1|1,1|2,1|3,1|4,1|5,1|");
  EXPECT_EQ(p.wallet.gold, 0);
  EXPECT_EQ(p.wallet.moonstone, kWelcomeMailMoonstones);
  EXPECT_EQ(p.wallet.heroes[0].quantity, 2);
  EXPECT_EQ(p.wallet.coins.size(), 4u);
  EXPECT_EQ(p.progress, 1);
}

TEST_F(Progression, AWinPaysAsTheResultScreenDoes) {
  const StageEntry& s1 = *stages.Find(1);
  struct Case {
    bool ads, firstClear;
    std::size_t coinsBefore;
    int moonstones;
    bool coin;
    int grade;
  };
  const Case cases[] = {
      {true, true, 0, 30, true, 1},   // first clear, advertisement: 10 + 20, the coin one grade up
      {false, true, 0, 10, true, 0},  // first clear without advertisement
      {true, false, 2, 0, true, 1},   // a replay pays only the coin
      {true, true, 3, 30, true, 1},   // three coins held: the fourth is still paid
      {true, true, 4, 30, false, 0},  // four coins held: no coin
  };
  for (const Case& c : cases) {
    StageProgressionPlayer p(catalogue->List(), prices, 1, c.ads);
    // Replaces the four coins a new player holds, so that each case starts from exactly
    // coinsBefore.
    p.wallet.coins.assign(c.coinsBefore, EnchantCoin(-1, 0));
    const std::int32_t ms = p.wallet.moonstone, gold = p.wallet.gold;
    p.CreditWin(s1, c.firstClear);
    EXPECT_EQ(p.wallet.moonstone - ms, c.moonstones) << c.ads << c.firstClear << c.coinsBefore;
    EXPECT_EQ(p.wallet.gold, gold) << "exploration pays no gold";
    // Must be fatal: back() below is undefined on an empty vector.
    ASSERT_EQ(p.wallet.coins.size(), c.coinsBefore + (c.coin ? 1 : 0));
    if (c.coin) {
      EXPECT_EQ(p.wallet.coins.back().coinIdx, static_cast<int>(s1.stageGroup));
      EXPECT_EQ(p.wallet.coins.back().coinGrade, c.grade);
    }
  }
}

TEST_F(Progression, ASmallRunKeepsItsBooksStraight) {
  // Stages 2 and 4 are lost once before they are won; the others are won at once.
  std::map<int, int> fought;
  auto fake = [&fought](const SimOptions& o) {
    SimResult r;
    const bool evenStage = o.progress % 2 == 0;
    const bool firstAttempt = ++fought[o.progress] == 1;
    r.winner = evenStage && firstAttempt ? -1 : 1;
    r.seconds = 60 + o.progress;
    return r;
  };
  StageProgressionPlayer p(catalogue->List(), prices, 7);
  const int cleared = p.PlayStages(stages, 4, 10, fake);
  EXPECT_EQ(cleared, 4);
  EXPECT_EQ(p.progress, 5);
  // The six battles are stage 1 won, 2 lost, 2 won, 3 won, 4 lost, 4 won, so index 1 is the lost
  // try at stage 2 and index 2 its repeat.
  ASSERT_EQ(p.battles.size(), 6u);
  EXPECT_EQ(p.battles[1].stage, 2);
  EXPECT_FALSE(p.battles[1].won);
  EXPECT_EQ(p.battles[2].attempt, 2);
  EXPECT_TRUE(p.battles[2].won);

  const ProgressionLedger& l = p.ledger;
  EXPECT_EQ(l.moonstonesEarned,
            kWelcomeMailMoonstones + 4 * (kFirstClearMoonstones + kFirstClearAdsMoonstones));
  EXPECT_EQ(p.wallet.moonstone, l.moonstonesEarned - l.moonstonesSpent);
  EXPECT_EQ(l.goldEarned, static_cast<std::int64_t>(l.exchanges) * prices.exchangeGold);
  EXPECT_EQ(p.wallet.gold, l.goldEarned - l.goldSpent);
  EXPECT_FALSE(l.balanceWentNegative);
  EXPECT_GE(p.wallet.gold, 0);
  EXPECT_GE(p.wallet.moonstone, 0);
  EXPECT_GE(l.diceRolls, 1) << "the four starting coins go to the dice";
  EXPECT_GT(l.upgrades, 0) << "the welcome moonstones buy levels";

  // Gold paid is exactly the upgrade table over the levels the deck gained.
  EXPECT_EQ(l.goldSpent, GoldFromLevelOne(p.DeckLevels()));
  int levelsGained = 0;
  for (int lv : p.DeckLevels()) levelsGained += lv - 1;
  EXPECT_EQ(levelsGained, l.upgrades);
  // What is left cannot buy another level of the cheapest hero: the player spent sensibly, not partly.
  EXPECT_LT(p.wallet.moonstone,
            prices.composePerCard[static_cast<int>(HeroRarity::common)] * 2 + prices.exchangeMoonstones);

  // The same seed gives the same run.
  fought.clear();
  StageProgressionPlayer q(catalogue->List(), prices, 7);
  q.PlayStages(stages, 4, 10, fake);
  EXPECT_EQ(q.DeckText(), p.DeckText());
  EXPECT_EQ(q.wallet.moonstone, p.wallet.moonstone);
  EXPECT_EQ(q.wallet.heroes.size(), p.wallet.heroes.size());

  // A player who never spends keeps the starting levels and every moonstone.
  fought.clear();
  StageProgressionPlayer saver(catalogue->List(), prices, 7);
  saver.spends = false;
  saver.PlayStages(stages, 4, 10, fake);
  EXPECT_EQ(saver.DeckText(), std::string(kStartingDeck));
  EXPECT_EQ(saver.wallet.moonstone, saver.ledger.moonstonesEarned);
  EXPECT_EQ(saver.ledger.upgrades, 0);
}

TEST_F(Progression, APlayerWhoCannotWinStopsAfterItsAttempts) {
  StageProgressionPlayer p(catalogue->List(), prices, 3);
  const int cleared = p.PlayStages(stages, 41, 3, [](const SimOptions&) {
    SimResult r;
    r.winner = -1;
    return r;
  });
  EXPECT_EQ(cleared, 0);
  EXPECT_EQ(p.battles.size(), 3u);
  EXPECT_EQ(p.progress, 1);
  EXPECT_EQ(p.ledger.moonstonesEarned, kWelcomeMailMoonstones) << "a loss pays nothing";
}

TEST_F(Progression, TheFirstStageIsWonWithTheStartingDeck) {
  const BalanceSettings balance = BalanceSettings::LoadDefault();
  const StageEntry& s1 = *stages.Find(1);
  int wins = 0;
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    const SimOptions o = StageBattleOptions(s1, std::string(kStartingDeck), seed);
    // Only a positive winner counts, so a result of 0 is treated like a loss. Ten fixed seeds with
    // nine wins required leave room for one unlucky battle.
    wins += BattleSimulation::Run(o, catalogue->List(), balance).winner > 0 ? 1 : 0;
  }
  EXPECT_GE(wins, 9) << "stage 1 must be won by a beginner's starting deck at level 1";
}

}  // namespace
}  // namespace qv::test
