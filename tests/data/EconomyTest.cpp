/*
 * Drives the player's purchases, hero upgrades, draws, coins and league rewards through DBManager,
 * and compares its state in memory with what reaches the store. The fixture loads a fresh player
 * and opens the server before each test. Changes show in memory at once for most calls, but the
 * stored copy is read only after Settle has let the writes finish. Tests of random outcomes fix
 * the seed first, which makes their counts repeatable.
 */
#include <map>

#include "DataTestSupport.h"
#include "data/EconomyRules.h"
#include "platform/engine/Random.h"

namespace qv::test {
namespace {

class Economy : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    NewPlayer("me");
    OpenServer();
  }
  // At gives null for an index outside the catalogue, so this shortcut is only for indexes 0 to
  // 47.
  HeroData& H(int i) { return *m->totalHeroes.At(i); }
};

// A refused purchase leaves the balance alone, and paying with none succeeds at any price. Gold
// goes 100 - 100 + 3 = 3 and moonstone 10 + 7 = 17. The win reward takes gold first and moonstone
// second, which ends at 13 and 22.
TEST_F(Economy, PayingAndReceiving) {
  m->PlayerInfo.gold = 100;
  m->PlayerInfo.moonstone = 10;
  EXPECT_FALSE(m->PurchasePack(11, CurrencyType::moonstone));
  EXPECT_EQ(m->PlayerInfo.moonstone, 10);
  EXPECT_TRUE(m->PurchasePack(100, CurrencyType::gold));
  EXPECT_TRUE(m->PurchasePack(999, CurrencyType::none));
  m->GetExchanged(7, CurrencyType::moonstone);
  m->GetExchanged(3, CurrencyType::gold);
  Settle();
  EXPECT_EQ(Get("users/me/gold"), 3);
  EXPECT_EQ(Get("users/me/moonstone"), 17);

  auto w = m->GetWinReward(10, 5);
  Settle();
  EXPECT_TRUE(w.IsCompletedSuccessfully());
  EXPECT_EQ(Get("users/me/gold"), 13);
  EXPECT_EQ(Get("users/me/moonstone"), 22);
}

TEST_F(Economy, CopiesAndPackages) {
  // Reset so that only the grants below are counted. The event fires once per call, not once per
  // copy: two single copies and two packages of five make 4.
  heroAdded = 0;
  m->AddHeroCollection(20);
  EXPECT_EQ(H(20).Level(), 1);
  EXPECT_EQ(H(20).Quantity(), 0);
  m->AddHeroCollection(20);
  EXPECT_EQ(H(20).Quantity(), 1);
  // The first copy of an unowned hero unlocks it at level 1 and is used up, so five copies leave
  // 4. The next package adds all five, making 9.
  m->AddHeroByPackage(21, 5);
  EXPECT_EQ(H(21).Level(), 1);
  EXPECT_EQ(H(21).Quantity(), 4);
  m->AddHeroByPackage(21, 5);
  EXPECT_EQ(H(21).Quantity(), 9);
  EXPECT_EQ(heroAdded, 4);
  m->AddHeroCollection(48);  // outside the catalogue: refused
  EXPECT_EQ(heroAdded, 4);
  Settle();
  auto col = ParseCollections(Get("users/me/collections").get<std::string>());
  EXPECT_EQ(*col[21].value, (CollectionItem{1, 9}));
}

TEST_F(Economy, Upgrade) {
  H(3).SetLevel(3);
  H(3).quantity = 5;
  // Level 3 needs 80 gold and 4 copies. One gold short, nothing may change; with 80, the upgrade
  // leaves 0 gold and 5 - 4 = 1 copy.
  m->PlayerInfo.gold = 79;
  EXPECT_FALSE(m->UpgradeHero(3, 3));
  EXPECT_EQ(H(3).Level(), 3);
  EXPECT_EQ(H(3).Quantity(), 5);
  EXPECT_EQ(m->PlayerInfo.gold, 79);

  m->PlayerInfo.gold = 80;
  EXPECT_TRUE(m->UpgradeHero(3, 3));
  EXPECT_EQ(H(3).Level(), 4);
  EXPECT_EQ(H(3).Quantity(), 1);
  EXPECT_EQ(m->PlayerInfo.gold, 0);
  Settle();
  EXPECT_EQ(Get("users/me/deck/0"), "0,1|1,1|2,1|3,4|4,1|5,1|") << "deck strings carry levels";
  EXPECT_EQ(Get("rank/me/deckInfo"), "0,1|1,1|2,1|3,4|4,1|5,1|");

  // In turn: a level that is out of date, as hero 3 is now at 4; one copy where two are needed; a
  // hero at level 0; and an index past the catalogue, for which At returns null and no copies are
  // set.
  struct Refusal {
    int idx, lv, gold, copies;
  } refusals[] = {{3, 3, 10000, 10}, {4, 1, 10000, 1}, {6, 0, 10000, 10}, {48, 1, 10000, 10}};
  for (const Refusal& r : refusals) {
    if (HeroData* h = m->totalHeroes.At(r.idx)) h->quantity = r.copies;
    m->PlayerInfo.gold = r.gold;
    EXPECT_FALSE(m->UpgradeHero(r.idx, r.lv)) << r.idx << " lv " << r.lv;
    EXPECT_EQ(m->PlayerInfo.gold, r.gold);
  }
  H(5).SetLevel(11);
  H(5).quantity = 100;
  EXPECT_FALSE(m->UpgradeHero(5, 11)) << "level 11 is the top";
}

TEST_F(Economy, ComposeAndDecompose) {
  H(8).SetLevel(5);
  // Composing adds 8 copies, the same number the cost table asks for at level 5. Decomposing
  // removes all copies and pays the amount passed in as moonstone.
  m->ComposeHero(H(8));
  EXPECT_EQ(H(8).Quantity(), 8);
  const int ms = m->PlayerInfo.moonstone;
  m->DecomposeHero(H(8), 40);
  EXPECT_EQ(H(8).Quantity(), 0);
  EXPECT_EQ(m->PlayerInfo.moonstone, ms + 40);
}

TEST_F(Economy, DrawOddsSeeded) {
  for (bool noble : {false, true}) {
    Random::InitState(noble ? 11 : 7);
    std::map<HeroRarity, int> counts;
    auto drawn = m->DrawHeroes(20000, noble);
    ASSERT_EQ(drawn.size(), 20000u);
    for (int idx : drawn) {
      ASSERT_TRUE(idx >= 0 && idx < 48);
      ++counts[RarityOfSlot(idx % 6)];
    }
    const double leg = counts[HeroRarity::legendary] / 20000.0, spe = counts[HeroRarity::special] / 20000.0;
    // The margins are about four standard deviations for 20000 draws, wide enough for chance but
    // too narrow for the plain and noble odds to be confused.
    EXPECT_NEAR(leg, noble ? 0.04 : 0.01, noble ? 0.006 : 0.003) << noble;
    EXPECT_NEAR(spe, noble ? 0.24 : 0.09, 0.015) << noble;
  }
}

TEST_F(Economy, DiceRolls) {
  Random::InitState(3);
  for (int i = 0; i < 200; ++i) {
    // The list is refilled in every round because a roll uses up all the coins.
    m->enchantCoinsList.coinsList = {{1, 0}, {2, 3}, {4, 1}, {1, 2}};
    int idx = m->RollDice();
    ASSERT_GE(idx, 0);
    EXPECT_EQ(RarityOfSlot(idx % 6), HeroRarity::common) << "no rarity coin, no rarer hero";
    EXPECT_TRUE(m->enchantCoinsList.coinsList.empty());
  }
  Settle();
  EXPECT_EQ(Get("users/me/coins"), "");

  // Four rarity coins at grade 1 give special heroes 16 % of the time.
  Random::InitState(4);
  int special = 0;
  for (int i = 0; i < 5000; ++i) {
    m->enchantCoinsList.coinsList = {{-1, 1}, {-1, 1}, {-1, 1}, {-1, 1}};
    special += RarityOfSlot(m->RollDice() % 6) == HeroRarity::special;
  }
  EXPECT_NEAR(special / 5000.0, 0.16, 0.02);
}

TEST_F(Economy, BattleCoins) {
  m->enchantCoinsList.coinsList = {{1, 0}, {2, 0}, {3, 0}};
  m->GetCoin({-1, 0});
  // The upgrade raises the grade of the last coin and works here with four coins in the list. At
  // five coins it does nothing, and a sixth coin is not taken.
  m->UpgradeCoinByAds();
  EXPECT_EQ(m->enchantCoinsList.coinsList.back(), EnchantCoin(-1, 1));
  m->GetCoin({5, 2});
  EXPECT_EQ(m->enchantCoinsList.Count(), 5);
  m->UpgradeCoinByAds();
  EXPECT_EQ(m->enchantCoinsList.coinsList.back().coinGrade, 2) << "no upgrade with five coins";
  m->GetCoin({6, 0});
  EXPECT_EQ(m->enchantCoinsList.Count(), 5);
  Settle();
  EXPECT_EQ(Get("users/me/coins"), "1,0|2,0|3,0|-1,1|5,2|");
}

TEST_F(Economy, LeagueRewardClaim) {
  auto offered = m->CurrentLeagueReward();
  EXPECT_EQ(offered, (LeagueRewardInfo{1, 50, 0})) << "a new player is offered 50 gold";
  const int gold = m->PlayerInfo.gold;
  auto c = m->ClaimLeagueReward();
  Settle();
  EXPECT_TRUE(c.Result());
  EXPECT_EQ(m->PlayerInfo.gold, gold + 50);
  EXPECT_NE(m->PlayerInfo.leagueReward, "1, 50, 0") << "the next reward is stored";
  EXPECT_EQ(Get("users/me/leagueReward"), m->PlayerInfo.leagueReward);

  // With the server off, the claim returns false and pays nothing, yet the stored offer is
  // replaced by a new one that must still parse.
  Put("admin/serverStatus", "off");
  const std::string next = m->PlayerInfo.leagueReward;
  const int goldNow = m->PlayerInfo.gold, msNow = m->PlayerInfo.moonstone;
  auto closed = m->ClaimLeagueReward();
  Settle();
  EXPECT_FALSE(closed.Result());
  EXPECT_EQ(m->PlayerInfo.gold, goldNow);
  EXPECT_EQ(m->PlayerInfo.moonstone, msNow);
  EXPECT_TRUE(ParseLeagueReward(m->PlayerInfo.leagueReward)) << "a closed gate still replaces the offer";
}

TEST_F(Economy, LeagueRewardDrawsOnlyThePickItGives) {
  // Beginner (p 0): legendary for x <= 1, special for x <= 5, a currency otherwise. For each outcome a seed
  // is found, the expected draws are replayed by hand, and the draw after the choice must match.
  for (HeroRarity want : {HeroRarity::legendary, HeroRarity::special, HeroRarity::common}) {
    std::uint64_t seed = 1;
    for (;; ++seed) {
      Random::InitState(seed);
      if (LeagueRewardHeroRarity(0, Random::Range(0.0f, 100.0f)) == want) break;
    }
    // Seeding again and discarding one number puts the generator where it stands after the
    // reward's first roll, so the hero pick below draws the same number as the real call.
    Random::InitState(seed);
    Random::Range(0.0f, 100.0f);
    int hero = -1;
    if (want == HeroRarity::legendary) {
      hero = 6 * Random::Range(0, 8) + 5;
    } else if (want == HeroRarity::special) {
      // Sixteen specials lie two to a group: k = 5 gives 6 * 2 + 3 + 1 = 16.
      const int k = Random::Range(0, 16);
      hero = 6 * (k / 2) + 3 + k % 2;
    }
    // This number marks the position in the random sequence. One extra draw inside
    // ChooseLeagueReward would shift the sequence and make the final comparison fail.
    const int next = Random::Range(0, 1 << 30);

    Random::InitState(seed);
    const LeagueRewardInfo r = m->ChooseLeagueReward();
    EXPECT_EQ(r.heroIndex, hero) << "seed " << seed;
    EXPECT_EQ(r.rewardType == EnumValue(RewardType::Hero), want != HeroRarity::common) << "seed " << seed;
    EXPECT_EQ(Random::Range(0, 1 << 30), next) << "seed " << seed << ": the choice drew more than it used";
  }
}

TEST_F(Economy, ShopArticles) {
  GoodsData pack;
  pack.goodsType = GoodsType::specialPackage;
  pack.payType = CurrencyType::moonstone;
  pack.price = 99.9f;
  pack.packedHeroIdx = {3, 17};
  pack.packedHeroCount = {5, 1};
  pack.exchangedType = {CurrencyType::gold};
  pack.exchanged = {1000};
  m->PlayerInfo.moonstone = 98;
  // A refused purchase returns no value and hands out nothing. A successful one returns the heroes
  // drawn at random, which is an empty list for a package with fixed contents.
  EXPECT_FALSE(m->BuyGoods(pack));
  EXPECT_EQ(H(17).Level(), 0);
  m->PlayerInfo.moonstone = 99;
  const int gold = m->PlayerInfo.gold;
  auto drawn = m->BuyGoods(pack);
  ASSERT_TRUE(drawn);
  EXPECT_TRUE(drawn->empty());
  EXPECT_EQ(m->PlayerInfo.moonstone, 0) << "99.9 charges 99";
  // Hero 3 is already owned, so all five copies are kept. Hero 17 is not, so its single copy goes
  // into unlocking it.
  EXPECT_EQ(H(3).Quantity(), 5);
  EXPECT_EQ(H(17).Level(), 1);
  EXPECT_EQ(H(17).Quantity(), 0);
  EXPECT_EQ(m->PlayerInfo.gold, gold + 1000);

  GoodsData free;
  free.goodsType = GoodsType::noblehero;
  free.payType = CurrencyType::none;
  free.bNobleHero = true;
  free.nHeroes = 3;
  auto heroes = m->BuyGoods(free);
  ASSERT_TRUE(heroes);
  EXPECT_EQ(heroes->size(), 3u);
}

}  // namespace
}  // namespace qv::test
