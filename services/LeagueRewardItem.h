#pragma once
// LeagueRewardItem: the league-reward button. It offers the stored league reward each time the
// LeagueReward timer has run out; a press passes the server gate, grants the reward and stores the next
// one in the same write (a closed gate only replaces the offer).
//
//   Awake          initialises the timer and shows the stored offer (choosing one when there is none or
//                  the stored text cannot be read)
//   RewardButtonClicked()   the button's action: uses the timer, then TaskOnClick when it had run out
//
// A press while the timer is still counting grants nothing (the button is not pressable then; a call
// that arrives anyway only greys the icon). Refreshes every 0.3 s of fixed-step time while counting.
#include <array>
#include <string>

#include "heroes/GameEnums.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Button;
class Label;
class Image;
class DBManager;

class LeagueRewardItem : public Component {
 public:
  QV_CLONEABLE(LeagueRewardItem)

  TimerButtonIDs buttonID = TimerButtonIDs::LeagueReward;
  Ref<Button> buttonScript;
  Ref<Label> buttonText;
  float currentTime = 0;
  bool initialized = false;  // refreshing
  RewardType rewardType = RewardType::None;
  int rewardValue = 0;
  int heroIndex = -1;
  Ref<Image> icon;
  Ref<Label> valueText;
  std::array<std::string, 2> currencySprites{"GoldIcon", "MoonstoneIcon"};
  UserRank pRank = UserRank::Beginner;
  int pRankInt = 0;
  Ref<GameObject> RewardDesc;
  Ref<DBManager> dbManager;
  Ref<GameObject> RewardFX;
  bool bClaiming = false;  // a grant is being stored

  void InitializeReward(const std::string& text);
  void ChangeReward();
  void SetReward(RewardType type, int value, int hIndex);
  void UpdateRewardUI();
  void InitializationComplete(const std::string& text, bool interactable, const std::string& completeText);
  void RefreshButton();
  void RewardButtonClicked();
  void TaskOnClick();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void Tint(bool white);
  Task HideFX();
  std::string completeText_;
};

}  // namespace qv
