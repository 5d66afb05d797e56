// Purchases, draws, upgrades and the dice stored as one write: paid together with the goods or not at all.
#include "CollectionTestSupport.h"
#include "data/GoodsData.h"

namespace qv::test {
namespace {

using Status = DBManager::CollectionStatus;
using Outcome = DBManager::CollectionOutcome;

// Builds the goods entry for a draw of n heroes. The noble argument sets the goods type and the
// flag together, so a test cannot ask for one without the other.
GoodsData Pack(int n, int price, CurrencyType pay = CurrencyType::moonstone, bool noble = false) {
  GoodsData g;
  g.goodsType = noble ? GoodsType::noblehero : GoodsType::hero;
  g.goodsName = "NormalPack";
  g.payType = pay;
  g.price = static_cast<float>(price);
  g.nHeroes = n;
  g.bNobleHero = noble;
  return g;
}

// Adds two shortcuts to the collection fixture: one waits for a commit's outcome, the other sums
// the cards owned before and after it.
class Commit : public CollectionTest {
 protected:
  // Settles before it reads the outcome, and reports a commit that has still not answered by then.
  // Commits expected to answer at once are read through Result() directly instead, because
  // settling first would hide a late answer.
  Outcome Run(Async<Outcome> a) {
    Settle();
    EXPECT_TRUE(a.IsCompleted());
    return a.Result();
  }
  // A hero above level 0 counts its spare cards plus the one that unlocked it: level 1 with no
  // spares is 1, level 0 is nothing. A draw of ten therefore raises the sum by ten, whether it
  // unlocks heroes or adds duplicates.
  int Cards() {
    int n = 0;
    for (HeroData* h : db->totalHeroes) n += h->Level() > 0 ? h->Quantity() + 1 : 0;
    return n;
  }
};

TEST_F(Commit, APackIsPaidAndDrawnInTheSameStoredRecord) {
  SetWallet(0, 500);
  const int before = Cards();
  Outcome o = Run(db->CommitPurchase(Pack(10, 270)));
  ASSERT_EQ(o.status, Status::Done);
  EXPECT_EQ(o.heroes.size(), 10u);
  EXPECT_EQ(db->PlayerInfo.moonstone, 230);
  EXPECT_EQ(Cards(), before + 10);
  // 500 - 270 leaves 230 in memory. The stored record is read back as well, because memory alone
  // would not show that payment and cards were both written.
  nlohmann::json r = Record();
  EXPECT_EQ(r["moonstone"], 230);
  EXPECT_EQ(r["collections"], db->GetUserCollectionsInfo()) << "the stored collection is the one in memory";
}

TEST_F(Commit, AWriteThatFailsGrantsNothingAndTakesNothing) {
  SetWallet(1000, 500);
  const std::string collections = db->GetUserCollectionsInfo();
  // SetWallet changes only memory, so the stored balance need not be 500. The later checks compare
  // the record with this snapshot rather than with the wallet.
  const nlohmann::json stored = Record();
  int told = 0;
  // The handler holds a reference to the local counter, so it has to be removed before the test
  // ends.
  DBManager::OnCollectionWriteFailed.Add(this, [&] { ++told; });
  *failWrites = true;
  GoodsData exchange;
  exchange.goodsType = GoodsType::exchange;
  exchange.payType = CurrencyType::moonstone;
  exchange.price = 50;
  exchange.exchanged = {500};
  exchange.exchangedType = {CurrencyType::gold};
  for (auto a : {db->CommitPurchase(Pack(10, 270))}) EXPECT_EQ(Run(a).status, Status::WriteFailed);
  EXPECT_EQ(Run(db->CommitPurchase(exchange)).status, Status::WriteFailed);
  // Level 2 needs 40 gold and two cards. With 1000 gold and five cards, only the failing write can
  // stop this upgrade.
  SetHero(0, 2, 5);
  EXPECT_EQ(Run(db->CommitUpgrade(0, 2)).status, Status::WriteFailed);
  EXPECT_EQ(Hero(0).Level(), 2) << "no level without the stored payment";
  *failWrites = false;
  DBManager::OnCollectionWriteFailed.Remove(this);
  // One call for each failed commit: the pack, the exchange and the upgrade.
  EXPECT_EQ(told, 3);
  EXPECT_EQ(db->PlayerInfo.moonstone, 500);
  EXPECT_EQ(db->PlayerInfo.gold, 1000);
  nlohmann::json after = Record();
  EXPECT_EQ(after["moonstone"], stored["moonstone"]);
  EXPECT_EQ(after["collections"], stored["collections"]);
  EXPECT_FALSE(db->CollectionWritePending()) << "the next purchase may go";
}

TEST_F(Commit, ShortBalanceIsRefusedAtOnceAndASecondPressWhileStoringPaysNothing) {
  // One moonstone short of the price of 30, the closest balance that must still be refused.
  SetWallet(0, 29);
  Async<Outcome> shortPay = db->CommitPurchase(Pack(1, 30));
  ASSERT_TRUE(shortPay.IsCompleted()) << "the screen shakes without waiting";
  EXPECT_EQ(shortPay.Result().status, Status::NotEnough);

  SetWallet(0, 60);
  Async<Outcome> first = db->CommitPurchase(Pack(1, 30));
  // Issued before anything settles, so the first write is still under way. The wallet of 60 would
  // cover both packs, which means the refusal comes from the pending write and not from the
  // balance.
  Async<Outcome> second = db->CommitPurchase(Pack(1, 30));
  EXPECT_EQ(second.Result().status, Status::Refused);
  EXPECT_EQ(Run(first).status, Status::Done);
  EXPECT_EQ(db->PlayerInfo.moonstone, 30);
  EXPECT_EQ(Record()["moonstone"], 30);
}

TEST_F(Commit, UpgradeCostsAtTheLevelsBeforeAPromotion) {
  struct Case {
    int level, gold, copies;
  };
  // Each case gives exactly the cards its level needs, so the quantity ends at 0 after the
  // upgrade.
  for (Case c : {Case{2, 40, 2}, Case{6, 640, 8}, Case{10, 10240, 32}}) {
    SCOPED_TRACE(c.level);
    SetHero(1, c.level, c.copies);
    // One gold short gives NotEnough and leaves the level alone. The second try has five more than
    // the price, and the 5 left over shows that exactly the price was taken.
    SetWallet(c.gold - 1, 0);
    EXPECT_EQ(Run(db->CommitUpgrade(1, c.level)).status, Status::NotEnough);
    EXPECT_EQ(Hero(1).Level(), c.level);
    SetWallet(c.gold + 5, 0);
    EXPECT_EQ(Run(db->CommitUpgrade(1, c.level)).status, Status::Done);
    EXPECT_EQ(Hero(1).Level(), c.level + 1);
    EXPECT_EQ(Hero(1).Quantity(), 0);
    EXPECT_EQ(db->PlayerInfo.gold, 5);
    nlohmann::json r = Record();
    EXPECT_EQ(r["gold"], 5);
    EXPECT_EQ(r["deck"]["0"], db->EncryptDeck(db->playerDecks[0])) << "decks carry the new level";
    // Deck 3 also has its encoded form under rank/me, outside the user record, so an upgrade has
    // to refresh that path too.
    EXPECT_EQ(Get("rank/me/deckInfo"), db->EncryptDeck(db->playerDecks[3]));
  }
  // Level 3 needs four cards. Missing cards answer Refused, while missing gold answers NotEnough,
  // and neither takes any gold.
  SetHero(1, 3, 3);
  SetWallet(1000, 0);
  EXPECT_EQ(Run(db->CommitUpgrade(1, 3)).status, Status::Refused) << "too few cards";
  EXPECT_EQ(db->PlayerInfo.gold, 1000);
}

TEST_F(Commit, ComposeAndDecomposeStoreTheirCardsWithTheirMoonstones) {
  SetHero(2, 5, 3);
  SetWallet(0, 120);
  // The second argument is the moonstone amount. Composing adds five cards here, 3 + 5 = 8, and
  // leaves 120 - 100 = 20, too little for the second try below.
  EXPECT_EQ(Run(db->CommitCompose(2, 100)).status, Status::Done);
  EXPECT_EQ(Hero(2).Quantity(), 8);
  EXPECT_EQ(db->PlayerInfo.moonstone, 20);
  EXPECT_EQ(Run(db->CommitCompose(2, 100)).status, Status::NotEnough);

  // Decomposing gives up all eight spare cards at once and credits the amount passed in: 20 + 40 =
  // 60.
  EXPECT_EQ(Run(db->CommitDecompose(2, 40)).status, Status::Done);
  EXPECT_EQ(Hero(2).Quantity(), 0);
  EXPECT_EQ(db->PlayerInfo.moonstone, 60);
  nlohmann::json r = Record();
  EXPECT_EQ(r["moonstone"], 60);
  EXPECT_EQ(r["collections"], db->GetUserCollectionsInfo());
  EXPECT_EQ(Run(db->CommitDecompose(2, 40)).status, Status::Refused) << "no spare card left: no moonstones";
  EXPECT_EQ(db->PlayerInfo.moonstone, 60);
}

TEST_F(Commit, TheDiceNeedFourCoinsAndUseThemUpWithTheHero) {
  db->enchantCoinsList.coinsList = {{1, 0}, {2, 1}, {-1, 2}};
  // Three coins are one too few. The answer is there without settling, and the coins stay in the
  // list.
  EXPECT_EQ(db->CommitDiceRoll().Result().status, Status::NotEnough);
  EXPECT_EQ(db->enchantCoinsList.Count(), 3);
  db->enchantCoinsList.coinsList.emplace_back(-1, 3);
  const int before = Cards();
  Outcome o = Run(db->CommitDiceRoll());
  ASSERT_EQ(o.status, Status::Done);
  ASSERT_EQ(o.heroes.size(), 1u);
  EXPECT_EQ(Cards(), before + 1);
  EXPECT_EQ(db->enchantCoinsList.Count(), 0);
  nlohmann::json r = Record();
  EXPECT_EQ(r["coins"], "");
  EXPECT_EQ(r["collections"], db->GetUserCollectionsInfo());
}

TEST_F(Commit, ASpecialOfferStoresItsBoughtSlotWithThePayment) {
  GoodsData offer;
  offer.goodsType = GoodsType::specialPackage;
  offer.payType = CurrencyType::moonstone;
  offer.price = 300;
  // The two lists are read side by side: five cards of hero 3 and one of hero 17.
  offer.packedHeroIdx = {3, 17};
  offer.packedHeroCount = {5, 1};
  offer.exchanged = {1500};
  offer.exchangedType = {CurrencyType::gold};
  SetHero(3, 1, 0);
  SetHero(17, 0, 0);
  SetWallet(0, 300);
  SpecialPackageInfo bought{2, 1, 1, 0, 0};
  Outcome o = Run(db->CommitPurchase(offer, bought));
  ASSERT_EQ(o.status, Status::Done);
  // Hero 3 was already owned, so all five cards become spares. Hero 17 was at level 0, so its
  // single card unlocks level 1 and leaves no spare.
  EXPECT_EQ(Hero(3).Quantity(), 5);
  EXPECT_EQ(Hero(17).Level(), 1);
  EXPECT_EQ(Hero(17).Quantity(), 0);
  EXPECT_EQ(db->PlayerInfo.gold, 1500);
  nlohmann::json r = Record();
  EXPECT_EQ(r["specialPackage"], FormatSpecialPackage(2, 1, 1, 0, 0));
  EXPECT_EQ(r["gold"], 1500);
  EXPECT_EQ(r["moonstone"], 0);
}

TEST_F(Commit, TheLeagueRewardIsGrantedWithTheNextOfferAndAClosedGateOnlyReplacesIt) {
  db->PlayerInfo.leagueReward = "1, 50, 0";
  SetWallet(10, 0);
  // The 50 in the reward arrives as gold, 10 + 50 = 60, and the commit then puts a new reward in
  // place of the old one.
  EXPECT_EQ(Run(db->CommitLeagueReward(true)).status, Status::Done);
  EXPECT_EQ(db->PlayerInfo.gold, 60);
  nlohmann::json r = Record();
  EXPECT_EQ(r["gold"], 60);
  EXPECT_EQ(r["leagueReward"], db->PlayerInfo.leagueReward);
  // The known reward is put back because the commit above replaced it. With false it is swapped
  // out again without paying, so gold stays at 60.
  db->PlayerInfo.leagueReward = "1, 50, 0";
  EXPECT_EQ(Run(db->CommitLeagueReward(false)).status, Status::Done);
  EXPECT_EQ(db->PlayerInfo.gold, 60);
  // Indexing a JSON object by a missing key yields null, so this also fails if the reward was
  // dropped from the record.
  EXPECT_NE(Record()["leagueReward"], nullptr);
}

}  // namespace
}  // namespace qv::test
