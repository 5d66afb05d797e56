#pragma once
// The deck screen: the paged catalogue grid (six heroes a page) with Deploy and info buttons, the six
// deck slots of the deck being edited, the four deck toggles (deck 3 is the defence deck), the save
// button and the synergies of the deck being edited; the hero panel opens over it.
//
//   DeckManager     the grid; UpdateHeroInfo(index) redraws one entry; ChangeTitle(page)
//   HeroInMenu      one grid entry;  DeployButton  its Deploy button (OnHeroAdded when accepted)
//   DeckDeployer    the deck being edited (GameManager.onBuildDeck): slots, save with its refusals
//   UndeployButton  on a card in a slot: a vertical swipe of more than 125 takes it out (OnHeroRemoved)
//   DeckToggle      one deck toggle: turning it on edits that deck and makes it the battle deck
//   DeckSynergyView the group synergies of the deck being edited (from SynergyActivator)
//   BuildDeckPage(pageRoot)   the whole screen into a menu page root
//
// Saving stores the deck through DBManager::SaveUserDeck; a failed write is told on the screen.
#include <array>
#include <string>
#include <vector>

#include "heroes/HeroData.h"
#include "heroes/HeroesListData.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/PointerEvents.h"

namespace qv {

class Button;
class Label;
class Image;
class Toggle;
class ScrollView;
class PopupPressed;
class MenuNotice;
class HeroInfoPanel;
class HeroInfoButton;
class DeckDeployer;

inline constexpr int nItemPerPage = 6;
inline constexpr int nHeroesInDeck = 6;
inline constexpr float kUndeploySwipe = 125;

class DeployButton : public Component {
 public:
  QV_CLONEABLE(DeployButton)
  static inline Event<HeroData*> OnHeroAdded;

  HeroData* heroData = nullptr;
  Ref<Button> button;
  Ref<Label> buttonText;
  std::array<std::string, 2> buttonSounds{"accept", "refuse"};
  Ref<GameObject> ButtonLine;
  int lastSound = -1;  // index of the sound last played (the audio layer plays the name)

  void UpdateStatus();
  void ChangeButton(bool isActivated);
  void TaskOnClick();
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
};

class HeroInMenu : public Component {
 public:
  QV_CLONEABLE(HeroInMenu)
  HeroData* heroData = nullptr;
  Ref<Image> heroImage;
  Ref<Label> heroLevel;
  Ref<Label> deployButtonStr;
  Ref<Label> heroName;
  std::string sealedHero = "sealedHero";
  Ref<DeployButton> deployButton;
  Ref<HeroInfoPanel> heroInfoPanel;
  Ref<HeroInfoButton> heroInfoButton;
  Ref<GameObject> UpgradableUIFX, UpgradableFX;

  void UpdateHeroMenuInfo();
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
};

class DeckManager : public Component {
 public:
  QV_CLONEABLE(DeckManager)
  std::vector<Ref<Label>> pageTitle;
  Ref<GameObject> contentTrans;
  Ref<ScrollView> pageView;
  Ref<HeroInfoPanel> heroInfoPanel;
  HeroesListData heroListData;

  // Fills the grid from the catalogue (once, when the screen is made).
  void BuildGrid();
  void UpdateHeroInfo(int index);
  void ChangeTitle(int index);
  HeroInMenu* Entry(int index) const;
  void OnEnable() override;
  void OnDisable() override;
};

class DeckDeployer : public Component {
 public:
  QV_CLONEABLE(DeckDeployer)
  static inline Event<> OnDeckSelected;

  int onBuildDeckIndex = 0;
  HeroesListData* onBuildDeck = nullptr;  // GameManager.onBuildDeck itself
  std::array<Ref<GameObject>, nHeroesInDeck> deploySlots;
  Ref<Button> saveButton;
  int heroesPerDeck = nHeroesInDeck;
  Ref<MenuNotice> notice;

  void DeckSelected(int deckIdx);
  void OnHeroAdded(HeroData* hero);
  void OnHeroRemoved(HeroData* hero);
  void SaveDeck();
  void LoadPlayerDeck();
  void ClearDeployed();
  int FindVacantSlot() const;
  bool CheckTeamChanged() const;
  static void CopyDeck(const HeroesListData& src, HeroesListData& dst);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void CheckSynergy();
  bool SlotVacant(int slot) const;
};

class UndeployButton : public Component,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
 public:
  QV_CLONEABLE(UndeployButton)
  static inline Event<HeroData*> OnHeroRemoved;

  HeroData* heroData = nullptr;
  Ref<Image> heroImage;
  float touchBegin = 0, touchEnd = 0;
  bool bRemoved = false;  // taken out; its slot counts as vacant while the card goes

  void Undeploy();
  void OnEnable() override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData&) override {}
  void OnEndDrag(const PointerEventData& e) override;
};

class DeckToggle : public Component {
 public:
  QV_CLONEABLE(DeckToggle)
  Ref<DeckDeployer> deckDeployer;
  int toggleIndex = 0;
  Ref<Toggle> toggle;

  void OnEnable() override;
  void OnDisable() override;
};

class DeckSynergyView : public Component {
 public:
  QV_CLONEABLE(DeckSynergyView)
  std::array<Ref<Image>, 2> icons;
  std::array<Ref<Label>, 2> texts;

  void Show(const std::vector<HeroGroup>& groups, bool full);
  void OnEnable() override;
  void OnDisable() override;
};

// The page root gets a DeckManager; returns it.
DeckManager* BuildDeckPage(GameObject& pageRoot);

// Recomputes and shows the player's synergies for `deck` (makes the synergy manager when there is none).
void ShowDeckSynergy(const HeroesListData& deck);

}  // namespace qv
