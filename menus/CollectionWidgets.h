#pragma once
// Small pieces the collection screens (deck, hero panel, recruitment, shop) share.
//
//   Tr(table, key)                 the localised entry (English, then the key, when missing)
//   GetSkillValue(hero, text)      every "(skillvalue)" of a skill text filled in with the hero's value
//   HeroPopupStrings(hero)         the two strings of a hero's press-and-hold bubble: skill text with the
//                                  named-skill line, then the dialogue line
//   HeroDisplayName(hero)          the hero's name from table "HERO"
//   LevelText(level)               "LEVEL " followed by the number, or "M" above level 10
//   AddPopupPressed(owner)           a press-and-hold bubble (the shell's PopupPressed) above a widget
//   MenuNotice                     a short message over a screen ("not enough" with the "Shake" trigger,
//                                  a purchase that could not be stored)
//   CreateOverlayLayer(page, name) a hidden layer over a page that takes every pointer event while shown;
//                                  the hero, purchase and draw panels are built into one
//
// The hero, purchase and draw panels open as menu overlays (OpenCollectionOverlay): Escape or their close
// control closes them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "heroes/HeroData.h"
#include "platform/engine/Math.h"
#include "platform/ui/PointerEvents.h"
#include "shell/InterfaceUtilities.h"

namespace qv {

class Label;
class Image;
class Button;
class Animator;
class RectTransform;

std::string Tr(std::string_view table, std::string_view key);
std::string GetSkillValue(const HeroData& hero, const std::string& skillDesc);
std::vector<std::string> HeroPopupStrings(const HeroData& hero);
std::string HeroDisplayName(const HeroData& hero);
std::string LevelText(int level);
Color RarityColor(HeroRarity rarity);
// Pins `obj` to `anchor` of its parent with its centre at `center` from there (reference pixels).
RectTransform* PlaceAt(GameObject* obj, Vector2 anchor, Vector2 center, Vector2 size);
Color Grey();

// Adds a press-and-hold bubble (hidden) above `owner`, which is made a widget that can be hit.
PopupPressed* AddPopupPressed(GameObject* owner, float width = 420);

class MenuNotice : public Component {
 public:
  QV_CLONEABLE(MenuNotice)
  Ref<Label> text;
  Ref<Animator> anim;
  float seconds = 1.5f;
  int shown = 0;  // how many times it was shown (tests)

  // Shows `message` and sends "Shake" when `shake`; hides itself after `seconds`.
  void Show(const std::string& message, bool shake);
  void OnDisable() override;

 private:
  Task HideLater();
  TaskHandle hide_;
};
MenuNotice* CreateMenuNotice(GameObject* parent, Vector2 anchor, Vector2 position);

// A full-size layer over `page`, hidden until shown; its blocker takes the pointer events of what is below.
GameObject* CreateOverlayLayer(GameObject* page, const std::string& name, int order = 100);
// Opens a menu overlay (menus/MenuOverlay.h) named `name` and hands `build` the area between the menu's
// top and bottom bars inside it, so a panel keeps the page's geometry while the overlay takes every
// pointer over the whole screen. Returns the overlay.
GameObject* OpenCollectionOverlay(const std::string& name,
                                  const std::function<void(GameObject& area)>& build);

}  // namespace qv
