#pragma once
// The shop: three pages of goods tiles (Recruitment: hero packs; Moonstones: the two special offers;
// Exchanges: currency exchanges) from assets/goods.json, the purchase panel with its buy button, the rate
// bubble and the page titles.
//
//   GoodsTemplate   one tile: name, image, price; a time-limited tile shows its cooldown and is greyed out
//                   while it runs; a special-offer tile is greyed out once bought
//   PurchasePanel   one goods in detail; PurchaseButton pays and grants it in one stored write, then opens
//                   the draw panel for drawn heroes; "Shake" when short; a failed write grants nothing and
//                   says so
//   PageTitle       the three page titles; DrawRate the odds bubble of the goods on the panel
//   GoodsName(goods) / GoodsDescription(goods)   the tile's and the panel's texts
//   BuildShopPage(pageRoot); OpenPurchasePanel() / OpenDrawPanel() open the panels as menu overlays
#include <array>
#include <string>
#include <vector>

#include "data/GoodsData.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Button;
class Label;
class Image;
class CanvasGroup;
class MenuNotice;
class PopupPressed;
class StoreManager;
class TimerButtonScript;
class PurchasePanel;
class HeroDrawPanel;

std::string GoodsName(const GoodsData& g);
std::string GoodsDescription(const GoodsData& g);
std::string DrawRateText(const GoodsData& g);
// A sprite for the goods picture: its own when the sprite library has it, else one by type.
std::string GoodsSprite(const GoodsData& g);

class GoodsTemplate : public Component {
 public:
  QV_CLONEABLE(GoodsTemplate)
  GoodsData goodsData;
  bool bHasGoods = false;
  Ref<StoreManager> storeManager;
  bool bTop = false;
  Ref<GameObject> itemGroup;
  std::array<std::string, 2> priceIcons{"GoldIcon", "MoonstoneIcon"};
  int packageGroup = 0;
  Ref<PurchasePanel> purchasePanel;
  Ref<Image> goodsImage;
  Ref<Label> goodsName, textCount, price;
  Ref<Image> priceIcon;
  std::string goodsDesc;
  Ref<TimerButtonScript> timerButtonScript;
  Ref<Button> button;
  Ref<CanvasGroup> canvasGroup;

  void UpdateGoodsInfo();
  void TaskOnClick();
  void TimeLimitActivate();
  void ButtonIteractionSettings();
  void OnEnable() override;
  void OnDisable() override;
};

class PurchaseButton : public Component {
 public:
  QV_CLONEABLE(PurchaseButton)
  GoodsData goodsData;
  Ref<Button> button;
  std::array<std::string, 2> payTypeIcons{"GoldIcon", "MoonstoneIcon"};
  Ref<Image> payType;
  Ref<Label> priceText;
  Ref<PurchasePanel> PurchasePanel_;
  bool bSucceed = false;
  Ref<GoodsTemplate> goodsTemplate;
  Ref<MenuNotice> notEnoughAnim;

  void PurchaseProcess();
  void OnEnable() override;
  void OnDisable() override;
};

class PurchasePanel : public Component {
 public:
  QV_CLONEABLE(PurchasePanel)
  GoodsData goodsData;
  Ref<GoodsTemplate> goodsTemplate;
  Ref<PurchaseButton> purchaseButton;
  Ref<GameObject> itemGroupInGoodsTemplate;
  Ref<GameObject> itemGroup;
  Ref<Label> goodsName, goodsDesc;
  Ref<Image> goodsImage;
  Ref<PopupPressed> drawRate;
  Ref<GameObject> layer;

  void UpdatePurchasePanel(const GoodsData& gData);
  void Show();
  void Hide();
  void OnDisable() override;
};

class PageTitle : public Component {
 public:
  QV_CLONEABLE(PageTitle)
  std::array<Ref<Label>, 3> pageTitle;
  std::array<std::string, 3> pageTitleText;
  Ref<class ScrollView> pages;  // shown again: back on page 0 with its title

  void ChangeTitle(int index);
  void OnEnable() override;
  void OnDisable() override;
};

struct ShopPage {
  PageTitle* titles = nullptr;
  std::vector<GoodsTemplate*> tiles;  // every tile, page by page
  StoreManager* offers = nullptr;
  class LeagueRewardItem* leagueReward = nullptr;  // on the Exchanges page
};

ShopPage BuildShopPage(GameObject& pageRoot);
// The purchase panel and the draw panel, each opened as a menu overlay ("Purchase", "Draw").
PurchasePanel* OpenPurchasePanel();
HeroDrawPanel* OpenDrawPanel();

}  // namespace qv
