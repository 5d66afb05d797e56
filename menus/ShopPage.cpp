/*
 * Builds the shop's pages and carries a purchase from the tapped tile to the stored result.
 * BuildShopPage loads the goods, wires tiles under inactive objects and switches the page on last,
 * so that OnEnable code finds its fields filled. A tap on a tile opens a purchase overlay and
 * copies the tile's goods into the panel, which copies them into its buy button. The button passes
 * the server gate, commits the purchase and, on success, closes the panel, greys a bought special
 * offer and opens the draw panel for drawn heroes. Asynchronous callbacks hold Refs and test them
 * before use.
 */
#include "menus/ShopPage.h"

#include "data/DBManager.h"
#include "heroes/HeroTexts.h"
#include "menus/CollectionWidgets.h"
#include "menus/MenuOverlay.h"
#include "menus/RecruitPage.h"
#include "platform/services/Log.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiFactory.h"
#include "services/LeagueRewardItem.h"
#include "services/ServerGate.h"
#include "services/StoreManager.h"
#include "services/TimerButtonManager.h"
#include "services/TimerButtons.h"

namespace qv {

namespace {
using Status = DBManager::CollectionStatus;

// Only the first entry of exchanged is shown; an empty list gives an empty string, so the index is
// never read out of range.
std::string Amount(const GoodsData& g) {
  return g.exchanged.empty() ? "" : std::to_string(g.exchanged[0]);
}
std::string Times(int n) {
  std::string s = "x";
  s += std::to_string(n);
  return s;
}
}  // namespace

// The amount goes in front of the translated name and the hero count behind it: an exchange of 500
// reads "500" plus the name, a pack of 10 heroes the name plus "x10". A specialPackage takes the
// default branch and shows its name alone.
std::string GoodsName(const GoodsData& g) {
  const std::string entry = Tr("SHOP", g.goodsName);
  switch (g.goodsType) {
    case GoodsType::package:
    case GoodsType::exchange:
      return Amount(g) + entry;
    case GoodsType::hero:
    case GoodsType::noblehero:
      return entry + Times(g.nHeroes);
    default:
      return entry;
  }
}

// Chooses by type as GoodsName does, but puts the amount after the name and ends with the
// translated "Included". A pack of 10 heroes gives the name, "x10", a space and that word.
std::string GoodsDescription(const GoodsData& g) {
  const std::string entry = Tr("SHOP", g.goodsName);
  std::string first;
  switch (g.goodsType) {
    case GoodsType::package:
    case GoodsType::exchange:
      first = entry + " " + Amount(g);
      break;
    case GoodsType::hero:
    case GoodsType::noblehero:
      first = entry + Times(g.nHeroes);
      break;
    default:
      first = entry;
      break;
  }
  return first + " " + Tr("SHOP", "Included");
}

// The pieces add up instead of excluding each other, since a package can also hold a noble hero
// draw. A specialPackage with bNobleHero gives the "Package" text, a line break and the
// "SpecialPack" text; a plain hero pack gives "NormalPack" alone.
std::string DrawRateText(const GoodsData& g) {
  std::string s;
  if (g.goodsType == GoodsType::hero) s += Tr("SHOP", "NormalPack");
  if (g.goodsType == GoodsType::specialPackage || g.goodsType == GoodsType::package)
    s += Tr("SHOP", "Package");
  if (g.bNobleHero && g.goodsType == GoodsType::specialPackage) s += "\n";
  if (g.goodsType == GoodsType::noblehero || g.bNobleHero) s += Tr("SHOP", "SpecialPack");
  if (g.goodsType == GoodsType::exchange) s += Tr("SHOP", "Exchange");
  return s;
}

std::string GoodsSprite(const GoodsData& g) {
  if (!g.goodsImage.empty() && SpriteLibrary::Has(g.goodsImage)) return g.goodsImage;
  switch (g.goodsType) {
    case GoodsType::exchange:
      // An exchange is pictured by the currency it grants, not the one it costs. The empty test
      // must come first, as it guards the read of entry 0; an empty list falls to the gold icon.
      return !g.exchangedType.empty() && g.exchangedType[0] == CurrencyType::moonstone ? "MoonstoneIcon"
                                                                                       : "GoldIcon";
    case GoodsType::noblehero:
    case GoodsType::specialPackage:
      return "Star";
    default:
      return "sealedHero";
  }
}

// ---- GoodsTemplate ----------------------------------------------------------------------------------------

void GoodsTemplate::OnEnable() {
  // MakeTile fills button but leaves canvasGroup unset, so the group is found here on the first
  // enable and kept.
  if (!button) button = GetComponent<Button>();
  if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
  // The opacity follows the interactable flag, so a tile that was locked while hidden comes back
  // greyed at 0.5.
  if (auto* g = canvasGroup.get()) g->alpha = g->interactable ? 1.0f : 0.5f;
  UpdateGoodsInfo();
  // The handler is registered under this tile as its owner, which is the key OnDisable uses to
  // remove it. The pair keeps one handler per enabled tile however often the shop is shown.
  if (auto* b = button.get()) b->onClick.Add(this, [this] { TaskOnClick(); });
}

void GoodsTemplate::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
}

void GoodsTemplate::UpdateGoodsInfo() {
  // A special-offer tile is made without goods and gets them later through the slot's onArticle;
  // until then its texts stay empty.
  if (!bHasGoods) return;
  if (auto* i = goodsImage.get()) i->sprite = GoodsSprite(goodsData);
  if (auto* n = goodsName.get()) n->text = GoodsName(goodsData);
  if (auto* p = price.get())
    p->text =
        goodsData.payType == CurrencyType::none ? Tr("SHOP", "Free") : FormatSkillValue(goodsData.price);
  goodsDesc = goodsData.goodsDesc;
  if (auto* i = priceIcon.get()) {
    // Free goods show the word "Free" in place of a number, so the currency icon is hidden with
    // them. Otherwise gold takes icon 0 and any other currency icon 1.
    const bool shown = goodsData.payType != CurrencyType::none;
    i->gameObject()->SetActive(shown);
    if (shown) i->sprite = priceIcons[goodsData.payType == CurrencyType::gold ? 0 : 1];
  }
}

// The order matters: the panel needs goodsTemplate and the item row before UpdatePurchasePanel,
// which hands the tile to the buy button and clones the row's children. A null panel means no
// overlay was built, and the tap then has no further effect.
void GoodsTemplate::TaskOnClick() {
  if (!bHasGoods) return;
  PurchasePanel* p = OpenPurchasePanel();
  purchasePanel = p;
  if (!p) return;
  p->goodsTemplate = this;
  // Other goods types pass an empty Ref, so the panel has no item row to copy from.
  p->itemGroupInGoodsTemplate =
      goodsData.goodsType == GoodsType::specialPackage ? itemGroup : Ref<GameObject>();
  p->UpdatePurchasePanel(goodsData);
  p->Show();
}

// Does nothing on a tile without a cooldown: MakeTile sets timerButtonScript only for goods that
// carry a timerButton.
void GoodsTemplate::TimeLimitActivate() {
  if (auto* t = timerButtonScript.get()) t->RewardButtonClicked();
}

// Called once a special offer's purchase is stored. It passes bTop to the StoreManager to tell the
// two slots apart, then locks and greys the tile at once, with the same 0.5 that OnEnable uses for
// a locked tile.
void GoodsTemplate::ButtonIteractionSettings() {
  if (auto* s = storeManager.get()) s->SendBuyInfo(bTop);
  if (auto* g = canvasGroup.get()) {
    g->interactable = false;
    g->alpha = 0.5f;
  }
}

// ---- PurchasePanel ----------------------------------------------------------------------------------------

void PurchasePanel::UpdatePurchasePanel(const GoodsData& gData) {
  // The panel keeps its own copy because OnDisable later reads the goods type from it to decide
  // whether to clear the item row.
  goodsData = gData;
  PurchaseButton* b = purchaseButton.get();
  if (b) {
    // The buy button is switched off here and on again at the end, because its OnEnable is what
    // draws the price and currency icon. Left on, it would keep showing the price of the previous
    // goods.
    b->gameObject()->SetActive(false);
    b->goodsTemplate = goodsTemplate;
    if (auto* n = b->notEnoughAnim.get()) n->gameObject()->SetActive(false);  // said of the goods before
  }
  if (auto* n = goodsName.get()) n->text = GoodsName(gData);
  if (auto* d = goodsDesc.get()) d->text = GoodsDescription(gData);
  // The old items are removed first, from the last child down. The loop needs DestroyImmediate: it
  // ends only when childCount falls with each pass, which a deferred destroy would not give.
  if (GameObject* mine = itemGroup.get()) {
    while (mine->childCount() > 0) World::DestroyImmediate(mine->GetChild(mine->childCount() - 1));
    // The tile's items are cloned, not moved, so the tile keeps its own row while the panel shows
    // the copies.
    if (gData.goodsType == GoodsType::specialPackage)
      if (GameObject* theirs = itemGroupInGoodsTemplate.get())
        for (const auto& child : theirs->children()) World::Instantiate(child.get(), mine);
  }
  if (auto* i = goodsImage.get()) {
    // The single picture gives way to the item row for a special package, as both are placed
    // around the same point, 220 below the panel's top.
    i->gameObject()->SetActive(gData.goodsType != GoodsType::specialPackage);
    i->sprite = GoodsSprite(gData);
  }
  if (auto* r = drawRate.get()) r->popUpStrings = {DrawRateText(gData)};
  if (b) {
    // The goods must be in place before the button is activated, since its OnEnable reads them.
    b->goodsData = gData;
    b->gameObject()->SetActive(true);
  }
}

void PurchasePanel::Show() {
  if (auto* l = layer.get()) l->SetActive(true);
  gameObject()->SetActive(true);
}

void PurchasePanel::Hide() {
  // Closing the overlay is the normal way out; when CloseMenuOverlay returns false, the layer is
  // merely switched off.
  if (!CloseMenuOverlay("Purchase"))
    if (auto* l = layer.get()) l->SetActive(false);
}

// Drops the cloned items when the panel goes away. Only a specialPackage ever puts clones in the
// row, so other goods have nothing to clear.
void PurchasePanel::OnDisable() {
  if (goodsData.goodsType == GoodsType::specialPackage)
    if (GameObject* mine = itemGroup.get())
      while (mine->childCount() > 0) World::DestroyImmediate(mine->GetChild(mine->childCount() - 1));
}

// ---- PurchaseButton ---------------------------------------------------------------------------------------

void PurchaseButton::OnEnable() {
  // Runs on each reactivation by UpdatePurchasePanel and redraws price and icon from the goods
  // just assigned, with the same free and gold rules as the tile.
  if (auto* i = payType.get()) {
    const bool shown = goodsData.payType != CurrencyType::none;
    i->gameObject()->SetActive(shown);
    if (shown) i->sprite = payTypeIcons[goodsData.payType == CurrencyType::gold ? 0 : 1];
  }
  if (auto* t = priceText.get())
    t->text =
        goodsData.payType == CurrencyType::none ? Tr("SHOP", "Free") : FormatSkillValue(goodsData.price);
  if (auto* b = button.get()) b->onClick.Add(this, [this] { PurchaseProcess(); });
}

void PurchaseButton::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
}

// Runs in three steps: the server gate, the cooldown check with the timer started, then the stored
// write, whose result decides what is shown. The heroes come back in the outcome already stored,
// so the draw panel only reveals them.
void PurchaseButton::PurchaseProcess() {
  // Blocks a second tap while the gate and the write are pending, which would otherwise start a
  // second purchase.
  if (auto* b = button.get()) b->interactable = false;
  // The callbacks capture this Ref and not the raw pointer, because the panel may be closed before
  // an answer comes.
  Ref<PurchaseButton> self(this);
  PassServerGate(this, [self](bool open) {
    PurchaseButton* pb = self.get();
    DBManager* db = DBManager::Instance();
    if (!pb || !open || !db) return;
    GoodsTemplate* tile = pb->goodsTemplate.get();
    // A copy, so that the result handler works with the goods that were paid for even if the
    // button has been given others or is gone.
    const GoodsData goods = pb->goodsData;
    // A time-limited article is used before it is stored: a game killed in between loses one free claim
    // rather than granting it twice. A failed write gives the claim back.
    std::optional<TimerButtonIDs> timer = goods.timerButton;
    // The cooldown is still running: nothing is stored, the timer is left as it is and the button
    // can be pressed again.
    if (timer && !TimerButtonManager::Instance()->TimeExpired(*timer)) {
      if (auto* b = pb->button.get()) b->interactable = true;
      return;
    }
    if (tile) tile->TimeLimitActivate();
    // Stays empty except for a specialPackage whose tile has a StoreManager. The offer state with
    // this slot marked as bought then goes into the same commit as the goods, so the two cannot
    // get out of step.
    std::optional<SpecialPackageInfo> offer;
    if (goods.goodsType == GoodsType::specialPackage && tile && tile->storeManager)
      offer = tile->storeManager->StateWithBought(tile->bTop);
    db->CommitPurchase(goods, offer).Then([self, goods, timer](const Async<DBManager::CollectionOutcome>& r) {
      PurchaseButton* b = self.get();
      const DBManager::CollectionOutcome& o = r.Result();
      // Stands before the test of b so that the claim is given back even when the panel was closed
      // during the write. It covers every outcome that is not Done, a short balance included.
      if (!o.Done() && timer) {
        auto* m = TimerButtonManager::Instance();
        if (const TimerProperties* t = m->Find(*timer)) m->ModifyTime(*timer, t->timeToPass, true);
      }
      // From here on only the display is touched; purchase and timer are already settled, so a
      // missing button loses nothing.
      if (!b) return;
      b->bSucceed = o.Done();
      GoodsTemplate* t = b->goodsTemplate.get();
      if (o.Done()) {
        // The purchase panel gives way to the draw panel when heroes were drawn.
        if (auto* p = b->PurchasePanel_.get()) p->Hide();
        if (goods.goodsType == GoodsType::specialPackage && t) t->ButtonIteractionSettings();
        // Hero and noblehero packs draw heroes, and a specialPackage does only with bNobleHero.
        // Other goods, such as exchanges, end with the panel closing.
        const bool draws = goods.goodsType == GoodsType::hero || goods.goodsType == GoodsType::noblehero ||
                           (goods.goodsType == GoodsType::specialPackage && goods.bNobleHero);
        if (draws)
          if (HeroDrawPanel* draw = OpenDrawPanel())
            draw->Open(goods, goods.goodsType == GoodsType::specialPackage, o.heroes);
      } else if (o.status == Status::NotEnough) {
        // Being short asks for the shaking notice with true; a failed write passes false and shows
        // its text only.
        if (auto* n = b->notEnoughAnim.get()) n->Show(Tr("SHOP", "NotEnough"), true);
      } else if (o.status == Status::WriteFailed) {
        if (auto* n = b->notEnoughAnim.get()) n->Show(Tr("SHOP", "PurchaseFailed"), false);
      }
      if (auto* btn = b->button.get()) btn->interactable = true;
    });
  });
}

// ---- PageTitle --------------------------------------------------------------------------------------------

void PageTitle::OnEnable() {
  // The order must match the order in which BuildShopPage adds the pages, since ChangeTitle
  // receives the page index. There must also be one key for each of the three labels.
  const char* keys[] = {"Recruitment", "Moonstones", "Exchanges"};
  for (size_t i = 0; i < pageTitle.size(); ++i) {
    pageTitleText[i] = Tr("SHOP", keys[i]);
    if (auto* l = pageTitle[i].get()) l->text = pageTitleText[i];
  }
  if (auto* v = pages.get()) v->ScrollToPage(0, true);
  // Set directly, so the first title does not depend on the scroll reporting a page change.
  ChangeTitle(0);
}

// Hides all three labels; the next OnEnable shows the first one again through ChangeTitle.
void PageTitle::OnDisable() {
  for (auto& t : pageTitle)
    if (auto* l = t.get()) l->gameObject()->SetActive(false);
}

// Shows the label whose position equals index and hides the others. An index outside 0 to 2 hides
// them all.
void PageTitle::ChangeTitle(int index) {
  for (size_t i = 0; i < pageTitle.size(); ++i)
    if (auto* l = pageTitle[i].get()) l->gameObject()->SetActive(static_cast<int>(i) == index);
}

// ---- building ---------------------------------------------------------------------------------------------

namespace {
// Makes one tile and returns it inactive, so the caller can finish the wiring before activating
// it. Null goods leave bHasGoods false, as the special-offer slots need. Given goods are copied,
// so the pointer need only be valid during the call. The large flag selects the wide layout of the
// offers.
GoodsTemplate* MakeTile(GameObject* parent, const GoodsData* goods, PurchasePanel* panel, bool large) {
  Image* bg = ui::CreatePanel(parent, "Panel", Color::FromRGBA8(54, 60, 86), "GoodsTemplate");
  GameObject* go = bg->gameObject();
  go->SetActive(false);
  Button* button = go->AddComponent<Button>();
  button->targetGraphic = bg;
  go->AddComponent<CanvasGroup>();
  auto* t = go->AddComponent<GoodsTemplate>();
  t->button = button;
  t->purchasePanel = panel;
  if (goods) {
    t->goodsData = *goods;
    t->bHasGoods = true;
  }
  Image* image = ui::CreateImage(go, "sealedHero", Color::White(), "GoodsImage");
  image->preserveAspect = true;
  image->raycastTarget = false;
  PlaceAt(image->gameObject(), {0.5f, 1}, {0, -90}, {120, 120});
  // Replaces the placement just made: the large tile has its picture in the top left corner, which
  // leaves the middle for the item row.
  if (large) PlaceAt(image->gameObject(), {0, 1}, {80, -80}, {110, 110});
  t->goodsImage = image;
  Label* name = ui::CreateLabel(go, "", 22, Color::White(), TextAnchor::MiddleCenter, "GoodsName");
  name->shrinkToFit = true;
  PlaceAt(name->gameObject(), {0.5f, 0}, {0, large ? 160.f : 86.f}, {large ? 600.f : 200.f, 34});
  t->goodsName = name;
  Label* count =
      ui::CreateLabel(go, "", 20, Color::FromRGBA8(200, 200, 220), TextAnchor::MiddleCenter, "TextCount");
  PlaceAt(count->gameObject(), {0.5f, 1}, {0, -18}, {200, 28});
  t->textCount = count;
  Image* icon = ui::CreateImage(go, "MoonstoneIcon", Color::White(), "PriceIcon");
  icon->raycastTarget = false;
  PlaceAt(icon->gameObject(), {0.5f, 0}, {-50, 40}, {32, 32});
  t->priceIcon = icon;
  Label* price = ui::CreateLabel(go, "", 26, Color::White(), TextAnchor::MiddleLeft, "Price");
  price->shrinkToFit = true;
  PlaceAt(price->gameObject(), {0.5f, 0}, {30, 40}, {120, 36});
  t->price = price;
  // Only time-limited goods get a countdown. It sits on the same spot as textCount.
  if (goods && goods->timerButton) {
    GameObject* timer = World::Create("Cooldown", go);
    PlaceAt(timer, {0.5f, 1}, {0, -18}, {200, 28});
    // Kept off until buttonID, text and canvasGroup are set, so that the script does not start on
    // empty fields.
    timer->SetActive(false);
    Label* countdown =
        ui::CreateLabel(timer, "", 20, Color::FromRGBA8(255, 220, 120), TextAnchor::MiddleCenter, "Text");
    RectOf(countdown->gameObject())->Stretch();
    auto* s = timer->AddComponent<TimerButtonScript>();
    s->buttonID = *goods->timerButton;
    s->text = countdown;
    // This is the tile's own group, so the timer script acts on the whole tile and not just on the
    // countdown.
    s->canvasGroup = go->GetComponent<CanvasGroup>();
    t->timerButtonScript = s;
    // The tile itself is still inactive, so the script does not come alive until the caller
    // activates the tile and its parents.
    timer->SetActive(true);
  }
  return t;
}

// The league reward on offer, taken each time its cooldown has run out.
LeagueRewardItem* MakeLeagueRewardTile(GameObject* parent) {
  Image* bg = ui::CreatePanel(parent, "Panel", Color::FromRGBA8(70, 60, 40), "LeagueReward");
  GameObject* go = bg->gameObject();
  // Off while the parts are built and handed to the LeagueRewardItem. Unlike MakeTile, this
  // function switches the tile on itself before returning.
  go->SetActive(false);
  Button* button = go->AddComponent<Button>();
  button->targetGraphic = bg;
  Label* title =
      ui::CreateLabel(go, Tr("SHOP", "LeagueReward"), 22, Color::White(), TextAnchor::MiddleCenter, "Title");
  title->shrinkToFit = true;
  PlaceAt(title->gameObject(), {0.5f, 1}, {0, -24}, {200, 32});
  Image* icon = ui::CreateImage(go, "GoldIcon", Color::White(), "Icon");
  icon->preserveAspect = true;
  PlaceAt(icon->gameObject(), {0.5f, 1}, {0, -110}, {110, 110});
  Label* value = ui::CreateLabel(go, "", 28, Color::White(), TextAnchor::MiddleCenter, "Value");
  PlaceAt(value->gameObject(), {0.5f, 0}, {0, 86}, {200, 36});
  Label* countdown =
      ui::CreateLabel(go, "", 22, Color::FromRGBA8(255, 220, 120), TextAnchor::MiddleCenter, "Countdown");
  PlaceAt(countdown->gameObject(), {0.5f, 0}, {0, 40}, {200, 32});
  Label* fx =
      ui::CreateLabel(go, "+", 60, Color::FromRGBA8(255, 230, 120), TextAnchor::MiddleCenter, "RewardFX");
  PlaceAt(fx->gameObject(), {0.5f, 0.5f}, {0, 0}, {120, 120});
  auto* item = go->AddComponent<LeagueRewardItem>();
  item->buttonScript = button;
  item->buttonText = countdown;
  item->icon = icon;
  item->valueText = value;
  item->RewardFX = fx->gameObject();
  go->SetActive(true);
  return item;
}

// Adds a page and returns the grid inside it, so callers put tiles under the grid and not under
// the page. Three columns of 220 with two gaps of 12 make a row 684 wide.
GameObject* ShopPageGrid(ScrollView* view, const std::string& name) {
  GameObject* page = ui::AddPage(view, name);
  GridLayoutGroup* g = ui::CreateGrid(page, 3, {220, 280}, {12, 12});
  g->centerHorizontally = true;
  g->paddingTop = 10;
  RectOf(g->gameObject())->Stretch();
  return g->gameObject();
}

PurchasePanel* MakePurchasePanel(GameObject* layer) {
  Image* bg = ui::CreatePanel(layer, "PanelDark", Color::FromRGBA8(36, 40, 60, 250), "PurchasePanel");
  GameObject* p = bg->gameObject();
  PlaceAt(p, {0.5f, 0.5f}, {0, 0}, {640, 720});
  // Stays off until OpenPurchasePanel has received the overlay and set it as the layer.
  p->SetActive(false);
  auto* panel = p->AddComponent<PurchasePanel>();
  panel->layer = layer;
  Label* name = ui::CreateLabel(p, "", 36, Color::White(), TextAnchor::MiddleCenter, "GoodsName");
  name->shrinkToFit = true;
  PlaceAt(name->gameObject(), {0.5f, 1}, {0, -50}, {560, 56});
  panel->goodsName = name;
  Image* image = ui::CreateImage(p, "sealedHero", Color::White(), "GoodsImage");
  image->preserveAspect = true;
  PlaceAt(image->gameObject(), {0.5f, 1}, {0, -220}, {220, 220});
  panel->goodsImage = image;
  GameObject* items = World::Create("ItemGroup", p);
  PlaceAt(items, {0.5f, 1}, {0, -220}, {600, 110});
  GridLayoutGroup* itemGrid = items->AddComponent<GridLayoutGroup>();
  // Six cells of 90 with five gaps of 8 take 580, which fits the row's width of 600.
  itemGrid->columns = 6;
  itemGrid->cellSize = {90, 90};
  itemGrid->spacing = {8, 8};
  itemGrid->centerHorizontally = true;
  panel->itemGroup = items;
  Label* desc =
      ui::CreateLabel(p, "", 26, Color::FromRGBA8(210, 210, 225), TextAnchor::MiddleCenter, "GoodsDesc");
  desc->shrinkToFit = true;
  PlaceAt(desc->gameObject(), {0.5f, 1}, {0, -390}, {560, 80});
  panel->goodsDesc = desc;
  Button* rate = ui::CreateButton(p, "?", "ButtonBlue", "DrawRate");
  PlaceAt(rate->gameObject(), {0, 1}, {50, -50}, {60, 60});
  panel->drawRate = AddPopupPressed(rate->gameObject(), 480);

  Button* buy = ui::CreateButton(p, "", "ButtonGreen", "PurchaseButton");
  PlaceAt(buy->gameObject(), {0.5f, 0}, {0, 90}, {300, 90});
  // The button has no goods yet; UpdatePurchasePanel switches it on once they are assigned.
  buy->gameObject()->SetActive(false);
  auto* pb = buy->gameObject()->AddComponent<PurchaseButton>();
  pb->button = buy;
  pb->payType = ui::CreateImage(buy->gameObject(), "MoonstoneIcon", Color::White(), "PayType");
  PlaceAt(pb->payType->gameObject(), {0.5f, 0.5f}, {-70, 0}, {40, 40});
  // The button's own label serves as the price text and is moved right to make room for the
  // currency icon on the left.
  pb->priceText = ui::ButtonLabel(buy);
  PlaceAt(pb->priceText->gameObject(), {0.5f, 0.5f}, {30, 0}, {160, 60});
  pb->PurchasePanel_ = panel;
  pb->notEnoughAnim = CreateMenuNotice(p, {0.5f, 0}, {0, 200});
  panel->purchaseButton = pb;
  Button* close = ui::CreateButton(p, "X", "ButtonRed", "CloseButton");
  PlaceAt(close->gameObject(), {1, 1}, {-40, -40}, {64, 64});
  Ref<PurchasePanel> pr(panel);
  close->onClick.Add(panel, [pr] {
    if (pr) pr->Hide();
  });
  return panel;
}
}  // namespace

// Builds the page top down and returns plain pointers into it. They do not own anything and are
// valid only as long as the page's objects exist.
ShopPage BuildShopPage(GameObject& pageRoot) {
  GameObject* root = &pageRoot;
  ShopPage shop;
  DBManager* db = DBManager::Instance();
  std::vector<std::string> errors;
  std::optional<GoodsListData> goods =
      GoodsListData::LoadDefault(db ? db->CatalogueSize() : kCatalogueSize, &errors);
  if (!goods) {
    Log::Error("shop: the goods could not be read; the shop is empty");
    // An empty list keeps the rest of the function valid: the pages, both offer slots and the
    // league reward are still built, only without card or exchange tiles.
    goods = GoodsListData{};
  }

  GameObject* page = World::Create("ShopPage", root);
  page->SetActive(false);
  RectOf(page)->Stretch();

  auto* titles = page->AddComponent<PageTitle>();
  for (size_t i = 0; i < titles->pageTitle.size(); ++i) {
    Label* l =
        ui::CreateLabel(page, "", 36, Color::White(), TextAnchor::MiddleCenter, "Title" + std::to_string(i));
    // All three titles share one place, which is why ChangeTitle must leave only one of them
    // active.
    PlaceAt(l->gameObject(), {0.5f, 1}, {0, -40}, {600, 56});
    titles->pageTitle[i] = l;
  }
  shop.titles = titles;

  ScrollView* view = ui::CreatePageView(page, "ShopPages");
  titles->pages = view;
  RectOf(view->gameObject())->Stretch(0, 0, 0, 80);
  Ref<PageTitle> tr(titles);
  view->onPageChanged.Add(titles, [tr](int p) {
    if (tr) tr->ChangeTitle(p);
  });

  PurchasePanel* panel = nullptr;  // each tile opens its own (OpenPurchasePanel)

  GameObject* cards = ShopPageGrid(view, "Recruitment");
  // The tiles copy their goods, so the list may go out of scope when this function returns.
  for (const GoodsData& g : goods->Cards) shop.tiles.push_back(MakeTile(cards, &g, panel, false));

  GameObject* offersPage = ui::AddPage(view, "Moonstones");
  GameObject* offerObj = World::Create("StoreManager", offersPage);
  // The StoreManager stays off until its goods, both slots and both time labels are set.
  offerObj->SetActive(false);
  RectOf(offerObj)->Stretch();
  auto* offers = offerObj->AddComponent<StoreManager>();
  offers->goodsDatas = goods->SpecialOffer;
  // The first pass makes the top slot, the second the bottom one. The tiles are 390 high and their
  // positions 410 apart (200 and 610 below the top), which leaves a gap of 20.
  for (int s = 0; s < 2; ++s) {
    const bool top = s == 0;
    GoodsTemplate* tile = MakeTile(offerObj, nullptr, panel, true);
    PlaceAt(tile->gameObject(), {0.5f, 1}, {0, top ? -200.f : -610.f}, {660, 390});
    tile->storeManager = offers;
    tile->bTop = top;
    GameObject* row = World::Create("ItemGroup", tile->gameObject());
    PlaceAt(row, {0.5f, 1}, {60, -90}, {520, 110});
    GridLayoutGroup* rowGrid = row->AddComponent<GridLayoutGroup>();
    rowGrid->columns = 5;
    // Five cells of 96 with four gaps of 8 take 512 of the row's 520.
    rowGrid->cellSize = {96, 96};
    rowGrid->spacing = {8, 8};
    tile->itemGroup = row;
    Label* timer = ui::CreateLabel(tile->gameObject(), "", 22, Color::FromRGBA8(255, 220, 120),
                                   TextAnchor::MiddleRight, "Timer");
    PlaceAt(timer->gameObject(), {1, 1}, {-110, -22}, {200, 30});
    StoreManager::OfferSlot& slot = top ? offers->topgoodsObject : offers->botgoodsObject;
    slot.canvasGroup = tile->gameObject()->GetComponent<CanvasGroup>();
    // The slot and the tile share this row: what the slot has in it is what the purchase panel
    // clones on a tap.
    slot.itemRow = row;
    Ref<GoodsTemplate> tileRef(tile);
    // Hands a slot's article to its tile. The goods and bHasGoods must be set before
    // UpdateGoodsInfo, which returns at once without the flag.
    slot.onArticle = [tileRef](const GoodsData& article, bool) {
      if (GoodsTemplate* t = tileRef.get()) {
        t->goodsData = article;
        t->bHasGoods = true;
        t->UpdateGoodsInfo();
      }
    };
    (top ? offers->topTimeText : offers->botTimeText) = timer;
    tile->gameObject()->SetActive(true);
    shop.tiles.push_back(tile);
  }
  offerObj->SetActive(true);
  shop.offers = offers;

  GameObject* exchanges = ShopPageGrid(view, "Exchanges");
  for (const GoodsData& g : goods->Exchanges) shop.tiles.push_back(MakeTile(exchanges, &g, panel, false));
  // The page is still inactive, so this only marks the tiles as active; they are enabled when the
  // page is switched on below. For the two offer tiles it repeats what the loop has done.
  for (GoodsTemplate* t : shop.tiles) t->gameObject()->SetActive(true);
  // Kept in a field of its own, as it is not a GoodsTemplate and cannot be listed in tiles.
  shop.leagueReward = MakeLeagueRewardTile(exchanges);

  page->SetActive(true);
  return shop;
}

// The build callback fills the local panel by reference, so it has to run before
// OpenCollectionOverlay returns. If it does not run, the result is null, which TaskOnClick checks.
PurchasePanel* OpenPurchasePanel() {
  PurchasePanel* panel = nullptr;
  GameObject* overlay =
      OpenCollectionOverlay("Purchase", [&](GameObject& area) { panel = MakePurchasePanel(&area); });
  if (panel) {
    // Replaces the area set by MakePurchasePanel with the whole overlay, so that Show and the
    // fallback in Hide switch all of it.
    panel->layer = overlay;
    panel->gameObject()->SetActive(true);
  }
  return panel;
}

// Returns the panel without heroes; the caller must follow with Open, as PurchaseProcess does.
// Null means that no panel was built.
HeroDrawPanel* OpenDrawPanel() {
  HeroDrawPanel* panel = nullptr;
  GameObject* overlay =
      OpenCollectionOverlay("Draw", [&](GameObject& area) { panel = BuildDrawPanel(&area); });
  if (panel) panel->layer = overlay;
  return panel;
}

}  // namespace qv
