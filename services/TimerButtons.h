#pragma once
// The screen controls driven by cooldown timers.
//
//   TimerButtonScript   a button with a text: counts down, then shows the complete text and becomes
//                       pressable; a press uses the timer and reloads it
//   TimerToggle         a toggle whose "on" means "available"; switches on when its timer runs out
//   ClaimButton         claims a free die: uses the timer of the last "on" toggle among `toggles`
//   RewardButtonAlarm   a marker shown when the player holds exactly four enchant coins and one of its
//                       timers has run out
//   ButtonTimeDelay     a press makes the button unpressable for `buttonDelayTime` seconds
//
// Buttons refresh every 0.3 s of fixed-step time while counting. Presses come from the widgets' onClick
// (bound on showing, removed on hiding) or from calling the methods directly (tests, shortcuts).
#include <string>
#include <vector>

#include "heroes/GameEnums.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Button;
class Toggle;
class Label;
class CanvasGroup;

inline constexpr float kTimerRefreshSeconds = 0.3f;

class TimerButtonScript : public Component {
 public:
  QV_CLONEABLE(TimerButtonScript)
  TimerButtonIDs buttonID = TimerButtonIDs::RewardButton;
  Ref<Button> button;
  Ref<Label> text;
  Ref<CanvasGroup> canvasGroup;  // optional
  std::string completeText;
  bool bRefreshing = false;

  void InitializationComplete(const std::string& remaining, bool interactable, const std::string& complete);
  void RefreshButton();
  void RewardButtonClicked();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void SetInteractable(bool on);
  float counter_ = 0;
};

class TimerToggle : public Component {
 public:
  QV_CLONEABLE(TimerToggle)
  TimerButtonIDs buttonID = TimerButtonIDs::Dice1;
  Ref<Toggle> toggle;
  bool bRefreshing = false;

  void InitializationComplete(const std::string& remaining, bool interactable, const std::string& complete);
  void RefreshButton();
  void RewardButtonClicked();
  std::string GetRemainingTime() const;

  void Awake() override;
  void FixedUpdate() override;

 private:
  float counter_ = 0;
};

class ClaimButton : public Component {
 public:
  QV_CLONEABLE(ClaimButton)
  std::vector<Ref<Toggle>> toggles;
  int currentDiceIndex = -1;
  Ref<Button> button;

  void UpdateIndex();
  void TaskOnClick();

  void OnEnable() override;
  void OnDisable() override;
};

class RewardButtonAlarm : public Component {
 public:
  QV_CLONEABLE(RewardButtonAlarm)
  Ref<GameObject> Alarm;
  std::vector<TimerButtonIDs> buttonIDs;

  void CheckValidate();
  void OnEnable() override;
};

class ButtonTimeDelay : public Component {
 public:
  QV_CLONEABLE(ButtonTimeDelay)
  float buttonDelayTime = 1.0f;
  Ref<Button> button;

  void Pressed();
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task Release();
};

}  // namespace qv
