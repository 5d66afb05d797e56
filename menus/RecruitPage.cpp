/*
 * Presents newly drawn heroes and turns them over, in a draw panel with a paid redraw, on a page
 * of sealed cards, and on a dice page. For the draw panel, Open activates it, OnEnable lays out
 * face-down cards, a vertical swipe starts Reveal, and Reveal hands the article to the redraw
 * button, whose successful purchase comes back through Redrawn. The dice page commits the roll
 * first, then spends a die and turns the card. The builders keep objects inactive until their
 * references are set, because the OnEnable methods use those references.
 */
#include "menus/RecruitPage.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "data/DBManager.h"
#include "heroes/HeroTexts.h"
#include "menus/CollectionWidgets.h"
#include "menus/EnchantCoinButton.h"
#include "menus/MenuOverlay.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Task.h"
#include "platform/ui/UiFactory.h"
#include "services/ServerGate.h"
#include "services/TimerButtons.h"

namespace qv {

namespace {
using Status = DBManager::CollectionStatus;

// A reference that yields null is skipped, so callers can switch parts that were not set up.
void Show(const Ref<GameObject>& o, bool on) {
  if (auto* g = o.get()) g->SetActive(on);
}
}  // namespace

// Depends on the default floating-point rounding mode. Prices from 1 to 4 round back to themselves
// (4 gives 3.6, then 4), and the first reduced whole price is 5, which gives 4.5 and then 4. A
// result of 0 makes Reveal hide the redraw button.
int RedrawPrice(float price) {
  // Halves go to the even neighbour (22.5 -> 22), as the shop has always priced redraws.
  return static_cast<int>(std::nearbyint(static_cast<double>(price) * 0.9));
}

// ---- DrawedHero -------------------------------------------------------------------------------------------

void DrawedHero::OnEnable() {
  // A card that was already turned keeps its face when its object is enabled again; ImportHero
  // clears bShown for the next hero.
  if (bShown) return;
  for (GameObject* o : {heroImage ? heroImage->gameObject() : nullptr,
                        heroName ? heroName->gameObject() : nullptr, SpecialDrawFX.get(), LegendDrawFX.get()})
    if (o) o->SetActive(false);
}

// Loads a hero into the card and turns it face down, whatever it showed before. The parts are
// hidden before the data check, so a card without a hero shows its back too. The texts, sprite and
// rarity are filled in while hidden, which leaves DisplayHero nothing to do but switch objects.
void DrawedHero::ImportHero(int index) {
  DBManager* db = DBManager::Instance();
  heroData = db ? db->totalHeroes.At(index) : nullptr;
  bShown = false;
  for (GameObject* o : {heroImage ? heroImage->gameObject() : nullptr,
                        heroName ? heroName->gameObject() : nullptr, SpecialDrawFX.get(), LegendDrawFX.get()})
    if (o) o->SetActive(false);
  Show(faceDown, true);
  if (!heroData) return;
  heroRarity = heroData->Rarity();
  if (auto* i = heroImage.get()) i->sprite = heroData->HeroSprite();
  if (auto* n = heroName.get()) {
    n->text = HeroDisplayName(*heroData);
    n->color = RarityColor(heroRarity);
  }
}

// Turns the card over. The glow depends on the heroRarity stored by ImportHero, so that call has
// to come first; rarities other than special and legendary get no glow.
void DrawedHero::DisplayHero() {
  bShown = true;
  Show(faceDown, false);
  if (auto* i = heroImage.get()) i->gameObject()->SetActive(true);
  if (auto* n = heroName.get()) n->gameObject()->SetActive(true);
  Show(SpecialDrawFX, heroRarity == HeroRarity::special);
  Show(LegendDrawFX, heroRarity == HeroRarity::legendary);
}

namespace {
// Builds one card under `parent` and returns it active and face down. The object stays inactive
// until the end because adding the component to an active object would run DrawedHero::OnEnable
// before there are any parts to hide.
DrawedHero* MakeDrawedHero(GameObject* parent) {
  Image* back = ui::CreatePanel(parent, "Panel", Color::FromRGBA8(70, 60, 110), "DrawedHero");
  GameObject* go = back->gameObject();
  go->SetActive(false);
  auto* d = go->AddComponent<DrawedHero>();
  Image* glowS = ui::CreateImage(go, "Circle", Color::FromRGBA8(90, 170, 255, 150), "SpecialDrawFX");
  Image* glowL = ui::CreateImage(go, "Star", Color::FromRGBA8(255, 200, 60, 190), "LegendDrawFX");
  for (Image* g : {glowS, glowL}) {
    // The decorations take no pointer hits, so they don't get between the player's swipe and what
    // lies behind them.
    g->raycastTarget = false;
    PlaceAt(g->gameObject(), {0.5f, 1}, {0, -80}, {150, 150});
  }
  d->SpecialDrawFX = glowS->gameObject();
  d->LegendDrawFX = glowL->gameObject();
  Image* portrait = ui::CreateImage(go, "sealedHero", Color::White(), "Portrait");
  portrait->preserveAspect = true;
  portrait->raycastTarget = false;
  PlaceAt(portrait->gameObject(), {0.5f, 1}, {0, -80}, {130, 130});
  d->heroImage = portrait;
  Label* name = ui::CreateLabel(go, "", 20, Color::White(), TextAnchor::MiddleCenter, "Name");
  name->shrinkToFit = true;
  PlaceAt(name->gameObject(), {0.5f, 0}, {0, 24}, {180, 36});
  d->heroName = name;
  Image* mark = ui::CreateImage(go, "sealedHero", Color::FromRGBA8(255, 255, 255, 90), "FaceDown");
  mark->raycastTarget = false;
  PlaceAt(mark->gameObject(), {0.5f, 0.5f}, {0, 0}, {90, 90});
  d->faceDown = mark->gameObject();
  go->SetActive(true);
  return d;
}
}  // namespace

// ---- HeroDrawPanel ----------------------------------------------------------------------------------------

void HeroDrawPanel::Open(const GoodsData& goods, bool specialPackage, std::deque<int> heroes) {
  goodsData = goods;
  bSpecialPackage = specialPackage;
  DrawedHeroesList = std::move(heroes);
  if (gameObject()->activeInHierarchy()) gameObject()->SetActive(false);
  // The layer goes first: the panel becomes active in the hierarchy only when its parent is, and
  // that activation is what runs OnEnable and builds the cards.
  if (auto* l = layer.get()) l->SetActive(true);
  gameObject()->SetActive(true);
}

// Handles both ways of hosting the panel. If an overlay named "Draw" is open, closing it is
// enough; otherwise the panel's own layer is hidden, and OnDisable then removes the cards.
void HeroDrawPanel::Close() {
  if (CloseMenuOverlay("Draw")) return;
  if (auto* l = layer.get()) l->SetActive(false);
  gameObject()->SetActive(false);
}

// Puts the panel in its state before the reveal: swipe notice on, all button groups off, cards
// face down. Redrawn also calls this directly, so nothing here may rely on a real activation
// having taken place.
void HeroDrawPanel::OnEnable() {
  Show(DirectExchangePanel, false);
  Show(GoodsButtons, false);
  Show(RedrawButtons, false);
  Show(BackButtons, false);
  Show(SwipeNotice, true);
  bDrawed = false;
  bRevealed = false;
  Layout();
}

// Makes one card per index in list order, which is also the order in which Reveal opens them. Four
// heroes are set out as two rows of two; other counts use three columns, so ten cards take four
// rows.
void HeroDrawPanel::Layout() {
  GridLayoutGroup* grid = HeroesDeploy.get();
  if (!grid) return;
  grid->columns = DrawedHeroesList.size() == 4 ? 2 : 3;
  for (int idx : DrawedHeroesList) MakeDrawedHero(grid->gameObject())->ImportHero(idx);
  grid->Apply();
}

// Tasks are stopped first so that a running Reveal doesn't resume among destroyed cards. The
// removal has to be immediate: the loop ends only as childCount falls, and the next Layout must
// not find old cards in the grid.
void HeroDrawPanel::Clear() {
  StopAllTasks();
  if (GridLayoutGroup* grid = HeroesDeploy.get()) {
    GameObject* g = grid->gameObject();
    while (g->childCount() > 0) World::DestroyImmediate(g->GetChild(g->childCount() - 1));
  }
}

// A panel that is merely hidden drops its cards here because its next OnEnable builds a new set;
// without this, old and new cards would pile up in the grid.
void HeroDrawPanel::OnDisable() {
  if (gameObject()->IsBeingRemoved()) StopAllTasks();  // the cards go with the panel
  else Clear();
  DrawedHeroesList.clear();
}

// Swaps in new heroes while the panel stays open. goodsData is left as it was, so a further redraw
// is priced from the same article, and the reset flags mean the player has to swipe again to see
// the new cards.
void HeroDrawPanel::Redrawn(std::deque<int> heroes) {
  Clear();
  DrawedHeroesList = std::move(heroes);
  OnEnable();
}

// Takes the point of the press rather than the point where the drag was recognised, so the whole
// movement counts. Dividing by the scale factor turns pixels into layout units: at a factor of 2,
// a 100 pixel swipe measures 50, and the threshold feels alike on different screens.
void HeroDrawPanel::OnBeginDrag(const PointerEventData& e) {
  touchBegin = e.pressPosition.y / Canvas::ScaleFactor();
}

void HeroDrawPanel::OnEndDrag(const PointerEventData& e) {
  touchEnd = e.position.y / Canvas::ScaleFactor();
  // Only the vertical distance matters, up or down, and it must exceed kRevealSwipe; a swipe of
  // exactly that length is ignored, as is one made after the reveal has begun.
  if (bDrawed || std::abs(touchEnd - touchBegin) <= kRevealSwipe) return;
  Show(SwipeNotice, false);
  DisplayHeroes();
}

// bDrawed is set before the task starts, so a second call during the reveal can't start another
// one over the same cards.
void HeroDrawPanel::DisplayHeroes() {
  if (bDrawed) return;
  bDrawed = true;
  StartTask(Reveal());
}

// Opens the cards one by one and then offers the follow-up buttons. The 0.2 s wait also follows
// the last card, so with six cards the last one turns after 1.0 s and the buttons come at 1.2 s.
Task HeroDrawPanel::Reveal() {
  if (GridLayoutGroup* grid = HeroesDeploy.get()) {
    GameObject* g = grid->gameObject();
    for (int i = 0; i < g->childCount(); ++i) {
      if (auto* d = g->GetChild(i)->GetComponent<DrawedHero>()) d->DisplayHero();
      co_await WaitForSeconds(0.2f);
    }
  }
  // A special package leaves the exchange line and the shop button hidden; the close button in
  // BackButtons is shown in either case.
  if (!bSpecialPackage) {
    Show(DirectExchangePanel, true);
    Show(GoodsButtons, true);
  }
  // Must come before the button is enabled, because RedrawButton::OnEnable works out its icon and
  // price from this copy.
  if (auto* r = redrawButton.get()) r->goodsData = goodsData;
  // A free article redrawn for nothing would be a free pack without end.
  Show(RedrawButtons, goodsData.payType != CurrencyType::none && RedrawPrice(goodsData.price) > 0);
  Show(BackButtons, true);
  // Switching the button off and on while its group is visible forces OnEnable to run with the
  // article just set. OnDisable runs in between and removes the click handler, so it isn't added
  // twice.
  if (auto* r = redrawButton.get()) {
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
  }
  bRevealed = true;
}

// ---- RedrawButton -----------------------------------------------------------------------------------------

namespace {
std::string PriceText(float price) {
  return FormatSkillValue(price);
}
}  // namespace

// Prepares the icon, the price and the click handler. An article without a currency hides the
// icon; gold uses the first icon and any other currency the second.
void RedrawButton::OnEnable() {
  if (auto* i = payType.get()) {
    const bool shown = goodsData.payType != CurrencyType::none;
    i->gameObject()->SetActive(shown);
    if (shown) i->sprite = payTypeIcons[goodsData.payType == CurrencyType::gold ? 0 : 1];
  }
  // Kept in a member because PurchaseProcess passes this same value to CommitRedraw, so the amount
  // sent is the one displayed: 270 for an article at 300.
  discounted = RedrawPrice(goodsData.price);
  if (auto* t = priceText.get())
    t->text = "<color=red><s>" + PriceText(goodsData.price) + "</s></color> " + std::to_string(discounted);
  if (auto* b = button.get()) b->onClick.Add(this, [this] { PurchaseProcess(); });
}

// Pairs with OnEnable. The handler captures a bare `this`, so it must be gone before the component
// is, and a leftover one would make a single press buy twice after re-enabling.
void RedrawButton::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
}

// Runs the redraw through the server gate and then the database commit. The button is disabled at
// once so that a second press can't start another purchase while the first is pending. The
// callbacks hold a Ref instead of `this` because the panel may be closed before they run.
void RedrawButton::PurchaseProcess() {
  if (auto* b = button.get()) b->interactable = false;
  Ref<RedrawButton> self(this);
  PassServerGate(this, [self](bool open) {
    RedrawButton* r = self.get();
    DBManager* db = DBManager::Instance();
    if (!r || !open || !db) return;
    db->CommitRedraw(r->goodsData, r->discounted).Then([self](const Async<DBManager::CollectionOutcome>& o) {
      RedrawButton* b = self.get();
      if (!b) return;
      // The old cards are replaced only after the commit succeeded; when funds are short or the
      // write failed, they stay and a notice explains why.
      if (o.Result().Done()) {
        if (auto* p = b->HeroDrawPanel_.get()) p->Redrawn(o.Result().heroes);
      } else if (o.Result().status == Status::NotEnough) {
        if (auto* n = b->notEnoughAnim.get()) n->Show(Tr("SHOP", "NotEnough"), true);
      } else if (o.Result().status == Status::WriteFailed) {
        if (auto* n = b->notEnoughAnim.get()) n->Show(Tr("SHOP", "PurchaseFailed"), false);
      }
      if (auto* btn = b->button.get()) btn->interactable = true;
    });
  });
}

// ---- sealed cards -----------------------------------------------------------------------------------------

void SealedCard::OnEnable() {
  if (auto* b = button.get()) b->onClick.Add(this, [this] { TaskOnClick(); });
  if (auto* a = anim.get()) {
    Ref<SealedCard> self(this);
    // The front appears at a point inside the "Open" clip rather than on the press, so the picture
    // changes while the card is turning. The Ref covers a card removed before the event fires.
    a->BindClipEvent("Open", 0.3f, [self] {
      if (self) self->Flip();
    });
  }
}

void SealedCard::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
}

// Presses by the player and CardsOpener::Open both arrive here. bOpened lets the first one
// through, so opening all cards doesn't replay those already turned by hand.
void SealedCard::TaskOnClick() {
  if (bOpened) return;
  bOpened = true;
  if (auto* a = anim.get()) a->SetTrigger("Open");
}

// Called by the clip event. A card without hero data still shows its front and effect but keeps
// the placeholder contents.
void SealedCard::Flip() {
  Show(CardFront, true);
  Show(CardOpenFX, true);
  if (!heroData) return;
  const int r = EnumValue(heroData->Rarity());
  // The rarity value is clamped to 0..2 before it picks a sprite, so a value of 3 uses entry 2;
  // CardBackSprites needs those three entries.
  if (auto* face = CardFront ? CardFront->GetComponent<Image>() : nullptr)
    face->sprite = CardBackSprites[static_cast<size_t>(std::clamp(r, 0, 2))];
  if (auto* i = heroSprite.get()) i->sprite = heroData->HeroSprite();
  if (auto* n = heroName.get()) n->text = HeroDisplayName(*heroData);
  if (auto* l = heroRarity.get()) {
    l->text = Tr("DECK", EnumName(heroData->Rarity()));
    l->color = RarityColor(heroData->Rarity());
  }
  if (auto* g = heroGroup.get()) g->text = Tr("HERO", EnumName(heroData->Group()));
  if (auto* g = heroGroupIcon.get()) g->sprite = std::string(EnumName(heroData->Group()));
}

// bOpening is raised before the task starts and lowered at the end of Open, so repeated calls in
// between do nothing.
void CardsOpener::OpenAllCards() {
  if (bOpening) return;
  bOpening = true;
  StartTask(Open(true));
}

// Opens the cards on the first child page of the content, 0.05 s apart. With `thenComplete` it
// also swaps the swipe text for the completion button, even when there was no card to open.
Task CardsOpener::Open(bool thenComplete) {
  GameObject* content = contentTrans.get();
  if (content && content->childCount() > 0) {
    currentPage = content->GetChild(0);
    GameObject* page = currentPage.get();
    const int n = page->childCount();
    // The live childCount is checked again after each wait in case cards have gone meanwhile; `n`
    // keeps the starting count so that the draw orders stay consistent.
    for (int i = 0; i < n && i < page->childCount(); ++i) {
      if (auto* card = page->GetChild(i)->GetComponent<SealedCard>()) {
        card->TaskOnClick();
        // Earlier cards draw above later ones: five cards get 5, 4, 3, 2, 1, so a turning card
        // isn't covered by its successors.
        card->drawOrder = n - i;
        if (auto* c = card->GetComponent<Canvas>()) c->sortingOrder = card->drawOrder;
      }
      co_await WaitForSeconds(0.05f);
    }
  }
  if (thenComplete) {
    Show(SwipeText, false);
    Show(CompleteButton, true);
  }
  bOpening = false;
}

void OpenAllButton::OnEnable() {
  if (auto* b = button.get()) b->onClick.Add(this, [this] { TaskOnClick(); });
}
void OpenAllButton::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
}
void OpenAllButton::TaskOnClick() {
  // Shares bOpening with OpenAllCards, so the two can't run side by side. The task is started on
  // the opener, which owns the cards, and `false` leaves the swipe text and completion button as
  // they are.
  if (auto* o = opener.get(); o && !o->bOpening) {
    o->bOpening = true;
    o->StartTask(o->Open(false));
  }
}

// Builds the whole set under an inactive root and activates it last. Each card is switched on
// earlier, but its OnEnable waits for the root, by which time button and animator are set. The
// returned opener gives the caller access to the parts.
CardsOpener* BuildSealedCards(GameObject* parent, const std::vector<int>& heroes) {
  GameObject* root = World::Create("CardsOpener", parent);
  root->SetActive(false);
  RectOf(root)->Stretch();
  // A nearly invisible image over the full root, there to give pointers something to hit between
  // the cards.
  Image* hit = ui::CreateImage(root, "White", Color::FromRGBA8(0, 0, 0, 1), "SwipeArea");
  hit->raycastTarget = true;
  RectOf(hit->gameObject())->Stretch();
  auto* opener = root->AddComponent<CardsOpener>();
  GameObject* content = World::Create("Content", root);
  RectOf(content)->Stretch(10, 150, 10, 60);
  GameObject* page = World::Create("Page1", content);
  RectOf(page)->Stretch();
  GridLayoutGroup* grid = page->AddComponent<GridLayoutGroup>();
  grid->columns = 3;
  grid->cellSize = {200, 260};
  grid->spacing = {12, 12};
  grid->centerHorizontally = true;
  DBManager* db = DBManager::Instance();
  for (int idx : heroes) {
    Image* back = ui::CreatePanel(page, "PanelDark", Color::FromRGBA8(90, 70, 140), "SealedCard");
    GameObject* go = back->gameObject();
    go->SetActive(false);
    // Each card has its own canvas with overridden sorting; without it, the draw order assigned in
    // CardsOpener::Open would have no effect.
    go->AddComponent<Canvas>()->overrideSorting = true;
    Button* b = go->AddComponent<Button>();
    b->targetGraphic = back;
    auto* card = go->AddComponent<SealedCard>();
    card->button = b;
    card->anim = go->AddComponent<Animator>();
    card->heroData = db ? db->totalHeroes.At(idx) : nullptr;
    Image* front = ui::CreatePanel(go, "ButtonGrey", Color::White(), "CardFront");
    RectOf(front->gameObject())->Stretch(6, 6, 6, 6);
    card->CardFront = front->gameObject();
    card->heroSprite = ui::CreateImage(front->gameObject(), "sealedHero", Color::White(), "Hero");
    PlaceAt(card->heroSprite->gameObject(), {0.5f, 1}, {0, -70}, {110, 110});
    card->heroName = ui::CreateLabel(front->gameObject(), "", 20, Color::FromRGBA8(30, 30, 40),
                                     TextAnchor::MiddleCenter, "Name");
    PlaceAt(card->heroName->gameObject(), {0.5f, 0}, {0, 80}, {180, 30});
    card->heroRarity =
        ui::CreateLabel(front->gameObject(), "", 18, Color::White(), TextAnchor::MiddleCenter, "Rarity");
    PlaceAt(card->heroRarity->gameObject(), {0.5f, 0}, {0, 50}, {180, 26});
    card->heroGroupIcon = ui::CreateImage(front->gameObject(), "Kingdom", Color::White(), "GroupIcon");
    PlaceAt(card->heroGroupIcon->gameObject(), {0, 0}, {30, 22}, {28, 28});
    card->heroGroup = ui::CreateLabel(front->gameObject(), "", 18, Color::FromRGBA8(30, 30, 40),
                                      TextAnchor::MiddleLeft, "Group");
    PlaceAt(card->heroGroup->gameObject(), {0, 0}, {110, 22}, {130, 26});
    // Stays hidden until SealedCard::Flip shows it and fills in the hero, so the empty labels are
    // not seen.
    front->gameObject()->SetActive(false);
    go->SetActive(true);
  }
  opener->contentTrans = content;
  Label* swipe = ui::CreateLabel(root, Tr("SHOP", "SwipeToReveal"), 28, Color::FromRGBA8(255, 230, 140),
                                 TextAnchor::MiddleCenter, "SwipeText");
  PlaceAt(swipe->gameObject(), {0.5f, 0}, {0, 100}, {600, 44});
  opener->SwipeText = swipe->gameObject();
  Button* done = ui::CreateButton(root, Tr("SHOP", "BackToShop"), "ButtonBlue", "CompleteButton");
  PlaceAt(done->gameObject(), {0.5f, 0}, {0, 60}, {260, 70});
  // Hidden until CardsOpener::Open finishes with `thenComplete` set.
  done->gameObject()->SetActive(false);
  opener->CompleteButton = done->gameObject();
  root->SetActive(true);
  return opener;
}

// Builds the draw panel inside `layer` and returns it inactive; HeroDrawPanel::Open brings it up.
// The button groups are separate objects so that OnEnable can hide them and Reveal can show them
// independently.
HeroDrawPanel* BuildDrawPanel(GameObject* layer) {
  Image* bg = ui::CreatePanel(layer, "PanelDark", Color::FromRGBA8(30, 26, 50, 250), "HeroDrawPanel");
  GameObject* p = bg->gameObject();
  RectOf(p)->Stretch(16, 16, 16, 16);
  p->SetActive(false);
  auto* panel = p->AddComponent<HeroDrawPanel>();
  panel->layer = layer;
  Label* title =
      ui::CreateLabel(p, Tr("SHOP", "Recruitment"), 36, Color::White(), TextAnchor::MiddleCenter, "Title");
  PlaceAt(title->gameObject(), {0.5f, 1}, {0, -44}, {600, 56});
  GridLayoutGroup* grid = ui::CreateGrid(p, 3, {200, 220}, {12, 12}, "HeroesDeploy");
  grid->centerHorizontally = true;
  RectOf(grid->gameObject())->Stretch(10, 200, 10, 90);
  panel->HeroesDeploy = grid;
  Label* swipe = ui::CreateLabel(p, Tr("SHOP", "SwipeToReveal"), 30, Color::FromRGBA8(255, 230, 140),
                                 TextAnchor::MiddleCenter, "SwipeNotice");
  PlaceAt(swipe->gameObject(), {0.5f, 0}, {0, 150}, {600, 50});
  panel->SwipeNotice = swipe->gameObject();

  GameObject* exchange = World::Create("DirectExchangePanel", p);
  // Occupies the same spot as SwipeNotice. OnEnable hides this one and shows the notice, and a
  // completed swipe removes the notice before Reveal can show this.
  PlaceAt(exchange, {0.5f, 0}, {0, 150}, {600, 50});
  Label* more = ui::CreateLabel(exchange, Tr("SHOP", "MoreInShop"), 24, Color::FromRGBA8(200, 200, 220));
  RectOf(more->gameObject())->Stretch();
  panel->DirectExchangePanel = exchange;

  GameObject* goods = World::Create("GoodsButtons", p);
  PlaceAt(goods, {0, 0}, {140, 60}, {220, 80});
  Button* toShop = ui::CreateButton(goods, Tr("SHOP", "BackToShop"), "ButtonBlue", "ShopButton");
  RectOf(toShop->gameObject())->Stretch();
  // The close handlers hold a Ref, so a press after the panel is gone does nothing.
  Ref<HeroDrawPanel> pr(panel);
  toShop->onClick.Add(panel, [pr] {
    if (pr) pr->Close();
  });
  panel->GoodsButtons = goods;

  GameObject* back = World::Create("BackButtons", p);
  PlaceAt(back, {1, 1}, {-40, -40}, {64, 64});
  Button* close = ui::CreateButton(back, "X", "ButtonRed", "CloseButton");
  RectOf(close->gameObject())->Stretch();
  close->onClick.Add(panel, [pr] {
    if (pr) pr->Close();
  });
  panel->BackButtons = back;

  GameObject* redraw = World::Create("RedrawButtons", p);
  PlaceAt(redraw, {1, 0}, {-170, 60}, {300, 80});
  Button* rb = ui::CreateButton(redraw, "", "ButtonGreen", "RedrawButton");
  RectOf(rb->gameObject())->Stretch();
  // Inactive until RedrawButton has its button, icon and label, all of which its OnEnable uses.
  rb->gameObject()->SetActive(false);
  auto* r = rb->gameObject()->AddComponent<RedrawButton>();
  r->button = rb;
  Label* caption = ui::ButtonLabel(rb);
  caption->text = Tr("SHOP", "Redraw");
  PlaceAt(caption->gameObject(), {0.5f, 1}, {0, -20}, {280, 34});
  r->payType = ui::CreateImage(rb->gameObject(), "MoonstoneIcon", Color::White(), "PayType");
  PlaceAt(r->payType->gameObject(), {0, 0}, {40, 24}, {30, 30});
  r->priceText = ui::CreateLabel(rb->gameObject(), "", 24, Color::White(), TextAnchor::MiddleCenter, "Price");
  PlaceAt(r->priceText->gameObject(), {0.5f, 0}, {20, 24}, {200, 34});
  r->HeroDrawPanel_ = panel;
  r->notEnoughAnim = CreateMenuNotice(p, {0.5f, 0}, {0, 240});
  rb->gameObject()->SetActive(true);
  panel->redrawButton = r;
  panel->RedrawButtons = redraw;
  return panel;
}

// ---- RollDiceButton ---------------------------------------------------------------------------------------

void RollDiceButton::OnEnable() {
  SetCurrentDiceIndex();
  DBManager* db = DBManager::Instance();
  if (auto* b = button.get()) {
    // A roll takes exactly four coins. This is evaluated on enabling only, so a change in the coin
    // list shows up here the next time the button is enabled.
    b->interactable = db && db->enchantCoinsList.Count() == 4;
    b->onClick.Add(this, [this] { TaskOnClick(); });
  }
}

void RollDiceButton::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
}

// A toggle that is on stands for a die that is ready; unset toggles are not counted.
void RollDiceButton::SetCurrentDiceIndex() {
  nDices = 0;
  for (auto& t : toggles)
    if (t && t->isOn()) ++nDices;
}

// Returns the first toggle in the wanted state, or toggles.size() if there is none, so callers
// must compare the result with the size before indexing.
int RollDiceButton::FindDice(bool bValid) const {
  for (size_t i = 0; i < toggles.size(); ++i)
    if (toggles[i] && toggles[i]->isOn() == bValid) return static_cast<int>(i);
  return static_cast<int>(toggles.size());
}

// Recounts on each step because the toggles change apart from this class. While a die is missing,
// the label shows the time of the first one that is off by position, not of the one due soonest.
void RollDiceButton::FixedUpdate() {
  SetCurrentDiceIndex();
  Label* label = remainingTime.get();
  if (!label) return;
  if (nDices < maxDices) {
    const int i = FindDice(false);
    if (i < static_cast<int>(toggles.size()) && toggles[i])
      if (auto* t = toggles[i]->GetComponent<TimerToggle>()) label->text = t->GetRemainingTime();
  } else {
    label->text = Tr("MenuButtons", "Getcoin");
  }
}

void RollDiceButton::TaskOnClick() {
  if (auto* b = button.get()) b->interactable = false;
  SetCurrentDiceIndex();
  // With no die ready the label shakes to point at the remaining time, and neither the gate nor
  // the database is asked.
  if (nDices == 0) {
    if (auto* l = remainingTime.get())
      if (auto* a = l->GetComponent<Animator>()) a->SetTrigger("Shake");
    return;
  }
  Ref<RollDiceButton> self(this);
  PassServerGate(this, [self](bool open) {
    if (self && open) self->RollDice();
  });
}

// Shows the spinning die while the commit is pending; a failure hides it at once, a success leaves
// that to ShowRolled. The button isn't enabled again after a success, since the rack has just been
// emptied.
void RollDiceButton::RollDice() {
  DBManager* db = DBManager::Instance();
  if (!db) return;
  Show(Dice, true);
  Ref<RollDiceButton> self(this);
  db->CommitDiceRoll().Then([self](const Async<DBManager::CollectionOutcome>& o) {
    RollDiceButton* r = self.get();
    if (!r) return;
    // A result that is done but carries no hero is handled as a failure, which also keeps front()
    // below from reading an empty list.
    if (!o.Result().Done() || o.Result().heroes.empty()) {
      Show(r->Dice, false);
      if (o.Result().status == Status::WriteFailed)
        if (auto* n = r->notice.get()) n->Show(Tr("SHOP", "PurchaseFailed"), false);
      // Only a failed write lets the player press again straight away; after other failures the
      // button stays off until OnEnable evaluates the coins anew.
      if (auto* b = r->button.get()) b->interactable = o.Result().status == Status::WriteFailed;
      return;
    }
    // The die is spent once the hero is stored: a failed write costs no die.
    const int die = r->FindDice(true);
    if (die < static_cast<int>(r->toggles.size()) && r->toggles[die])
      if (auto* t = r->toggles[die]->GetComponent<TimerToggle>()) t->RewardButtonClicked();
    // The hero is loaded face down while the die still covers the card; ShowRolled turns it one
    // second later.
    if (auto* d = r->drawedHero.get()) d->ImportHero(o.Result().heroes.front());
    if (auto* rack = r->rewardPanel.get()) rack->ClearCoins();
    r->StartTask(r->ShowRolled());
  });
}

Task RollDiceButton::ShowRolled() {
  co_await WaitForSeconds(1.0f);
  Show(Dice, false);
  if (auto* d = drawedHero.get()) d->DisplayHero();
}

// Builds the dice page with everything inactive and activates it at the end, so that
// RollDiceButton::OnEnable finds its toggles and label in place. Returns the roll button, which
// holds references to the other parts.
RollDiceButton* BuildDicePage(GameObject& pageRoot) {
  GameObject* root = &pageRoot;
  GameObject* page = World::Create("DicePage", root);
  page->SetActive(false);
  RectOf(page)->Stretch();
  Label* title =
      ui::CreateLabel(page, Tr("MenuButtons", "Dice"), 40, Color::White(), TextAnchor::MiddleCenter, "Title");
  PlaceAt(title->gameObject(), {0.5f, 1}, {0, -50}, {600, 60});
  Label* help = ui::CreateLabel(page, Tr("SHOP", "DiceHelp"), 24, Color::FromRGBA8(200, 200, 220),
                                TextAnchor::MiddleCenter, "Help");
  help->shrinkToFit = true;
  PlaceAt(help->gameObject(), {0.5f, 1}, {0, -110}, {640, 60});

  // The coin rack.
  GameObject* rackObj = World::Create("RewardPanel", page);
  PlaceAt(rackObj, {0.5f, 1}, {0, -210}, {520, 120});
  for (int k = 0; k < RewardPanel::kSlots; ++k) {
    Image* slot =
        ui::CreatePanel(rackObj, "Panel", Color::FromRGBA8(30, 34, 52), "SlotBack" + std::to_string(k));
    // Slot centres are 130 apart starting at 65, half a step in: 65, 195, 325 and 455 fill the 520
    // wide rack evenly.
    PlaceAt(slot->gameObject(), {0, 0.5f}, {65.f + 130.f * k, 0}, {110, 110});
  }
  RewardPanel* rack = CreateRewardPanel(rackObj, 100);

  // The rolled hero.
  GameObject* heroBox = World::Create("RolledHero", page);
  PlaceAt(heroBox, {0.5f, 0.5f}, {0, 20}, {220, 240});
  DrawedHero* rolled = MakeDrawedHero(heroBox);
  RectOf(rolled->gameObject())->Stretch();
  Image* dice = ui::CreateImage(page, "Block-2", Color::White(), "Dice");
  // Same centre as the hero box, so the die sits over the face-down card during a roll.
  PlaceAt(dice->gameObject(), {0.5f, 0.5f}, {0, 20}, {120, 120});
  dice->gameObject()->SetActive(false);

  // Three dice, each on its own timer.
  GameObject* diceRow = World::Create("DiceToggles", page);
  PlaceAt(diceRow, {0.5f, 0}, {0, 250}, {480, 70});
  std::vector<Ref<Toggle>> toggles;
  const TimerButtonIDs ids[] = {TimerButtonIDs::Dice1, TimerButtonIDs::Dice2, TimerButtonIDs::Dice3};
  for (int i = 0; i < 3; ++i) {
    Toggle* t = ui::CreateToggle(diceRow, "", nullptr, "Die" + std::to_string(i + 1));
    // The toggle's state is read as "die ready", so a press by the player must not be able to
    // change it.
    t->interactable = false;
    PlaceAt(t->gameObject(), {0, 0.5f}, {80.f + 160.f * i, 0}, {70, 70});
    // Held inactive so that TimerToggle has its id and toggle before it is first enabled.
    t->gameObject()->SetActive(false);
    auto* tt = t->gameObject()->AddComponent<TimerToggle>();
    tt->buttonID = ids[i];
    tt->toggle = t;
    t->gameObject()->SetActive(true);
    toggles.emplace_back(t);
  }
  Label* remaining = ui::CreateLabel(page, "", 28, Color::White(), TextAnchor::MiddleCenter, "RemainingTime");
  PlaceAt(remaining->gameObject(), {0.5f, 0}, {0, 195}, {400, 44});
  // TaskOnClick looks this animator up on the label for the "Shake" trigger; without it, a press
  // with no die ready gives no visible answer.
  remaining->gameObject()->AddComponent<Animator>();

  Button* roll = ui::CreateButton(page, Tr("MenuButtons", "RollDice"), "ButtonGreen", "RollDiceButton");
  PlaceAt(roll->gameObject(), {0.5f, 0}, {0, 100}, {300, 90});
  roll->gameObject()->SetActive(false);
  auto* r = roll->gameObject()->AddComponent<RollDiceButton>();
  r->button = roll;
  r->rewardPanel = rack;
  r->drawedHero = rolled;
  r->Dice = dice->gameObject();
  // The order matters: FindDice searches from the front, so of several ready dice the leftmost is
  // spent first.
  r->toggles = toggles;
  r->remainingTime = remaining;
  r->notice = CreateMenuNotice(page, {0.5f, 1}, {0, -330});
  roll->gameObject()->SetActive(true);
  page->SetActive(true);
  return r;
}

}  // namespace qv
