/*
 * Builds a row of six icon and label pairs and fills it from a deck string. Build creates the
 * pairs once; Show then reuses them, matching parsed item i with icon i and switching off the
 * rest. ShownCount reads the active flags back, so no separate count has to be kept in step.
 */
#include "menus/pvp/DeckIconRow.h"

#include "data/DBManager.h"
#include "menus/pvp/PvpText.h"
#include "menus/pvp/PvpWidgets.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiFactory.h"

namespace qv {

void DeckIconRow::Show(std::string_view deckInfo) {
  const auto items = pvp::DeckIcons(deckInfo);
  const auto* db = DBManager::Instance();
  for (std::size_t i = 0; i < icons.size(); ++i) {
    Image* icon = icons[i].get();
    Label* level = levels[i].get();
    if (i >= items.size()) {
      // The level label is a child of the icon, so it disappears with it and needs no clearing.
      if (icon) icon->gameObject()->SetActive(false);
      continue;
    }
    const HeroData* h = db ? db->totalHeroes.At(items[i].heroIndex) : nullptr;
    if (icon) {
      icon->gameObject()->SetActive(true);
      icon->sprite = h && !h->heroSprite.empty() ? h->heroSprite : "sealedHero";
    }
    if (level) level->text = items[i].levelText;
  }
}

int DeckIconRow::ShownCount() const {
  int n = 0;
  for (const auto& i : icons)
    if (i && i->gameObject()->activeSelf()) ++n;
  return n;
}

DeckIconRow* DeckIconRow::Build(GameObject* parent, float cell) {
  GameObject* row = World::Create("DeckIcons", parent);
  RectOf(row)->SetSize({6 * cell + 5 * 6, cell});
  auto* r = row->AddComponent<DeckIconRow>();
  for (int i = 0; i < 6; ++i) {
    Image* icon = ui::CreateImage(row, "sealedHero", Color::White(), "Hero" + std::to_string(i));
    icon->preserveAspect = true;
    // Icon centres: for a cell of 84, icon 0 is at x = 42 and icon 1 at 42 + 90 = 132.
    pvp::At(icon->gameObject(), {0, 0.5f}, {cell * 0.5f + i * (cell + 6), 0}, {cell, cell});
    Label* lv = ui::CreateLabel(icon->gameObject(), "", cell * 0.36f, Color::White(), TextAnchor::LowerRight,
                                "Level");
    lv->shadow = true;
    lv->bold = true;
    RectOf(lv->gameObject())->Stretch(2, 0, 4, 0);
    r->icons[static_cast<std::size_t>(i)] = Ref<Image>(icon);
    r->levels[static_cast<std::size_t>(i)] = Ref<Label>(lv);
  }
  return r;
}

}  // namespace qv
