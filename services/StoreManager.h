#pragma once
// StoreManager: the shop's two special-offer slots. It puts one special-package article into each slot,
// draws new articles (and a new hero group) when the top slot's timer runs out, and remembers which slot
// was bought; the five values live in the player record's special-package string.
//
//   Awake                 loads both slot timers, then the stored string (an empty or unreadable one draws
//                         new articles)
//   every 0.3 s           RefreshButton(true), RefreshButton(false)
//   RefreshItem(...)      fills a slot: its article, the article's content icons, its texts (through the
//                         slot's onArticle) and its bought state (half opacity, not pressable)
//   StateWithBought(top)  the string's values with that slot marked bought: a purchase stores this together
//                         with its payment (DBManager::CommitPurchase); SendBuyInfo(top) then takes it in
//
// The hero contents of a slot are generated from the article's rarities for the slot's hero group
// (PackedHeroes) and written into the article, so a purchase grants exactly the heroes shown. The bottom
// slot never draws an article itself: its article is the one drawn by the last top refresh. Needs at
// least two articles for two different slots (one article fills both and logs an error).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/GoodsData.h"
#include "data/ListFormats.h"
#include "heroes/GameEnums.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Label;
class CanvasGroup;
class DBManager;

class StoreManager : public Component {
 public:
  QV_CLONEABLE(StoreManager)

  // One slot's article on screen: its opacity group, the row its content icons go into, and the tile that
  // redraws its texts for the article (bought: shown greyed out and not pressable).
  struct OfferSlot {
    Ref<CanvasGroup> canvasGroup;
    Ref<GameObject> itemRow;
    std::function<void(const GoodsData& article, bool bought)> onArticle;
  };

  Ref<DBManager> dbManager;
  TimerButtonIDs topbuttonID = TimerButtonIDs::TopSpeicalPackage;
  TimerButtonIDs botbuttonID = TimerButtonIDs::BotSpeicalPackage;
  Ref<Label> topTimeText, botTimeText;
  OfferSlot topgoodsObject, botgoodsObject;
  float currentTime = 0;
  std::vector<GoodsData> goodsDatas;
  std::array<std::string, 6> msSprites{"MoonstoneIcon", "MoonstoneIcon", "MoonstoneIcon",
                                       "MoonstoneIcon", "MoonstoneIcon", "MoonstoneIcon"};
  std::array<std::string, 6> goldSprites{"GoldIcon", "GoldIcon", "GoldIcon",
                                         "GoldIcon", "GoldIcon", "GoldIcon"};
  std::string nobleSprites = "Star";
  int topItemIdx = 0, botItemIdx = 1;
  int randIdx = 0;
  int btopItem = 0, bbotItem = 0;
  int packageGroup = 0;

  void InitializePackage(const std::string& text);
  void RefreshButton(bool top);
  void RefreshItem(OfferSlot& slot, TimerButtonIDs id, int k, bool top);
  void SendBuyInfo(bool top);
  SpecialPackageInfo State() const;
  SpecialPackageInfo StateWithBought(bool top) const;
  // The article currently in a slot (nullptr when there is none).
  const GoodsData* SlotArticle(bool top) const;

  static int FindGoldSprite(int amount);
  static int FindMsSprite(int amount);
  // Catalogue indices of an offer article's heroes, one per rarity entry.
  static std::vector<int> PackedHeroes(const std::vector<HeroRarity>& rarities, int packageGroup,
                                       int topItemIdx, int botItemIdx, bool top);

  void Awake() override;
  void FixedUpdate() override;

 private:
  void InitializationComplete(bool top, bool interactable);
  void Store();
  void AddIcon(GameObject* row, const std::string& sprite, const std::string& text);
  bool ValidIndex(int k) const { return k >= 0 && k < static_cast<int>(goodsDatas.size()); }
};

}  // namespace qv
