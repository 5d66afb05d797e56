#pragma once
// MineReward: the mine's countdown display. Shows the time left until the mine's advertisement bonus is
// available again, with `TimerImage` shown while it counts; once the timer has run out the text is
// cleared, the image hidden and refreshing stops. Refreshes every 0.3 s of fixed-step time, and each
// time it is shown again (a cooldown started meanwhile, by a mine battle's bonus, starts counting).
#include "heroes/GameEnums.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Label;

class MineReward : public Component {
 public:
  QV_CLONEABLE(MineReward)

  TimerButtonIDs buttonID = TimerButtonIDs::MineReward;
  Ref<GameObject> TimerImage;
  Ref<Label> buttonText;
  float currentTime = 0;
  bool initialized = false;  // refreshing

  void InitializationComplete(const std::string& text, bool interactable, const std::string& completeText);
  void RefreshButton();

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
};

}  // namespace qv
