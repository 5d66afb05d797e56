/*
 * Runs the deck choice for the next battle and draws the chosen deck's heroes. Turning a toggle on
 * leads to DeckSelected, which puts that deck into GameManager, refreshes the synergies and
 * redraws the slots through LoadPlayerDeck. GameManager holds the shared choice, so a selector
 * that is enabled again shows what was picked elsewhere. The builder wires everything while the
 * object is inactive, then activates it.
 */
#include "menus/DeckSelector.h"

#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "menus/CollectionWidgets.h"
#include "menus/DeckPage.h"
#include "platform/ui/UiFactory.h"

namespace qv {

// Only the toggle whose index matches the stored choice goes on. It is lit silently and
// DeckSelected is called directly, so the deck is loaded once, not again by the value handler.
void DeckSelectorToggle::Start() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->selectedPlayerDeckIndex != toggleIndex) return;
  if (auto* t = toggle.get()) t->SetIsOnWithoutNotify(true);
  if (auto* s = deckSelector.get()) s->DeckSelected(toggleIndex);
}

void DeckSelectorToggle::OnEnable() {
  if (auto* t = toggle.get())
    t->onValueChanged.Add(this, [this](bool on) {
      // Switching decks also turns the old toggle off; that change is ignored.
      if (on)
        if (auto* s = deckSelector.get()) s->DeckSelected(toggleIndex);
    });
}

void DeckSelectorToggle::OnDisable() {
  if (auto* t = toggle.get()) t->onValueChanged.Remove(this);
}

void DeckSelector::DeckSelected(int deckIdx) {
  GameManager* gm = GameManager::Instance();
  DBManager* db = DBManager::Instance();
  if (!gm || !db || deckIdx < 0 || deckIdx >= kDeckSlots) return;
  gm->selectedPlayerDeckIndex = deckIdx;
  // The deck must be in place before the next two calls, since both read it.
  gm->selectedPlayerDeck = db->playerDecks[static_cast<size_t>(deckIdx)];
  ShowDeckSynergy(gm->selectedPlayerDeck);
  LoadPlayerDeck();
}

void DeckSelector::OnEnable() {
  GameManager* gm = GameManager::Instance();
  const int chosen = gm ? gm->selectedPlayerDeckIndex : 0;
  // Lighting is silent here, so DeckSelected does not run; the slots are just redrawn from the
  // deck GameManager already holds.
  for (size_t i = 0; i < TogglesToSelect.size(); ++i)
    if (Toggle* t = TogglesToSelect[i].get()) t->SetIsOnWithoutNotify(static_cast<int>(i) == chosen);
  LoadPlayerDeck();
}

void DeckSelector::LoadPlayerDeck() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  for (size_t i = 0; i < deploySlots.size(); ++i) {
    Image* slot = deploySlots[i].get();
    if (!slot) continue;
    HeroData* h = gm->selectedPlayerDeck.At(static_cast<int>(i));
    slot->sprite = h ? h->HeroSprite() : "sealedHero";
    // An empty slot gets an empty list, so the bubble keeps no lines of the hero shown before.
    if (auto* b = slot->GetComponent<PopupPressed>())
      b->popUpStrings = h ? HeroPopupStrings(*h) : std::vector<std::string>{};
    if (auto* lv = slot->gameObject()->GetComponentInChildren<Label>())
      if (h) {
        // Level 10 still shows as "10"; 11 and above show as "M".
        lv->text = h->Level() > 10 ? "M" : std::to_string(h->Level());
        lv->color = RarityColor(h->Rarity());
      }
  }
}

void DeckSelector::DeactivatedDef() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->selectedPlayerDeckIndex != kDefenseDeckSlot) return;
  if (auto* t = TogglesToSelect[0].get()) t->SetIsOnWithoutNotify(true);
  DeckSelected(0);
}

// The deck is read only on enabling, so index and bPlayerDeck must be set before that.
void DeckUILoader::OnEnable() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  heroData = (bPlayerDeck ? gm->selectedPlayerDeck : gm->opDeck).At(index);
  if (!heroData) return;
  if (auto* i = heroImage.get()) i->sprite = heroData->HeroSprite();
  if (auto* l = heroLv.get()) {
    l->text = heroData->Level() > 10 ? "M" : std::to_string(heroData->Level());
    l->color = RarityColor(heroData->Rarity());
  }
}

DeckSelector* BuildDeckSelector(GameObject* parent) {
  GameObject* go = World::Create("DeckSelector", parent);
  go->SetActive(false);
  RectOf(go)->SetSize({660, 200});
  auto* s = go->AddComponent<DeckSelector>();
  ToggleGroup* group = go->AddComponent<ToggleGroup>();
  const char* keys[] = {"Deck1", "Deck2", "Deck3", "DefenseDeck"};
  for (int i = 0; i < kDeckSlots; ++i) {
    Toggle* t = ui::CreateToggle(go, Tr("DECK", keys[i]), group, std::string("DeckSelectorToggle") + keys[i]);
    // Toggle positions step by 165, a quarter of the 660 width: 82.5, 247.5, 412.5 and 577.5.
    PlaceAt(t->gameObject(), {0, 1}, {82.5f + 165.f * i, -28}, {160, 50});
    if (auto* caption = t->gameObject()->GetComponentInChildren<Label>(true)) caption->shrinkToFit = true;
    auto* dt = t->gameObject()->AddComponent<DeckSelectorToggle>();
    dt->toggleIndex = i;
    dt->deckSelector = s;
    dt->toggle = t;
    s->TogglesToSelect[static_cast<size_t>(i)] = t;
  }
  for (int i = 0; i < 6; ++i) {
    Image* slot = ui::CreateImage(go, "sealedHero", Color::White(), "Slot" + std::to_string(i));
    slot->preserveAspect = true;
    PlaceAt(slot->gameObject(), {0, 0}, {55.f + 110.f * i, 62}, {100, 100});
    AddPopupPressed(slot->gameObject());
    Label* lv = ui::CreateLabel(slot->gameObject(), "", 20, Color::White(), TextAnchor::LowerRight, "Level");
    lv->shadow = true;
    RectOf(lv->gameObject())->Stretch(4, 2, 6, 2);
    s->deploySlots[static_cast<size_t>(i)] = slot;
  }
  // The components' OnEnable runs from here, with toggles, slots and back references all set.
  go->SetActive(true);
  return s;
}

}  // namespace qv
