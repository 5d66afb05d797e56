#pragma once
// The player panel at the top of the menu: name, league with league points, gold and moonstones.
//
//   UpdatePlayerInfo()   reads the player record of DBManager; called when shown and on every
//                        DBManager::OnPlayerLoaded while shown
//   UpdateWallet()       the count-up: five steps 0.032 s apart, each adding the whole part of a tenth
//                        of what is still missing, then the exact amounts (100 -> 200 shows 110, 119,
//                        127, 134, 140, 200). Only a rise counts up; a fall shows the new amount at once.
//
// The amounts last shown are remembered for the whole run, so a menu opened after a battle counts up
// from what the player saw before it; the first panel of a run shows the amounts at once.
// Contracts: main thread only; one count-up runs at a time (a newer one replaces it).
#include <cstdint>
#include <string>

#include "data/PlayerInfo.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Image;
class Label;

class PlayerInfoUI : public Component {
 public:
  QV_CLONEABLE(PlayerInfoUI)
  static constexpr float kStepSeconds = 0.032f;
  static constexpr int kSteps = 5;

  Ref<Label> UI_playerName, UserRankText, UI_gold, UI_moonstone;
  Ref<Image> UserRankIcon;
  qv::PlayerInfo pInfo;
  std::int32_t prevGold = 0, prevMoonstone = 0;
  bool bWalletUpdating = false;

  void UpdatePlayerInfo();
  Task UpdateWallet(qv::PlayerInfo playerInfo);

  // "Beginner 0 LP": the league name, the whole part of (rankPoint - 1000) x 0.5, " LP" as the rank page writes it.
  static std::string RankText(std::int32_t rankPoint);
  // One count-up step: the whole part of a tenth of what is missing.
  static std::int32_t CountUpStep(std::int32_t shown, std::int32_t target);
  // Forgets the amounts shown in this run (tests).
  static void ForgetShownAmounts();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowWallet(std::int32_t gold, std::int32_t moonstone);
  TaskHandle wallet_;
};

}  // namespace qv
