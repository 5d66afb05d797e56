#pragma once
// Enchant coin displays.
//
//   EnchantCoinButton   one coin: its picture by grade ("Coin-<grade>"), a small icon (the group's, or the
//                       rarity icon for a coin won in ranked battles) and a press-and-hold bubble saying
//                       what the coin adds to the dice roll (GetCoinInfo)
//   RewardPanel         a rack of four slots showing the first four of the player's coins; refilled each
//                       time it is shown
//   CreateEnchantCoinButton(parent, coin, size)   a ready coin display (inactive parents are fine)
//
// GetCoinInfo: "+", then for a rarity coin (coinIdx -1) of grade g below 3 "(2g+2)% " + DECK/special +
// MenuButtons/HEROES, of grade 3 or more "1% " + DECK/legendary + MenuButtons/HEROES; for a group coin
// "(2g+2)% " + HERO/<group name> + MenuButtons/HEROES. Nothing else is put between the parts; a missing
// entry counts as empty, except the group entry, which falls back to the group's name.
#include <array>
#include <string>

#include "data/EnchantCoin.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Image;
class Label;
class PopupPressed;

class EnchantCoinButton : public Component {
 public:
  QV_CLONEABLE(EnchantCoinButton)
  EnchantCoin cInfo;
  std::string coinAtlas = "Coin-";
  std::string groupAtlas;        // group pictures are named by the group: "" + "Kingdom"
  std::string pvpIcon = "Star";  // the rarity coin's icon
  Ref<Image> coinIcon;
  Ref<PopupPressed> popup;

  void UpdateCoinButton(const EnchantCoin& coin);
  std::string GetCoinInfo() const;
  static std::string CoinInfoText(const EnchantCoin& coin);

  void OnEnable() override;
};

class RewardPanel : public Component {
 public:
  QV_CLONEABLE(RewardPanel)
  static constexpr int kSlots = 4;
  float coinSize = 96;
  std::array<Ref<GameObject>, kSlots> coinDeployTrans;

  void UpdatePanel();
  void ClearCoins();
  void OnEnable() override;
};

EnchantCoinButton* CreateEnchantCoinButton(GameObject* parent, const EnchantCoin& coin, float size,
                                           const std::string& name = "EnchantCoinButton");
// A rack with its four slots in a row across `parent`.
RewardPanel* CreateRewardPanel(GameObject* parent, float coinSize = 96);

}  // namespace qv
