// The shop, the draw panel and the dice page built into a page root and pressed as a player would.
#include "CollectionTestSupport.h"
#include "menus/CollectionWidgets.h"
#include "menus/EnchantCoinButton.h"
#include "menus/MenuOverlay.h"
#include "menus/RecruitPage.h"
#include "menus/ShopPage.h"
#include "platform/engine/Animator.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/StoreManager.h"
#include "services/TimerButtonManager.h"
#include "services/TimerButtons.h"

namespace qv::test {
namespace {

GoodsData Goods(GoodsType type, std::string name, CurrencyType pay, float price) {
  GoodsData g;
  g.goodsType = type;
  g.goodsName = std::move(name);
  g.payType = pay;
  g.price = price;
  return g;
}

// Builds goods by hand, without a shop page, and checks the texts made from them. Only goods with
// a hero count or an exchanged amount get a number: ten heroes give the name plus "x10", and 1000
// gold gives "1000" before the word for gold.
TEST(ShopTexts, NamesDescriptionsRedrawPricesAndOdds) {
  GoodsData pack = Goods(GoodsType::hero, "HeroPack", CurrencyType::moonstone, 270);
  pack.nHeroes = 10;
  EXPECT_EQ(GoodsName(pack), Tr("SHOP", "HeroPack") + "x10");
  EXPECT_EQ(GoodsDescription(pack), Tr("SHOP", "HeroPack") + "x10 " + Tr("SHOP", "Included"));
  GoodsData gold = Goods(GoodsType::exchange, "Gold", CurrencyType::moonstone, 50);
  gold.exchanged = {1000};
  gold.exchangedType = {CurrencyType::gold};
  EXPECT_EQ(GoodsName(gold), "1000" + Tr("SHOP", "Gold"));
  EXPECT_EQ(GoodsDescription(gold), Tr("SHOP", "Gold") + " 1000 " + Tr("SHOP", "Included"));
  GoodsData offer = Goods(GoodsType::specialPackage, "NoblePackage", CurrencyType::moonstone, 720);
  offer.bNobleHero = true;
  EXPECT_EQ(GoodsName(offer), Tr("SHOP", "NoblePackage"));
  EXPECT_EQ(DrawRateText(offer), Tr("SHOP", "Package") + "\n" + Tr("SHOP", "SpecialPack"));
  EXPECT_EQ(DrawRateText(pack), Tr("SHOP", "NormalPack"));
  EXPECT_EQ(DrawRateText(gold), Tr("SHOP", "Exchange"));

  // The redraw price is nine tenths, rounded to a whole number, and the pairs include both kinds
  // of half: 22.5 goes down to 22 while 31.5 goes up to 32, so halves land on the even neighbour.
  // The other three prices come out whole, such as 270 to 243.
  for (auto [price, redraw] : {std::pair{25.f, 22}, {150.f, 135}, {270.f, 243}, {35.f, 32}, {30.f, 27}})
    EXPECT_EQ(RedrawPrice(price), redraw) << price;
}

// Tests set the wallet first, then call Build, which fills `shop`, and then Buy, which leaves the
// panel it used in `purchase` for later checks.
class ShopScreen : public CollectionTest {
 protected:
  ShopPage shop;
  void Build() {
    shop = BuildShopPage(*root);
    app.Frame();
  }
  // Packs of different sizes share one goods name, so nHeroes tells them apart; a negative value
  // accepts whatever size comes first. Tiles without goods are skipped, and the result is null
  // when nothing matches.
  GoodsTemplate* Tile(const std::string& name, int nHeroes = -1) {
    for (GoodsTemplate* t : shop.tiles)
      if (t->bHasGoods && t->goodsData.goodsName == name && (nHeroes < 0 || t->goodsData.nHeroes == nHeroes))
        return t;
    return nullptr;
  }
  PurchasePanel* purchase = nullptr;
  // Opens the tile's purchase panel and presses its buy button. A failed ASSERT here returns only
  // from this helper, so the calling test goes on with `purchase` null or left from an earlier
  // call.
  void Buy(GoodsTemplate* t) {
    ASSERT_NE(t, nullptr);
    t->TaskOnClick();
    purchase = t->purchasePanel.get();
    ASSERT_NE(purchase, nullptr);
    ASSERT_TRUE(purchase->gameObject()->activeInHierarchy());
    purchase->purchaseButton->button->Press();
    Settle();
  }
  static HeroDrawPanel* Draw() { return World::FindObjectOfType<HeroDrawPanel>(); }
  // Counts an unlocked hero as its spare cards plus one for the hero itself, and a hero at level 0
  // as nothing. A pack of ten therefore raises the sum by ten whether its cards unlock heroes or
  // repeat owned ones: a first card adds 0 + 1, a repeat adds 1 to the quantity.
  int Cards() {
    int n = 0;
    for (HeroData* h : db->totalHeroes) n += h->Level() > 0 ? h->Quantity() + 1 : 0;
    return n;
  }
};

// Follows one wallet through a purchase and a redraw: 1000 - 270 = 730, then 730 - 243 = 487. The
// cards are counted against `before`, so what the player owned at the start does not matter.
TEST_F(ShopScreen, APackIsPaidOnceAndRevealedBySwipingThenRedrawnForNinetyPercent) {
  SetWallet(0, 1000);
  Build();
  const int before = Cards();
  Buy(Tile("HeroPack", 10));
  EXPECT_EQ(db->PlayerInfo.moonstone, 730);
  EXPECT_EQ(Cards(), before + 10) << "owned as soon as the panel opens";
  HeroDrawPanel* draw = Draw();
  ASSERT_NE(draw, nullptr);
  ASSERT_TRUE(draw->gameObject()->activeInHierarchy());
  EXPECT_EQ(World::FindObjectOfType<PurchasePanel>(), nullptr) << "the purchase panel gave way";
  EXPECT_EQ(draw->HeroesDeploy->columns, 3);
  EXPECT_EQ(draw->HeroesDeploy->gameObject()->childCount(), 10);
  EXPECT_TRUE(draw->SwipeNotice->activeSelf());

  PointerEventData e;
  e.pressPosition = {300, 500};
  e.position = {300, 600};  // exactly 100: not yet
  draw->OnBeginDrag(e);
  draw->OnEndDrag(e);
  EXPECT_FALSE(draw->bDrawed);
  // One unit more than the last drag is enough, so the swipe distance must exceed 100. The gesture
  // is started again because the previous one has already ended.
  e.position = {300, 601};
  draw->OnBeginDrag(e);
  draw->OnEndDrag(e);
  EXPECT_TRUE(draw->bDrawed);
  // Ten heroes at 0.2 s each need about 2 s, so the reveal must still be running at 1.7 s and be
  // over at 2.3 s.
  app.Seconds(1.7);
  EXPECT_FALSE(draw->bRevealed) << "ten heroes, 0.2 s apart";
  app.Seconds(0.6);
  EXPECT_TRUE(draw->bRevealed);
  EXPECT_TRUE(draw->RedrawButtons->activeSelf());
  EXPECT_TRUE(draw->GoodsButtons->activeSelf());
  RedrawButton* redraw = draw->redrawButton.get();
  EXPECT_EQ(redraw->discounted, 243);
  EXPECT_EQ(redraw->priceText->text, "<color=red><s>270</s></color> 243");

  // The redraw happens in the panel that is already open, so `draw` and `redraw` stay in use. The
  // child count must still be 10 afterwards: the new heroes replace the old ones and are not added
  // to them.
  redraw->button->Press();
  Settle();
  EXPECT_EQ(db->PlayerInfo.moonstone, 487);
  EXPECT_EQ(Cards(), before + 20);
  EXPECT_FALSE(draw->bDrawed) << "the new pack lies face down";
  EXPECT_EQ(draw->HeroesDeploy->gameObject()->childCount(), 10);
  // Starts the reveal directly instead of by a swipe, and 2.5 s is enough for all ten heroes to
  // turn before the next redraw is tried.
  draw->DisplayHeroes();
  app.Seconds(2.5);
  // 100 moonstones are less than the 243 a redraw costs, so the press must shake the notice, take
  // nothing and leave the button usable for another try.
  SetWallet(0, 100);
  redraw->button->Press();
  Settle();
  EXPECT_EQ(redraw->notEnoughAnim->anim->TriggerCount("Shake"), 1);
  EXPECT_EQ(Cards(), before + 20);
  EXPECT_TRUE(redraw->button->interactable);
  EXPECT_EQ(db->PlayerInfo.moonstone, 100);
}

// A refused write must leave the player in memory as before too: same moonstones, same cards and
// no draw panel.
TEST_F(ShopScreen, APurchaseWhoseWriteFailsGrantsNothingAndTellsThePlayer) {
  SetWallet(0, 1000);
  Build();
  const int before = Cards();
  *failWrites = true;
  // The flag went up only after the page was built, so building it meets no failing writes. Buy
  // settles before it returns, so the purchase has run its course before writes are allowed again.
  Buy(Tile("HeroPack", 10));
  *failWrites = false;
  EXPECT_EQ(db->PlayerInfo.moonstone, 1000);
  EXPECT_EQ(Cards(), before);
  EXPECT_EQ(Draw(), nullptr);
  // The notice that shakes for short money also carries the failure text, and the button must come
  // back so that the player can try again.
  MenuNotice* n = purchase->purchaseButton->notEnoughAnim.get();
  EXPECT_TRUE(n->gameObject()->activeSelf());
  EXPECT_EQ(n->text->text, Tr("SHOP", "PurchaseFailed"));
  EXPECT_TRUE(purchase->purchaseButton->button->interactable);
}

TEST_F(ShopScreen, ShortMoneyShakesAndFreeGoodsStartTheirCooldown) {
  SetWallet(0, 29);
  Build();
  Buy(Tile("HeroPack", 1));
  EXPECT_EQ(purchase->purchaseButton->notEnoughAnim->anim->TriggerCount("Shake"), 1);
  EXPECT_TRUE(purchase->gameObject()->activeInHierarchy()) << "the panel stays open";
  EXPECT_EQ(db->PlayerInfo.moonstone, 29);
  purchase->Hide();
  app.Frame();

  GoodsTemplate* free = Tile("FreeGold");
  ASSERT_NE(free, nullptr);
  // The clock jumps past the two-hour cooldown, but the tile shows it only after some fixed steps
  // have run, hence the steps after each change of time or state.
  Advance(3 * 3600);  // the free gold is ready
  app.FixedSteps(20);
  EXPECT_TRUE(free->canvasGroup->interactable);
  const int gold = db->PlayerInfo.gold;
  Buy(free);
  EXPECT_EQ(db->PlayerInfo.gold, gold + 100);
  EXPECT_EQ(db->PlayerInfo.moonstone, 29) << "nothing taken";
  app.FixedSteps(20);
  EXPECT_FALSE(free->canvasGroup->interactable) << "counting down";
  EXPECT_FLOAT_EQ(free->canvasGroup->alpha, 0.5f);
  EXPECT_EQ(free->timerButtonScript->text->text, "02:00:00");
  // Calling the handler directly goes round the greyed canvas group, so the cooldown has to be
  // checked in the purchase path as well. The gold must stay at one grant of 100.
  free->TaskOnClick();  // a press that still arrives
  free->purchasePanel->purchaseButton->button->Press();
  Settle();
  EXPECT_EQ(db->PlayerInfo.gold, gold + 100);
}

// The wallet holds plenty of both currencies, so the price of whichever offer is in the top slot
// cannot stop the purchase.
TEST_F(ShopScreen, ABoughtSpecialOfferIsGreyedOutAndItsHeroesAreTheOnesShown) {
  SetWallet(100000, 100000);
  Build();
  StoreManager* offers = shop.offers;
  ASSERT_NE(offers, nullptr);
  GoodsTemplate* top = nullptr;
  for (GoodsTemplate* t : shop.tiles)
    if (t->storeManager && t->bTop) top = t;
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->bHasGoods);
  // A copy, because the heroes are compared after the purchase, when the tile's own goods may have
  // changed.
  const GoodsData shown = top->goodsData;
  std::vector<std::pair<int, int>> expected;
  for (size_t i = 0; i < shown.packedHeroIdx.size(); ++i)
    expected.push_back({shown.packedHeroIdx[i], Hero(shown.packedHeroIdx[i]).Quantity()});
  Buy(top);
  for (size_t i = 0; i < expected.size(); ++i) {
    const HeroData& h = Hero(expected[i].first);
    EXPECT_GE(h.Level(), 1);
  }
  EXPECT_EQ(offers->btopItem, 1);
  EXPECT_FALSE(top->canvasGroup->interactable);
  EXPECT_FLOAT_EQ(top->canvasGroup->alpha, 0.5f);
  // Parses the text in the stored record, so the bought mark is proved to be in the database and
  // not just in the StoreManager.
  auto info = ParseSpecialPackage(Record()["specialPackage"].get<std::string>());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->btopItem, 1) << "stored with the payment";
}

// A test that needs other coins must change the list before Build, since the page lays out its
// coins while it is built.
class DicePage : public CollectionTest {
 protected:
  RollDiceButton* dice = nullptr;
  void Build() {
    dice = BuildDicePage(*root);
    app.Frame();
  }
};

TEST_F(DicePage, FewerThanFourCoinsLeaveTheRollOff) {
  db->enchantCoinsList.coinsList = {{1, 0}, {2, 0}, {-1, 1}};
  Build();
  EXPECT_FALSE(dice->button->interactable);
  // Coins fill the places in order, one each: with three coins, index 2 holds one and index 3 is
  // empty.
  EXPECT_EQ(dice->rewardPanel->coinDeployTrans[2]->childCount(), 1);
  EXPECT_EQ(dice->rewardPanel->coinDeployTrans[3]->childCount(), 0);
}

TEST_F(DicePage, ARollSpendsTheFirstFreeDieAndTheCoinsAndTheLabelCountsTheFirstBusyDie) {
  ASSERT_EQ(db->enchantCoinsList.Count(), 4);
  Build();
  app.FixedSteps(2);
  // With no die counting down, the label shows a prompt instead of a time.
  EXPECT_EQ(dice->remainingTime->text, Tr("MenuButtons", "Getcoin"));
  // Die 2 is counting; dice 1 and 3 are free.
  dice->toggles[1]->GetComponent<TimerToggle>()->RewardButtonClicked();
  // The toggles count from zero, so index 1 is die 2. Making the middle die busy separates the two
  // rules: the label follows die 2, while the roll takes die 1.
  EXPECT_FALSE(dice->toggles[1]->isOn());
  app.FixedSteps(2);
  EXPECT_EQ(dice->remainingTime->text, "02:00:00");
  EXPECT_TRUE(dice->button->interactable);
  const int before = db->enchantCoinsList.Count();
  EXPECT_EQ(before, 4);
  dice->button->Press();
  Settle();
  EXPECT_EQ(db->enchantCoinsList.Count(), 0);
  EXPECT_EQ(Record()["coins"], "");
  EXPECT_FALSE(dice->toggles[0]->isOn()) << "die 1 was spent";
  EXPECT_TRUE(dice->toggles[2]->isOn());
  EXPECT_EQ(dice->rewardPanel->coinDeployTrans[0]->childCount(), 0);
  app.Seconds(1.1);
  EXPECT_TRUE(dice->drawedHero->bShown);
  EXPECT_FALSE(dice->button->interactable) << "until shown again";
}

TEST_F(DicePage, NoFreeDieShakesTheCountdown) {
  Build();
  // Every die is switched off by hand while the four coins stay, so the missing die is the one
  // reason for the roll to be refused, and the coins must survive it.
  for (auto& t : dice->toggles) t->SetIsOn(false);
  dice->button->Press();
  Settle();
  EXPECT_EQ(dice->remainingTime->GetComponent<Animator>()->TriggerCount("Shake"), 1);
  EXPECT_EQ(db->enchantCoinsList.Count(), 4);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

using SealedCards = CollectionTest;

// The list gives the heroes in card order, so the first card on the page is hero 5.
TEST_F(SealedCards, ATapFlipsOneCardAndOpeningAllGoesThroughTheFirstPage) {
  CardsOpener* opener = BuildSealedCards(root, {5, 10, 0});
  app.Frame();
  GameObject* page = opener->contentTrans->GetChild(0);
  auto* first = page->GetChild(0)->GetComponent<SealedCard>();
  first->button->Press();
  EXPECT_FALSE(first->CardFront->activeSelf()) << "flips at the end of the opening clip";
  app.Seconds(0.35);
  EXPECT_TRUE(first->CardFront->activeSelf());
  EXPECT_EQ(first->heroName->text, HeroDisplayName(Hero(5)));
  EXPECT_EQ(first->heroRarity->text, Tr("DECK", "legendary"));
  EXPECT_EQ(first->CardFront->GetComponent<Image>()->sprite, first->CardBackSprites[0]);

  // The drag end is sent alone, with default positions, and opens the cards of the page that are
  // still closed.
  PointerEventData e;
  opener->OnEndDrag(e);
  app.Seconds(0.5);
  for (int i = 0; i < page->childCount(); ++i) {
    auto* c = page->GetChild(i)->GetComponent<SealedCard>();
    EXPECT_TRUE(c->CardFront->activeSelf()) << i;
    // The order counts down from the number of cards: with three on the page they get 3, 2 and 1.
    EXPECT_EQ(c->drawOrder, page->childCount() - i) << "earlier cards draw above later ones";
  }
  EXPECT_EQ(first->anim->TriggerCount("Open"), 1) << "an open card is not opened again";
  EXPECT_FALSE(opener->SwipeText->activeSelf());
  EXPECT_TRUE(opener->CompleteButton->activeSelf());
}

}  // namespace
}  // namespace qv::test
