#pragma once
// The three result panels. Each fills its widgets in UpdatePanel (called before it is shown), pays its
// rewards through the player-data manager, and listens to the advertisement manager while shown.
//
//   ResultWinPanel    league line (ranked), basic reward at once when shown (gold in ranked battles,
//                     10 moonstones for a newly unlocked stage, one coin while the player holds at most
//                     3), extra reward after an advertisement (20 gold + a highest-block bonus in
//                     ranked battles, 20 moonstones for a new stage, one grade on the coin just added)
//   ResultLosePanel   league line (ranked); nothing to pay
//   ResultMinePanel   moonstones by the highest block, for an advertisement only, behind the
//                     "MineReward" cooldown
//
// Contracts:
//   - The basic reward is stored by the battle manager with the rest of the result; the panel shows it,
//     or, when that write failed, says so (saveProblemText) and offers no extra. The advertisement extra
//     is one update of its own; a failed one is reported the same way.
//   - The advertisement reward is paid at most once per showing of a panel.
//   - Without a player-data manager nothing is paid (logged once per claim).
#include "battle/ResultLeagueLine.h"

namespace qv {

class EnchantCoinButton;

class ResultWinPanel : public Component {
 public:
  QV_CLONEABLE(ResultWinPanel)

  GameInfo gameInfo;
  GameReward adsReward;
  Ref<Label> goldRewardText;
  Ref<Label> adsRewardText;
  Ref<Button> adsRewardButton;
  LeagueLine league;
  EnchantCoin basicCoin, adsCoin;
  Ref<GameObject> coinAdsReward, moonstoneReward, moonstoneAdsReward, goldReward, goldAdsReward;
  Ref<Label> basicCoinButton, adsCoinButton;                // the coins' names
  Ref<EnchantCoinButton> basicCoinDisplay, adsCoinDisplay;  // the coins themselves, with their bubble
  Ref<Button> goToMenuButton;
  Ref<Label> saveProblemText;  // hidden unless a result could not be stored
  bool bCoinAdded = false;

  void UpdatePanel(int rValueChanged, int highest);
  static int ComputeHighestReward(int highest);
  void ClaimBasicReward();
  void AdsRewardButtonClicked();
  void ClaimAdsReward();
  void GoToMenuClicked();
  void ShowSaveProblem(const std::string& key);  // "" hides it

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool bAdsClaimed_ = false;
};

}  // namespace qv
