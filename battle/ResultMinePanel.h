#pragma once
// The mine's result panel: moonstones by the highest block, paid after an advertisement only and behind
// the "MineReward" cooldown. See ResultWinPanel.h for the rules every panel keeps.
#include "battle/ResultLeagueLine.h"

namespace qv {

class ResultMinePanel : public Component {
 public:
  QV_CLONEABLE(ResultMinePanel)

  Ref<Label> highestText;
  Ref<Label> adsRewardText;
  Ref<Button> adsRewardButton;
  GameReward adsReward;
  Ref<Button> goToMenuButton;
  Ref<Label> saveProblemText;  // hidden unless the reward could not be stored

  void UpdatePanel(int highest);
  static int ComputeHighestReward(int highest);
  void AdsRewardButtonClicked();
  void ClaimAdsReward();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshTimer();
  bool bAdsClaimed_ = false;
  bool bRewardOffered_ = false;
};

}  // namespace qv
