#pragma once
// The hero panel of the deck screen and its three operations on one hero: upgrade (a promotion at levels
// 2, 6 and 10), compose (buy the missing cards with moonstones) and decompose (all spare cards into
// moonstones).
//
//   HeroInfoButton   on each grid entry: opens the panel for the entry's hero
//   HeroInfoPanel    every figure of the hero; UpdatePanel() redraws it; hiding it refreshes the grid entry
//   UpgradeButton    cost and label ("UPGRADE" / "PROMOTE" / "MAXED"); a press passes the server gate and
//                    stores gold, cards, level and decks in one write; OnHeroUpgraded(index) after it
//   ComposePanel     missing cards x the rarity's price per card, paid and stored in one write
//   DecomposePanel   spare cards x the rarity's moonstones per card, stored in one write
//   OpenHeroPanel(deckManager, hero)     opens the panel as a menu overlay (Escape or X closes it)
//
// A refused payment sends "Shake" to the operation's "not enough" notice; a write that fails changes
// nothing and says so. Each button is disabled from its press until its result is shown.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "heroes/HeroData.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Button;
class Label;
class Image;
class PopupPressed;
class MenuNotice;
class DeckManager;
class HeroInfoPanel;

class UpgradeButton : public Component {
 public:
  QV_CLONEABLE(UpgradeButton)
  static inline Event<int> OnHeroUpgraded;

  HeroData* heroData = nullptr;
  Ref<Button> button;
  Ref<Label> buttonText;
  Ref<Image> costIcon;
  Ref<Label> costText;
  Ref<GameObject> UpgradableFX;
  Ref<GameObject> Cost;
  int idx = 0;
  Ref<MenuNotice> notEnoughAnim;
  Ref<GameObject> UpgradeFX;
  bool bSucceed = false;
  Ref<HeroInfoPanel> panel;

  void Initialize();
  void TaskOnClick();
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task HideFX();
};

class ComposePanel : public Component {
 public:
  QV_CLONEABLE(ComposePanel)
  Ref<Label> moonstoneText, nHeroesText;
  HeroData* heroData = nullptr;
  int nNeeds = 0;
  int moonstonePrice = 0;
  Ref<MenuNotice> notEnoughAnim;
  Ref<Button> composeButton;
  Ref<UpgradeButton> upgradeButton;
  Ref<GameObject> ComposeFX;
  Ref<Image> heroImage;
  Ref<HeroInfoPanel> heroInfoPanel;
  int composePrice_C = 20, composePrice_S = 60, composePrice_L = 360;

  void Initialize(HeroData* hero);
  void UpdatePanel();
  void Compose();
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task Finish();
};

class DecomposePanel : public Component {
 public:
  QV_CLONEABLE(DecomposePanel)
  Ref<Label> remainsText, retrievedMSText;
  HeroData* heroData = nullptr;
  int nRemains = 0;
  int retrivedMS = 0;
  Ref<HeroInfoPanel> heroInfoPanel;
  Ref<Button> decomposeButton;
  Ref<UpgradeButton> upgradeButton;
  Ref<GameObject> DecomposeFX;
  Ref<Image> hereImage;
  Ref<MenuNotice> notEnoughAnim;
  int decomposePrice_C = 5, decomposePrice_S = 20, decomposePrice_L = 60;

  void Initialize(HeroData* hero);
  void UpdatePanel();
  void Decompose();
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task Finish();
};

class HeroInfoPanel : public Component {
 public:
  QV_CLONEABLE(HeroInfoPanel)
  HeroData* heroData = nullptr;
  std::string sealedHero = "sealedHero";
  Ref<UpgradeButton> upgradeButton;
  Ref<DeckManager> deckManager;
  Ref<Label> heroName, group, rarity, damage, runes, skillType, skillRate, skillDesc, damageUp, skillRateUp,
      skillValueUp, lv, cardsQuantity, heroStory;
  Ref<Image> heroImage, groupIcon;
  Ref<PopupPressed> heroDialog, RuneDesc, GroupDesc, RarityDesc;
  Ref<GameObject> RuneBlock;
  Ref<Image> cardsQuantityGauge;
  Ref<GameObject> ComposeButton, DecomposeButton;
  Ref<ComposePanel> composePanel;
  Ref<DecomposePanel> decompsePanel;
  Ref<GameObject> layer;  // the overlay that holds the panel; shown and hidden with it
  Ref<MenuNotice> writeFailed;

  void Open(HeroData* hero);
  void Close();
  void UpdatePanel();
  std::string GetPromotionDiff(const std::vector<float>& values, int nP) const;
  void OnDisable() override;
};

class HeroInfoButton : public Component {
 public:
  QV_CLONEABLE(HeroInfoButton)
  Ref<HeroInfoPanel> heroInfoPanel;  // the panel last opened from the grid
  Ref<DeckManager> deckManager;
  HeroData* heroData = nullptr;
  Ref<Button> button;

  void TaskOnClick();
  void OnEnable() override;
  void OnDisable() override;
};

// Prices per card of compose and decompose for a rarity.
int ComposePricePerCard(const ComposePanel& p, HeroRarity r);
int DecomposePricePerCard(const DecomposePanel& p, HeroRarity r);

HeroInfoPanel* BuildHeroPanel(GameObject* layer, DeckManager* deckManager);
// Opens the hero panel for `hero` as a menu overlay ("HeroPanel"); the grid's panel reference follows it.
HeroInfoPanel* OpenHeroPanel(DeckManager* deckManager, HeroData* hero);

}  // namespace qv
