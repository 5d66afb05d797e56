#pragma once
// Recruitment: the draw panel that reveals a bought pack, the redraw at 90 % of the price, and the enchant
// dice screen that turns four coins into one hero.
//
//   HeroDrawPanel   Open(goods, bSpecialPackage, heroes) shows the drawn heroes face down; a vertical swipe
//                   of more than 100 reveals them one by one (0.2 s apart), then the shop and redraw
//                   buttons appear. The heroes were drawn and stored with the payment before it opened, so
//                   leaving the panel loses nothing.
//   DrawedHero      one drawn hero: ImportHero(index), DisplayHero()
//   RedrawButton    the pack again for RedrawPrice(price) (halves to the even neighbour), paid and drawn in
//                   one write; "Shake" when short
//   RollDiceButton  pressable with exactly four coins; a roll needs a free die, passes the server gate,
//                   stores the hero with the coins used up, then spends the die
//   the coins held show in the coin rack (RewardPanel, menus/EnchantCoinButton.h)
//   BuildDrawPanel(layer), BuildDicePage(pageRoot)
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "data/GoodsData.h"
#include "heroes/HeroData.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/PointerEvents.h"

namespace qv {

class Button;
class Label;
class Image;
class Toggle;
class GridLayoutGroup;
class MenuNotice;
class HeroDrawPanel;
class RewardPanel;

inline constexpr float kRevealSwipe = 100;

int RedrawPrice(float price);

class DrawedHero : public Component {
 public:
  QV_CLONEABLE(DrawedHero)
  Ref<Image> heroImage;
  Ref<Label> heroName;
  Ref<GameObject> SpecialDrawFX, LegendDrawFX;
  Ref<GameObject> faceDown;  // the card's back, until it is shown
  HeroRarity heroRarity = HeroRarity::common;
  HeroData* heroData = nullptr;
  bool bShown = false;

  void ImportHero(int index);
  void DisplayHero();
  void OnEnable() override;
};

class RedrawButton : public Component {
 public:
  QV_CLONEABLE(RedrawButton)
  GoodsData goodsData;
  std::array<std::string, 2> payTypeIcons{"GoldIcon", "MoonstoneIcon"};
  Ref<Image> payType;
  Ref<Label> priceText;
  Ref<HeroDrawPanel> HeroDrawPanel_;
  Ref<MenuNotice> notEnoughAnim;
  Ref<Button> button;
  int discounted = 0;

  void PurchaseProcess();
  void OnEnable() override;
  void OnDisable() override;
};

class HeroDrawPanel : public Component,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
 public:
  QV_CLONEABLE(HeroDrawPanel)
  GoodsData goodsData;
  Ref<GridLayoutGroup> HeroesDeploy;
  std::deque<int> DrawedHeroesList;
  Ref<GameObject> SwipeNotice, DirectExchangePanel, GoodsButtons, BackButtons, RedrawButtons;
  Ref<RedrawButton> redrawButton;
  Ref<GameObject> layer;  // the overlay holding the panel
  bool bSpecialPackage = false;
  bool bDrawed = false;
  bool bRevealed = false;  // every hero shown (tests)
  float touchBegin = 0, touchEnd = 0;

  void Open(const GoodsData& goods, bool specialPackage, std::deque<int> heroes);
  void Close();
  // A redraw was stored: the old heroes go, the new ones are laid out face down.
  void Redrawn(std::deque<int> heroes);
  void DisplayHeroes();
  void OnEnable() override;
  void OnDisable() override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData&) override {}
  void OnEndDrag(const PointerEventData& e) override;

 private:
  Task Reveal();
  void Clear();
  void Layout();
};

class RollDiceButton : public Component {
 public:
  QV_CLONEABLE(RollDiceButton)
  static constexpr int maxDices = 3;
  Ref<RewardPanel> rewardPanel;
  Ref<DrawedHero> drawedHero;
  Ref<GameObject> Dice;
  std::vector<Ref<Toggle>> toggles;
  int nDices = 0;
  Ref<Label> remainingTime;
  Ref<Button> button;
  Ref<MenuNotice> notice;

  void SetCurrentDiceIndex();
  bool CheckDiceExist() const { return nDices > 0; }
  int FindDice(bool bValid) const;
  void TaskOnClick();
  void RollDice();
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  Task ShowRolled();
};

// A face-down card that flips open when tapped ("Open", then Flip at the end of the clip).
class SealedCard : public Component {
 public:
  QV_CLONEABLE(SealedCard)
  CardType cardType = CardType::Basic;
  HeroData* heroData = nullptr;
  Ref<GameObject> CardFront;
  std::array<std::string, 3> CardBackSprites{"ButtonYellow", "ButtonBlue", "ButtonGrey"};  // by HeroRarity
  Ref<class Animator> anim;
  Ref<GameObject> CardOpenFX;
  Ref<Image> heroSprite;
  Ref<Label> heroName, heroRarity, heroGroup;
  Ref<Image> heroGroupIcon;
  Ref<Button> button;
  int drawOrder = 0;
  bool bOpened = false;

  void TaskOnClick();
  void Flip();
  void OnEnable() override;
  void OnDisable() override;
};

// Opens every card of the first page, 0.05 s apart, earlier cards drawn above later ones; the drag
// handler does the same at the end of a drag, then hides SwipeText and shows CompleteButton.
class CardsOpener : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  QV_CLONEABLE(CardsOpener)
  Ref<GameObject> contentTrans;
  Ref<GameObject> currentPage;
  Ref<GameObject> CompleteButton, SwipeText;
  bool bOpening = false;

  void OpenAllCards();
  void OnBeginDrag(const PointerEventData&) override {}
  void OnDrag(const PointerEventData&) override {}
  void OnEndDrag(const PointerEventData&) override { OpenAllCards(); }

 private:
  Task Open(bool thenComplete);
  friend class OpenAllButton;
};

class OpenAllButton : public Component {
 public:
  QV_CLONEABLE(OpenAllButton)
  Ref<CardsOpener> opener;
  Ref<Button> button;
  void TaskOnClick();
  void OnEnable() override;
  void OnDisable() override;
};

// A page of sealed cards for `heroes` (catalogue indices) under `parent`.
CardsOpener* BuildSealedCards(GameObject* parent, const std::vector<int>& heroes);

HeroDrawPanel* BuildDrawPanel(GameObject* layer);
RollDiceButton* BuildDicePage(GameObject& pageRoot);

}  // namespace qv
