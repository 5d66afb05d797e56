// The league-reward button, the mine countdown, the menu's news markers and the special-offer slots.
#include "CollectionTestSupport.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/LeagueRewardItem.h"
#include "services/MenuNewsUpdater.h"
#include "services/MineReward.h"
#include "services/StoreManager.h"
#include "services/TimerButtonManager.h"

namespace qv::test {
namespace {

using TimedRewards = CollectionTest;

// Takes one reward, tries again during the cooldown, then lets the cooldown run out and presses
// with the server gate closed. Each stage starts from the state the one before it left.
TEST_F(TimedRewards, TheLeagueRewardIsTakenOncePerCooldownAndAClosedGateOnlyReplacesIt) {
  // The stored text holds the type, the amount and the hero index in that order: "1, 50, 0"
  // becomes gold, 50 and index 0 below.
  ASSERT_EQ(db->PlayerInfo.leagueReward, "1, 50, 0");
  SetWallet(0, 0);
  GameObject* go = World::Create("LeagueReward", root);
  // The object stays inactive while its components and fields are put in place, so activating it
  // starts the item with its icon and labels already set. The other tests here build their objects
  // in the same order.
  go->SetActive(false);
  auto* button = go->AddComponent<Button>();
  auto* item = go->AddComponent<LeagueRewardItem>();
  item->icon = ui::CreateImage(go, "White");
  item->valueText = ui::CreateLabel(go, "");
  item->buttonText = ui::CreateLabel(go, "");
  go->SetActive(true);
  EXPECT_EQ(item->rewardType, RewardType::Gold);
  EXPECT_EQ(item->valueText->text, "50");
  EXPECT_EQ(item->icon->sprite, "GoldIcon");
  EXPECT_EQ(item->heroIndex, 0) << "kept as stored, not used for gold";
  EXPECT_TRUE(button->interactable) << "available at start";

  button->Press();
  Settle();
  EXPECT_EQ(db->PlayerInfo.gold, 50);
  EXPECT_EQ(Record()["gold"], 50);
  // Compares the record with memory instead of a fixed text, because the test does not know which
  // offer comes next.
  EXPECT_EQ(Record()["leagueReward"], db->PlayerInfo.leagueReward)
      << "the next offer is stored with the grant";
  app.FixedSteps(20);
  EXPECT_FALSE(button->interactable) << "counting again";
  EXPECT_EQ(item->buttonText->text, "24:00:00");

  const int gold = db->PlayerInfo.gold;
  // Calls the handler directly, past the disabled button, so the item itself must refuse while it
  // is counting.
  item->RewardButtonClicked();  // a call that arrives while counting
  Settle();
  EXPECT_EQ(db->PlayerInfo.gold, gold);
  EXPECT_EQ(item->icon->color.r, Color::FromRGBA8(128, 128, 128).r);

  Advance(24 * 3600);
  app.FixedSteps(20);
  EXPECT_TRUE(button->interactable);
  EXPECT_EQ(item->buttonText->text, "");
  Put("admin/serverStatus", "off");
  // A known offer is put in by hand so that its replacement can be seen from the text alone.
  // InitializeReward hands it to the item, which would otherwise still hold the offer it read
  // before.
  db->PlayerInfo.leagueReward = "2, 5, -1";
  db->PlayerInfo.moonstone = 0;
  item->InitializeReward(db->PlayerInfo.leagueReward);
  button->Press();
  Settle();
  EXPECT_EQ(db->PlayerInfo.moonstone, 0) << "closed gate: nothing granted";
  EXPECT_NE(db->PlayerInfo.leagueReward, "2, 5, -1") << "but the offer is replaced";
}

// Follows the hour down in two halves: 01:00:00, then 00:30:00 after 1800 s, then an empty label
// and a hidden image after 1800 s more.
TEST_F(TimedRewards, TheMineCountdownShowsItsImageOnlyWhileCounting) {
  GameObject* go = World::Create("Mine", root);
  go->SetActive(false);
  auto* mine = go->AddComponent<MineReward>();
  GameObject* image = World::Create("TimerImage", go);
  mine->TimerImage = image;
  mine->buttonText = ui::CreateLabel(go, "");
  go->SetActive(true);
  EXPECT_TRUE(image->activeSelf());
  EXPECT_EQ(mine->buttonText->text, "01:00:00");
  Advance(1800);
  app.FixedSteps(20);
  EXPECT_EQ(mine->buttonText->text, "00:30:00");
  Advance(1800);
  app.FixedSteps(20);
  EXPECT_FALSE(image->activeSelf());
  EXPECT_EQ(mine->buttonText->text, "");
  EXPECT_FALSE(mine->initialized);
  // The bonus is used (a mine battle's ad): shown again, the countdown runs again.
  TimerButtonManager::Instance()->ButtonClicked(TimerButtonIDs::MineReward);
  TimerButtonManager::Instance()->Initialize(TimerButtonIDs::MineReward);
  // The countdown is picked up when the object is activated, so it is switched off and on again
  // after the timer has been restarted.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(image->activeSelf());
  EXPECT_EQ(mine->buttonText->text, "01:00:00");
  EXPECT_TRUE(mine->initialized);
}

TEST_F(TimedRewards, NewsMarkersLightForReadyFreeGoodsFromStageEightAndForNewHeroes) {
  GameObject* go = World::Create("News", root);
  go->SetActive(false);
  auto* news = go->AddComponent<MenuNewsUpdater>();
  GameObject* shop = World::Create("ShopNews", go);
  GameObject* heroes = World::Create("HeroesNews", go);
  shop->SetActive(false);
  heroes->SetActive(false);
  news->ShopNewsAlarm = shop;
  news->HeroesNewsAlarm = heroes;
  go->SetActive(true);
  // The goods are ready in both checks and just the stage changes from 7 to 8, so the stage alone
  // decides whether the marker lights.
  db->PlayerInfo.stage = 7;
  Advance(2 * 3600);  // the free gold is ready
  app.FixedSteps(20);
  EXPECT_FALSE(shop->activeSelf()) << "stage 7: the shop is not announced";
  db->PlayerInfo.stage = 8;
  app.FixedSteps(20);
  EXPECT_TRUE(shop->activeSelf());

  EXPECT_FALSE(heroes->activeSelf());
  // No step runs between the call and the check: the marker is lit by the notification itself, not
  // by the regular update that serves the shop marker.
  db->AddHeroCollection(4);
  EXPECT_TRUE(heroes->activeSelf());
  go->SetActive(false);
  // The marker is put out by hand, since it is still lit from the first hero. If it lit again now,
  // the updater would still be listening while inactive.
  heroes->SetActive(false);
  db->AddHeroCollection(4);
  EXPECT_FALSE(heroes->activeSelf()) << "hidden: no longer listening";
}

// The paired lists must have equal lengths: one count of 2 for each rarity, and one currency for
// each exchanged amount.
GoodsData Offer(std::string name, std::vector<HeroRarity> rarities) {
  GoodsData g;
  g.goodsType = GoodsType::specialPackage;
  g.goodsName = std::move(name);
  g.payType = CurrencyType::moonstone;
  g.price = 300;
  g.packedHeroRarities = rarities;
  g.packedHeroCount.assign(rarities.size(), 2);
  g.exchanged = {500, 199};
  g.exchangedType = {CurrencyType::gold, CurrencyType::moonstone};
  return g;
}

TEST(OfferContents, HeroesComeFromTheSlotsGroupAndIndices) {
  using R = HeroRarity;
  const std::vector<R> r{R::legendary, R::special, R::common, R::common};
  // One hero is picked for each rarity, in the same order, and the two commons give different
  // heroes, 14 and 12. The numbers are the package group, the top index and the bottom index; the
  // last argument selects the slot, and with these values both slots give the same list.
  EXPECT_EQ(StoreManager::PackedHeroes(r, 2, 1, 0, true), (std::vector<int>{17, 15, 14, 12}));
  EXPECT_EQ(StoreManager::PackedHeroes(r, 2, 1, 0, false), (std::vector<int>{17, 15, 14, 12}));
  struct Tier {
    int amount, gold, ms;
  };
  // Most pairs stand on either side of a limit: 499 gold has sprite 0 and 500 has sprite 1; 199
  // moonstones have sprite 0 and 200 have sprite 1; 13999 gold has sprite 4 and 14000 has sprite
  // 5.
  for (Tier t : {Tier{499, 0, 2}, Tier{500, 1, 2}, Tier{199, 0, 0}, Tier{200, 0, 1}, Tier{14000, 5, 5},
                 Tier{13999, 4, 5}, Tier{5299, 3, 4}})
    EXPECT_EQ(std::make_pair(StoreManager::FindGoldSprite(t.amount), StoreManager::FindMsSprite(t.amount)),
              std::make_pair(t.gold, t.ms))
        << t.amount;
}

// Runs a StoreManager on two bare tiles without the shop page. `shown` keeps the last article
// reported for the top slot at 0 and the bottom slot at 1, with a star after the name once it is
// bought.
class OfferSlots : public CollectionTest {
 protected:
  StoreManager* Make() {
    GameObject* go = World::Create("Offers", root);
    go->SetActive(false);
    auto* s = go->AddComponent<StoreManager>();
    s->goodsDatas = {Offer("A", {HeroRarity::special, HeroRarity::common}),
                     Offer("B", {HeroRarity::legendary})};
    for (auto* slot : {&s->topgoodsObject, &s->botgoodsObject}) {
      GameObject* tile = World::Create("Tile", go);
      slot->canvasGroup = tile->AddComponent<CanvasGroup>();
      slot->itemRow = World::Create("Row", tile);
      slot->onArticle = [this, slot](const GoodsData& g, bool bought) {
        shown[slot == &made->topgoodsObject ? 0 : 1] = g.goodsName + (bought ? "*" : "");
      };
    }
    // Must be set before the activation below, because onArticle compares its slot with the one in
    // `made`, and articles are already reported while the object is being activated.
    made = s;
    go->SetActive(true);
    return s;
  }
  StoreManager* made = nullptr;
  std::string shown[2];
};

TEST_F(OfferSlots, ATopRefreshPutsBothArticlesInAndABoughtSlotStaysGreyUntilTheNextRefresh) {
  StoreManager* s = Make();
  EXPECT_NE(s->topItemIdx, s->botItemIdx) << "two articles: one in each slot";
  // A length of one means a one-letter name without a star, so neither article counts as bought.
  EXPECT_EQ(shown[0].size(), 1u);
  EXPECT_EQ(shown[1].size(), 1u);
  EXPECT_NE(shown[0], shown[1]);
  Settle();
  EXPECT_EQ(Record()["specialPackage"], db->PlayerInfo.specialPackage);
  const GoodsData* top = s->SlotArticle(true);
  ASSERT_NE(top, nullptr);
  // One icon for each hero rarity and one for each exchanged currency: article A gives 2 + 2 = 4,
  // article B gives 1 + 2 = 3.
  const int icons = static_cast<int>(top->packedHeroRarities.size() + top->exchanged.size());
  EXPECT_EQ(s->topgoodsObject.itemRow->childCount(), icons);
  EXPECT_EQ(top->packedHeroIdx, StoreManager::PackedHeroes(top->packedHeroRarities, s->packageGroup,
                                                           s->topItemIdx, s->botItemIdx, true))
      << "a purchase grants the heroes shown";

  // Bought with its payment, then recorded.
  SetWallet(0, 1000);
  // The offer state with the top slot marked as bought goes into the same commit as the payment.
  // SendBuyInfo is called only after that commit is done, and then greys the slot on screen.
  auto buy = db->CommitPurchase(*top, s->StateWithBought(true));
  Settle();
  ASSERT_TRUE(buy.Result().Done());
  s->SendBuyInfo(true);
  EXPECT_FLOAT_EQ(s->topgoodsObject.canvasGroup->alpha, 0.5f);
  EXPECT_FALSE(s->topgoodsObject.canvasGroup->interactable);

  // A restart a few hours later remembers it.
  const std::string stored = Record()["specialPackage"];
  s->gameObject()->SetActive(false);
  World::DestroyImmediate(s->gameObject());
  Advance(3 * 3600);
  // Stands in for loading the player: the new manager has just the stored text to learn from,
  // since the old one has been destroyed.
  db->PlayerInfo.specialPackage = stored;
  StoreManager* again = Make();
  EXPECT_EQ(again->btopItem, 1);
  EXPECT_EQ(shown[0].back(), '*');
  EXPECT_FLOAT_EQ(again->topgoodsObject.canvasGroup->alpha, 0.5f);
  // The mark belongs to one slot, so the bottom offer stays at full strength.
  EXPECT_FLOAT_EQ(again->botgoodsObject.canvasGroup->alpha, 1.0f);

  // The top timer runs out: new articles, nothing bought.
  Advance(24 * 3600);
  app.FixedSteps(20);
  EXPECT_EQ(again->btopItem, 0);
  EXPECT_FLOAT_EQ(again->topgoodsObject.canvasGroup->alpha, 1.0f);
  Settle();
  EXPECT_EQ(Record()["specialPackage"], db->PlayerInfo.specialPackage);
}

// A stored text that cannot be used must not leave the slots empty: both get an article, and the
// bad text is replaced.
TEST_F(OfferSlots, AnUnreadableStoredOfferDrawsNewOnes) {
  db->PlayerInfo.specialPackage = "0, 9, 0";
  Advance(60);
  StoreManager* s = Make();
  EXPECT_TRUE(s->SlotArticle(true) && s->SlotArticle(false));
  EXPECT_NE(db->PlayerInfo.specialPackage, "0, 9, 0");
}

}  // namespace
}  // namespace qv::test
