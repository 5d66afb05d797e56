#pragma once
// The main menu's deck selector: four deck toggles choose the deck the next battle uses, and six slots
// show its heroes, each with a press-and-hold bubble (skill with its named skills, then a line of
// dialogue). DeckUILoader is one small hero icon of the player's or the opponent's deck.
//
//   BuildDeckSelector(parent)   the selector as a 660x200 block placed by the caller
//   DeckSelector::DeactivatedDef()   leaves the defence deck for deck 0 (a menu control calls it when the
//                                    defence deck cannot be used for a battle)
#include <array>
#include <string>

#include "heroes/HeroData.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Toggle;
class Image;
class Label;
class PopupPressed;
class DeckSelector;

class DeckSelectorToggle : public Component {
 public:
  QV_CLONEABLE(DeckSelectorToggle)
  std::string touchAudio = "touch";
  int toggleIndex = 0;
  Ref<DeckSelector> deckSelector;
  Ref<Toggle> toggle;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

class DeckSelector : public Component {
 public:
  QV_CLONEABLE(DeckSelector)
  std::array<Ref<Toggle>, 4> TogglesToSelect;
  std::array<Ref<Image>, 6> deploySlots;

  void DeckSelected(int deckIdx);
  void LoadPlayerDeck();
  void DeactivatedDef();
  // Lights the toggle of the deck chosen last (here, on another page or in the deck screen) and shows it.
  void OnEnable() override;
};

class DeckUILoader : public Component {
 public:
  QV_CLONEABLE(DeckUILoader)
  bool bPlayerDeck = true;
  int index = 0;
  HeroData* heroData = nullptr;
  Ref<Image> heroImage;
  Ref<Label> heroLv;

  void OnEnable() override;
};

DeckSelector* BuildDeckSelector(GameObject* parent);

}  // namespace qv
