/*
 * Builds and runs the hero page: the deck being edited on top, the whole catalogue in a paged grid
 * below. A deploy press fires OnHeroAdded, which DeckDeployer turns into a list entry and a card
 * in a slot; a swipe on that card fires OnHeroRemoved, which takes the hero out again and frees
 * its deploy button. The working list is GameManager's onBuildDeck, and edits reach DBManager's
 * playerDecks only through SaveDeck. Choosing another deck reloads the working list first and then
 * fires OnDeckSelected, so the deploy buttons check themselves against the new one.
 */
#include "menus/DeckPage.h"

#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "heroes/SynergyActivator.h"
#include "menus/CollectionWidgets.h"
#include "menus/HeroPanel.h"
#include "platform/engine/Animator.h"
#include "platform/ui/UiFactory.h"

namespace qv {

namespace {
const char* kEmDash = "\xE2\x80\x94";
}

// Creates the activator when the scene has none yet. The result is not returned: DeckSynergyView
// receives it through OnSynergyChanged.
void ShowDeckSynergy(const HeroesListData& deck) {
  SynergyActivator* s = SynergyActivator::Instance();
  if (!s) s = World::Create("SynergyActivator")->AddComponent<SynergyActivator>();
  s->Initialize();
  s->CheckSynergy(deck, true);
}

// ---- DeployButton -----------------------------------------------------------------------------------------

void DeployButton::OnEnable() {
  // The entry's record replaces the button's own field, so the two cannot disagree about the hero.
  if (auto* entry = gameObject()->parent() ? gameObject()->parent()->GetComponent<HeroInMenu>() : nullptr)
    heroData = entry->heroData;
  // A level 0 hero has nothing to deploy. The button leaves before it adds any listener, and
  // HeroInMenu::UpdateHeroMenuInfo switches it back on once the hero has a level.
  if (heroData && heroData->Level() == 0) {
    gameObject()->SetActive(false);
    return;
  }
  if (auto* b = button.get()) b->onClick.Add(this, [this] { TaskOnClick(); });
  DeckDeployer::OnDeckSelected.Add(this, [this] { UpdateStatus(); });
  UpdateStatus();
}

void DeployButton::Start() {
  // BuildDeckPage activates the grid before the deck builder, so the check in OnEnable can meet
  // the list from before the deck was loaded. This later one corrects the button.
  UpdateStatus();
}

void DeployButton::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
  DeckDeployer::OnDeckSelected.Remove(this);
}

void DeployButton::UpdateStatus() {
  GameManager* gm = GameManager::Instance();
  // The hero is looked up by catalogue index. Without a GameManager or a record it counts as not
  // in the deck, which leaves the button open.
  const bool inDeck = gm && heroData && gm->onBuildDeck.FindIndex(heroData->Index()) >= 0;
  ChangeButton(!inDeck);
}

void DeployButton::ChangeButton(bool isActivated) {
  if (auto* b = button.get()) b->interactable = isActivated;
  if (auto* t = buttonText.get()) {
    t->text = Tr("DECK", isActivated ? "Deploy" : "Deployed");
    t->color = isActivated ? Color::White() : Grey();
  }
  if (auto* l = ButtonLine.get()) l->SetActive(isActivated);
}

void DeployButton::TaskOnClick() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !heroData) return;
  // Six heroes are a full deck, so the press is refused and the button stays as it was.
  if (gm->onBuildDeck.Count() > 5) {
    lastSound = 1;
    return;
  }
  // Closed before the event goes out, so a second press cannot add the same hero again.
  ChangeButton(false);
  lastSound = 0;
  OnHeroAdded.Invoke(heroData);
}

// ---- HeroInMenu -------------------------------------------------------------------------------------------

void HeroInMenu::OnEnable() {
  if (heroData) UpdateHeroMenuInfo();
  // The hero is matched by pointer, so the deck must hold the same record objects as the grid.
  UndeployButton::OnHeroRemoved.Add(this, [this](HeroData* h) {
    if (h == heroData)
      if (auto* d = deployButton.get()) d->ChangeButton(true);
  });
}

void HeroInMenu::OnDisable() {
  UndeployButton::OnHeroRemoved.Remove(this);
}

void HeroInMenu::Start() {
  UpdateHeroMenuInfo();
  // UpdateStatus looks only at membership of the deck and would make a level 0 hero's button
  // pressable, so such heroes are left out.
  if (heroData && heroData->Level() > 0)
    if (auto* d = deployButton.get()) d->UpdateStatus();
}

void HeroInMenu::UpdateHeroMenuInfo() {
  HeroData* h = heroData;
  if (!h) return;
  DeployButton* deploy = deployButton.get();
  // A hero at level 0 is shown sealed: a dash on the button, no level and no upgrade marks. Its
  // name is still filled in below.
  if (h->Level() <= 0) {
    if (auto* i = heroImage.get()) i->sprite = sealedHero;
    if (deploy) {
      if (auto* b = deploy->button.get()) b->interactable = false;
    }
    if (auto* l = deployButtonStr.get()) l->text = kEmDash;
    if (auto* l = heroLevel.get()) l->text.clear();
    for (auto* fx : {UpgradableFX.get(), UpgradableUIFX.get()})
      if (fx) fx->SetActive(false);
  } else {
    if (auto* i = heroImage.get()) i->sprite = h->HeroSprite();
    // Undoes the switch-off in DeployButton::OnEnable after the hero has gained its first level.
    if (deploy && !deploy->gameObject()->activeSelf()) deploy->gameObject()->SetActive(true);
    // The marks light when the collected quantity reaches the requirement, equality included. The
    // level test comes first, so no requirement is looked up at the top level.
    const bool upgradable =
        h->Level() < kMaxHeroLevel && h->Quantity() >= DBManager::GetRequiredCollections(h->Level());
    for (auto* fx : {UpgradableFX.get(), UpgradableUIFX.get()})
      if (fx) fx->SetActive(upgradable);
    if (auto* l = heroLevel.get()) {
      l->text = LevelText(h->Level());
      l->color = RarityColor(h->Rarity());
    }
  }
  if (auto* n = heroName.get()) {
    n->text = HeroDisplayName(*h);
    n->color = RarityColor(h->Rarity());
  }
  if (auto* b = heroInfoButton.get()) b->heroData = h;
}

// ---- DeckManager ------------------------------------------------------------------------------------------

void DeckManager::OnEnable() {
  UpgradeButton::OnHeroUpgraded.Add(this, [this](int index) { UpdateHeroInfo(index); });
  if (auto* v = pageView.get()) v->onPageChanged.Add(this, [this](int page) { ChangeTitle(page); });
  // Upgrades made while the page was hidden were not heard, so each entry is refreshed on return.
  for (int i = 0; i < heroListData.Count(); ++i) UpdateHeroInfo(i);
}

void DeckManager::OnDisable() {
  UpgradeButton::OnHeroUpgraded.Remove(this);
  if (auto* v = pageView.get()) v->onPageChanged.Remove(this);
}

HeroInMenu* DeckManager::Entry(int index) const {
  GameObject* content = contentTrans.get();
  if (!content || index < 0) return nullptr;
  // The catalogue index maps straight onto the layout: with 9 entries to a page, index 20 is page
  // 2, slot 2, both counted from 0. BuildGrid must therefore add cards in catalogue order.
  const int page = index / nItemPerPage, slot = index % nItemPerPage;
  if (page >= content->childCount()) return nullptr;
  GameObject* p = content->GetChild(page);
  // A page holds its grid; the entries are the grid's children.
  GameObject* grid = p->childCount() > 0 ? p->GetChild(0) : nullptr;
  // An index past the built cards gives null, which UpdateHeroInfo ignores, so a refresh before
  // the grid exists does nothing.
  if (!grid || slot >= grid->childCount()) return nullptr;
  return grid->GetChild(slot)->GetComponent<HeroInMenu>();
}

void DeckManager::UpdateHeroInfo(int index) {
  if (HeroInMenu* e = Entry(index)) e->UpdateHeroMenuInfo();
}

void DeckManager::ChangeTitle(int index) {
  const int pages = heroListData.Count() / nItemPerPage;
  for (int j = 0; j < pages && j < static_cast<int>(pageTitle.size()); ++j)
    if (auto* t = pageTitle[j].get()) t->gameObject()->SetActive(j == index);
}

namespace {
HeroInMenu* MakeEntry(GameObject* parent, HeroData* hero, HeroInfoPanel* panel, DeckManager* manager) {
  Image* card = ui::CreatePanel(parent, "Panel", Color::FromRGBA8(54, 60, 86), "HeroInMenu");
  GameObject* go = card->gameObject();
  // The card stays inactive until its fields are set. DeployButton::OnEnable attaches its click
  // handler to the button field and would find it empty if it ran on creation.
  go->SetActive(false);
  auto* e = go->AddComponent<HeroInMenu>();
  e->heroData = hero;
  e->heroInfoPanel = panel;
  Image* portrait = ui::CreateImage(go, "sealedHero", Color::White(), "Portrait");
  portrait->preserveAspect = true;
  portrait->raycastTarget = false;
  PlaceAt(portrait->gameObject(), {0.5f, 1}, {0, -84}, {140, 140});
  e->heroImage = portrait;
  Image* mark = ui::CreateImage(go, "Star", Color::FromRGBA8(120, 255, 140), "UpgradableFX");
  mark->raycastTarget = false;
  PlaceAt(mark->gameObject(), {0, 1}, {26, -26}, {36, 36});
  mark->gameObject()->SetActive(false);
  e->UpgradableFX = mark->gameObject();
  Label* up = ui::CreateLabel(go, "\xE2\x96\xB2", 22, Color::FromRGBA8(120, 255, 140),
                              TextAnchor::MiddleCenter, "UpgradableUIFX");
  PlaceAt(up->gameObject(), {1, 1}, {-70, -26}, {30, 30});
  up->gameObject()->SetActive(false);
  e->UpgradableUIFX = up->gameObject();
  Label* name = ui::CreateLabel(go, "", 22, Color::White(), TextAnchor::MiddleCenter, "Name");
  name->shrinkToFit = true;
  PlaceAt(name->gameObject(), {0.5f, 1}, {0, -176}, {200, 32});
  e->heroName = name;
  Label* level = ui::CreateLabel(go, "", 20, Color::White(), TextAnchor::MiddleCenter, "Level");
  PlaceAt(level->gameObject(), {0.5f, 1}, {0, -208}, {200, 28});
  e->heroLevel = level;

  Button* deploy = ui::CreateButton(go, Tr("DECK", "Deploy"), "ButtonGreen", "DeployButton");
  PlaceAt(deploy->gameObject(), {0, 0}, {82, 36}, {140, 52});
  auto* d = deploy->gameObject()->AddComponent<DeployButton>();
  d->heroData = hero;
  d->button = deploy;
  d->buttonText = ui::ButtonLabel(deploy);
  d->buttonText->shrinkToFit = true;
  Image* line =
      ui::CreateImage(deploy->gameObject(), "White", Color::FromRGBA8(255, 255, 255, 160), "ButtonLine");
  line->raycastTarget = false;
  PlaceAt(line->gameObject(), {0.5f, 0}, {0, 6}, {110, 3});
  d->ButtonLine = line->gameObject();
  e->deployButton = d;
  // One label with two writers: DeployButton sets the deploy texts, and HeroInMenu sets the dash
  // of a sealed hero.
  e->deployButtonStr = d->buttonText;

  Button* info = ui::CreateButton(go, "i", "ButtonBlue", "InfoButton");
  PlaceAt(info->gameObject(), {1, 0}, {-38, 36}, {52, 52});
  auto* ib = info->gameObject()->AddComponent<HeroInfoButton>();
  ib->button = info;
  ib->heroInfoPanel = panel;
  ib->deckManager = manager;
  ib->heroData = hero;
  e->heroInfoButton = ib;
  go->SetActive(true);
  return e;
}
}  // namespace

void DeckManager::BuildGrid() {
  DBManager* db = DBManager::Instance();
  if (!db || !pageView) return;
  // The list is copied but its pointers lead to the database's own records, so the cards see level
  // and quantity changes once they are refreshed.
  heroListData = db->totalHeroes;
  GameObject* grid = nullptr;
  for (int i = 0; i < heroListData.Count(); ++i) {
    // The first hero of each group of nItemPerPage opens a page with one grid as its first child;
    // the following heroes go into that same grid. Entry relies on this nesting.
    if (i % nItemPerPage == 0) {
      GameObject* page = ui::AddPage(pageView.get(), "Page" + std::to_string(i / nItemPerPage + 1));
      GridLayoutGroup* g = ui::CreateGrid(page, 3, {220, 300}, {12, 12});
      g->centerHorizontally = true;
      g->paddingTop = 4;
      RectOf(g->gameObject())->Stretch();
      grid = g->gameObject();
    }
    MakeEntry(grid, heroListData.At(i), heroInfoPanel.get(), this);
  }
  ChangeTitle(0);
}

// ---- DeckDeployer -----------------------------------------------------------------------------------------

void DeckDeployer::OnEnable() {
  // A pointer, not a copy: each add or removal changes GameManager's working list directly, which
  // is what the deploy buttons look into.
  if (GameManager* gm = GameManager::Instance()) onBuildDeck = &gm->onBuildDeck;
  DeployButton::OnHeroAdded.Add(this, [this](HeroData* h) { OnHeroAdded(h); });
  UndeployButton::OnHeroRemoved.Add(this, [this](HeroData* h) { OnHeroRemoved(h); });
  LoadPlayerDeck();
  if (auto* b = saveButton.get()) b->onClick.Add(this, [this] { SaveDeck(); });
}

void DeckDeployer::OnDisable() {
  DeployButton::OnHeroAdded.Remove(this);
  UndeployButton::OnHeroRemoved.Remove(this);
  if (auto* b = saveButton.get()) b->onClick.Remove(this);
  if (!gameObject()->IsBeingRemoved()) ClearDeployed();  // else the cards go with the page
}

void DeckDeployer::LoadPlayerDeck() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !onBuildDeck) return;
  // The list and the slot cards are emptied together, because OnHeroAdded works out list positions
  // from the occupied slots.
  onBuildDeck->Clear();
  ClearDeployed();
  if (auto* b = saveButton.get()) b->interactable = false;
  onBuildDeckIndex = gm->selectedPlayerDeckIndex;
  // A local copy, so nothing called from the loop can change the list it walks.
  const HeroesListData deck = gm->selectedPlayerDeck;
  for (int i = 0; i < heroesPerDeck && i < deck.Count(); ++i) OnHeroAdded(deck.At(i));
  // OnHeroAdded refreshes the synergy for each hero. An empty deck never gets there, and without
  // this call the view would keep the previous deck's groups.
  if (deck.Count() == 0) CheckSynergy();
}

// A swiped card stays in its slot for 0.2 seconds while it animates out, so a card marked bRemoved
// counts as gone and the slot can be filled at once. A slot without an object, or with a child
// that is not a deck card, counts as taken, which keeps FindVacantSlot from choosing it.
bool DeckDeployer::SlotVacant(int slot) const {
  GameObject* s = deploySlots[static_cast<size_t>(slot)].get();
  if (!s) return false;
  for (const auto& child : s->children()) {
    auto* card = child->GetComponentInChildren<UndeployButton>(true);
    if (!card || !card->bRemoved) return false;
  }
  return true;
}

int DeckDeployer::FindVacantSlot() const {
  for (int i = 0; i < nHeroesInDeck; ++i)
    if (SlotVacant(i)) return i;
  return -1;
}

// Compares place by place with the stored deck, so the same six heroes in another order count as a
// change.
bool DeckDeployer::CheckTeamChanged() const {
  DBManager* db = DBManager::Instance();
  if (!db || !onBuildDeck) return false;
  const HeroesListData& stored = db->playerDecks[static_cast<size_t>(onBuildDeckIndex) % kDeckSlots];
  for (int i = 0; i < heroesPerDeck; ++i)
    if (stored.At(i) != onBuildDeck->At(i)) return true;
  return false;
}

void DeckDeployer::CheckSynergy() {
  if (onBuildDeck) ShowDeckSynergy(*onBuildDeck);
}

void DeckDeployer::OnHeroAdded(HeroData* hero) {
  if (!hero || !onBuildDeck) return;
  const int slot = FindVacantSlot();
  // With no vacant slot the hero is dropped and the list is left untouched.
  if (slot < 0) return;
  // The list follows the slot order: the new hero goes after the heroes of the occupied slots before it.
  int position = 0;
  for (int i = 0; i < slot; ++i)
    if (!SlotVacant(i)) ++position;
  position = std::min(position, onBuildDeck->Count());
  // Example: A, B, C, D are deployed and B is swiped away, leaving A, C, D. The next hero E takes
  // slot 1, one occupied slot lies before it, and the list becomes A, E, C, D. The clamp above
  // keeps the insert position within the list.
  onBuildDeck->heroesList.insert(onBuildDeck->heroesList.begin() + position, hero);
  // Saving opens only for a full deck that differs from the stored one. A deck that has just been
  // loaded from its stored copy therefore leaves the button off.
  if (onBuildDeck->Count() == heroesPerDeck)
    if (auto* b = saveButton.get()) b->interactable = CheckTeamChanged();
  CheckSynergy();

  GameObject* slotObj = deploySlots[static_cast<size_t>(slot)].get();
  Image* card = ui::CreateImage(slotObj, hero->HeroSprite(), Color::White(), "HeroInDeck");
  card->preserveAspect = true;
  card->raycastTarget = true;  // takes the swipe that removes it
  GameObject* go = card->gameObject();
  // Inactive until the hero and image are set, since UndeployButton::OnEnable reads both.
  go->SetActive(false);
  RectOf(go)->Stretch();
  go->AddComponent<Animator>();
  auto* u = go->AddComponent<UndeployButton>();
  u->heroData = hero;
  u->heroImage = card;
  PopupPressed* bubble = AddPopupPressed(go);
  bubble->popUpStrings = HeroPopupStrings(*hero);
  Label* lv = ui::CreateLabel(go, hero->Level() > 10 ? "M" : std::to_string(hero->Level()), 20,
                              RarityColor(hero->Rarity()), TextAnchor::LowerRight, "Level");
  lv->shadow = true;
  RectOf(lv->gameObject())->Stretch(4, 2, 6, 2);
  go->SetActive(true);
}

void DeckDeployer::OnHeroRemoved(HeroData* hero) {
  if (!onBuildDeck) return;
  // A deck that has lost a hero is no longer full, so it cannot be saved until the gap is filled.
  if (auto* b = saveButton.get()) b->interactable = false;
  auto& list = onBuildDeck->heroesList;
  // The card is not touched here: UndeployButton::Undeploy removes it after its animation.
  auto it = std::find(list.begin(), list.end(), hero);
  if (it != list.end()) list.erase(it);
  CheckSynergy();
}

void DeckDeployer::CopyDeck(const HeroesListData& src, HeroesListData& dst) {
  // A source that is not full leaves the target as it was. The two must be different lists, since
  // the target is cleared before the copy.
  if (src.Count() != nHeroesInDeck) return;
  dst.Clear();
  for (HeroData* h : src) dst.Add(h);
}

void DeckDeployer::SaveDeck() {
  DBManager* db = DBManager::Instance();
  GameManager* gm = GameManager::Instance();
  if (!db || !onBuildDeck || onBuildDeck->Count() != heroesPerDeck) return;
  const int slot = onBuildDeckIndex % kDeckSlots;
  CopyDeck(*onBuildDeck, db->playerDecks[static_cast<size_t>(slot)]);
  // LoadPlayerDeck reads GameManager's copy of the selected deck, so that copy has to follow the
  // save or the next load would bring back the old team.
  if (gm && gm->selectedPlayerDeckIndex == slot)
    gm->selectedPlayerDeck = db->playerDecks[static_cast<size_t>(slot)];
  // The save can finish after the page is gone, so the callback holds a Ref and checks it before
  // it reaches for the notice.
  Ref<DeckDeployer> self(this);
  db->SaveUserDeck(slot).Then([self](const Async<Unit>& w) {
    if (!self) return;
    if (auto* n = self->notice.get()) n->Show(Tr("DECK", w.IsFaulted() ? "SaveFailed" : "Saved"), false);
  });
}

void DeckDeployer::DeckSelected(int deckIdx) {
  GameManager* gm = GameManager::Instance();
  DBManager* db = DBManager::Instance();
  if (!gm || !db || deckIdx < 0 || deckIdx >= kDeckSlots) return;
  ClearDeployed();
  // LoadPlayerDeck reads the selected index and deck, so both are set before it runs. The event
  // comes last because its listeners look into the reloaded working list. Unsaved edits of the
  // deck being left are dropped.
  gm->selectedPlayerDeckIndex = deckIdx;
  onBuildDeckIndex = deckIdx;
  gm->selectedPlayerDeck = db->playerDecks[static_cast<size_t>(deckIdx)];
  LoadPlayerDeck();
  OnDeckSelected.Invoke();
}

void DeckDeployer::ClearDeployed() {
  // Immediate destruction lowers childCount at once. The loop needs that to end, and the heroes
  // loaded next need the slots to be empty.
  for (auto& slot : deploySlots)
    if (GameObject* s = slot.get())
      while (s->childCount() > 0) World::DestroyImmediate(s->GetChild(s->childCount() - 1));
}

// ---- UndeployButton ---------------------------------------------------------------------------------------

void UndeployButton::OnEnable() {
  if (heroData)
    if (auto* i = heroImage.get()) i->sprite = heroData->HeroSprite();
  if (auto* b = GetComponent<PopupPressed>(); b && heroData) b->popUpStrings = HeroPopupStrings(*heroData);
}

void UndeployButton::OnBeginDrag(const PointerEventData& e) {
  // Dividing by the canvas scale turns screen pixels into reference pixels, so the swipe length
  // feels alike on all screens: 200 pixels at scale 2 count as 100.
  touchBegin = e.pressPosition.y / Canvas::ScaleFactor();
}

void UndeployButton::OnEndDrag(const PointerEventData& e) {
  touchEnd = e.position.y / Canvas::ScaleFactor();
  // Only the vertical distance counts, upwards or downwards, and it must exceed the limit.
  if (std::abs(touchEnd - touchBegin) > kUndeploySwipe) Undeploy();
}

void UndeployButton::Undeploy() {
  // The card outlives its removal by 0.2 seconds, and a second swipe in that time must not report
  // the hero again.
  if (bRemoved) return;
  // Set before the event so that SlotVacant already treats the slot as free for whoever reacts to
  // it.
  bRemoved = true;
  OnHeroRemoved.Invoke(heroData);
  if (auto* a = GetComponent<Animator>()) a->SetTrigger("Undeployed");
  // The delay leaves time for the animation triggered above.
  World::Destroy(gameObject(), 0.2f);
}

// ---- DeckToggle -------------------------------------------------------------------------------------------

void DeckToggle::OnEnable() {
  // The mark is set silently and before the handler is attached, so showing the page does not
  // count as a choice of deck. DeckDeployer loads the deck in its own OnEnable.
  if (GameManager* gm = GameManager::Instance())
    if (auto* t = toggle.get(); t && gm->selectedPlayerDeckIndex == toggleIndex)
      t->SetIsOnWithoutNotify(true);
  if (auto* t = toggle.get())
    t->onValueChanged.Add(this, [this](bool on) {
      // The toggle that loses the mark reports a change as well; only the one switched on may load
      // its deck.
      if (on)
        if (auto* d = deckDeployer.get()) d->DeckSelected(toggleIndex);
    });
}

void DeckToggle::OnDisable() {
  if (auto* t = toggle.get()) {
    // The defence deck's mark is taken off as the page closes. OnEnable puts it back only if that
    // deck is still the selected one.
    if (toggleIndex == kDefenseDeckSlot) t->SetIsOnWithoutNotify(false);
    t->onValueChanged.Remove(this);
  }
}

// ---- DeckSynergyView --------------------------------------------------------------------------------------

void DeckSynergyView::OnEnable() {
  SynergyActivator::OnSynergyChanged.Add(
      this, [this](const std::vector<HeroGroup>& groups, bool full) { Show(groups, full); });
  // The deck builder above loaded its deck before this view listened.
  if (GameManager* gm = GameManager::Instance()) ShowDeckSynergy(gm->onBuildDeck);
}

void DeckSynergyView::OnDisable() {
  SynergyActivator::OnSynergyChanged.Remove(this);
}

void DeckSynergyView::Show(const std::vector<HeroGroup>& groups, bool full) {
  for (size_t i = 0; i < icons.size(); ++i) {
    // A full synergy fills just the first row, with its group's bonus for 6. Otherwise each group
    // gets a row with its bonus for 3, as far as there are rows.
    const bool on = i < groups.size() && (!full || i == 0);
    if (auto* img = icons[i].get()) {
      img->gameObject()->SetActive(on);
      if (on) img->sprite = std::string(EnumName(groups[i]));
    }
    if (auto* t = texts[i].get()) {
      if (on) {
        const std::string group(EnumName(groups[i]));
        t->text =
            Tr("HERO", group) + " " + (full ? "6" : "3") + ": " + Tr("DECK", group + (full ? "6" : "3"));
      } else {
        // The message for no synergy belongs to the first row; the second is simply blank.
        t->text = i == 0 ? Tr("DECK", "NoSynergy") : "";
      }
    }
  }
}

// ---- building ---------------------------------------------------------------------------------------------

DeckManager* BuildDeckPage(GameObject& pageRoot) {
  GameObject* root = &pageRoot;
  GameManager* gm = GameManager::Instance();

  // The deck being edited.
  GameObject* builder = World::Create("DeckDeployer", root);
  // Kept inactive until the slots, toggles and save button exist, because DeckDeployer::OnEnable
  // loads the deck into those slots straight away.
  builder->SetActive(false);
  PlaceAt(builder, {0.5f, 1}, {0, -150}, {700, 280});
  auto* deployer = builder->AddComponent<DeckDeployer>();
  ToggleGroup* group = builder->AddComponent<ToggleGroup>();
  // The position in this list is the deck's slot number, so it needs a name for each of the
  // kDeckSlots slots.
  const char* deckKeys[] = {"Deck1", "Deck2", "Deck3", "DefenseDeck"};
  for (int i = 0; i < kDeckSlots; ++i) {
    Toggle* t =
        ui::CreateToggle(builder, Tr("DECK", deckKeys[i]), group, std::string("DeckToggle") + deckKeys[i]);
    // The centres are 173 apart for toggles 165 wide, which leaves gaps of 8. The fourth is
    // centred at 90 + 519 = 609 and ends at 691.5, inside the builder's 700.
    PlaceAt(t->gameObject(), {0, 1}, {90.f + 173.f * i, -30}, {165, 52});
    if (auto* caption = t->gameObject()->GetComponentInChildren<Label>(true)) caption->shrinkToFit = true;
    if (gm && gm->selectedPlayerDeckIndex == i) t->SetIsOnWithoutNotify(true);
    auto* dt = t->gameObject()->AddComponent<DeckToggle>();
    dt->toggleIndex = i;
    dt->toggle = t;
    dt->deckDeployer = deployer;
  }
  for (int i = 0; i < nHeroesInDeck; ++i) {
    Image* slot = ui::CreatePanel(builder, "Panel", Color::FromRGBA8(30, 34, 52), "Slot" + std::to_string(i));
    // A spacing of 115 with slots 104 wide leaves gaps of 11; a sixth slot is centred at 637 and
    // ends at 689.
    PlaceAt(slot->gameObject(), {0, 1}, {62.f + 115.f * i, -120}, {104, 104});
    deployer->deploySlots[static_cast<size_t>(i)] = slot->gameObject();
  }
  auto* synergy = World::Create("DeckSynergyView", builder)->AddComponent<DeckSynergyView>();
  PlaceAt(synergy->gameObject(), {0, 1}, {240, -215}, {470, 90});
  for (int i = 0; i < 2; ++i) {
    Image* icon =
        ui::CreateImage(synergy->gameObject(), "Kingdom", Color::White(), "Icon" + std::to_string(i));
    PlaceAt(icon->gameObject(), {0, 1}, {24, -22.f - 44.f * i}, {38, 38});
    icon->gameObject()->SetActive(false);
    Label* text = ui::CreateLabel(synergy->gameObject(), "", 20, Color::FromRGBA8(243, 200, 120),
                                  TextAnchor::MiddleLeft, "Text" + std::to_string(i));
    text->shrinkToFit = true;
    PlaceAt(text->gameObject(), {0, 1}, {256, -22.f - 44.f * i}, {410, 40});
    synergy->icons[static_cast<size_t>(i)] = icon;
    synergy->texts[static_cast<size_t>(i)] = text;
  }
  Button* save = ui::CreateButton(builder, Tr("DECK", "Save"), "ButtonGreen", "SaveButton");
  PlaceAt(save->gameObject(), {1, 1}, {-110, -215}, {190, 70});
  deployer->saveButton = save;
  // The notice hangs on the page root and not on the builder, so it is outside the strip that is
  // still inactive here.
  deployer->notice = CreateMenuNotice(root, {0.5f, 1}, {0, -330});

  // The catalogue grid.
  GameObject* gridArea = World::Create("DeckManager", root);
  gridArea->SetActive(false);
  RectOf(gridArea)->Stretch(0, 0, 0, 300);
  auto* manager = gridArea->AddComponent<DeckManager>();
  ScrollView* view = ui::CreatePageView(gridArea, "HeroPages");
  RectOf(view->gameObject())->Stretch(0, 0, 0, 50);
  manager->pageView = view;
  manager->contentTrans = view->content ? view->content->gameObject() : nullptr;
  DBManager* db = DBManager::Instance();
  const int pages = db ? db->CatalogueSize() / nItemPerPage : 0;
  for (int j = 0; j < pages; ++j) {
    // Page j is titled after group j, which holds only while the catalogue lists its heroes group
    // by group, nItemPerPage to each. Pages beyond the known groups look up an empty name.
    const std::string groupName = j < kHeroGroupCount ? std::string(EnumName(static_cast<HeroGroup>(j))) : "";
    Label* title = ui::CreateLabel(gridArea, Tr("HERO", groupName), 30, Color::White(),
                                   TextAnchor::MiddleCenter, "PageTitle" + std::to_string(j + 1));
    PlaceAt(title->gameObject(), {0.5f, 1}, {0, -25}, {500, 46});
    manager->pageTitle.emplace_back(title);
  }

  // The grid is built while its area is still inactive, so the cards' OnEnable waits for the next
  // line, when the manager's lists and titles are complete.
  manager->BuildGrid();
  gridArea->SetActive(true);
  // The builder comes last. Enabling it loads the deck and, through DeckSynergyView, shows the
  // deck's synergy.
  builder->SetActive(true);
  return manager;
}

}  // namespace qv
