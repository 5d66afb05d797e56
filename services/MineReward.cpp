/*
 * Keeps a label and an image in step with one timer of TimerButtonManager. The timer's
 * initialization callback, enabling and the fixed step all lead to RefreshButton, which also sets
 * the flag that lets FixedUpdate go on.
 */
#include "services/MineReward.h"

#include "platform/engine/Time.h"
#include "platform/ui/Graphic.h"
#include "services/TimerButtonManager.h"
#include "services/TimerButtons.h"

namespace qv {

void MineReward::Awake() {
  Ref<MineReward> self(this);
  TimerButtonManager::Instance()->Initialize(buttonID,
                                             [self](const std::string& t, bool i, const std::string& c) {
                                               if (self) self->InitializationComplete(t, i, c);
                                             });
}

void MineReward::OnEnable() {
  RefreshButton();
}

// The arguments are ignored because RefreshButton reads the timer's current state itself.
void MineReward::InitializationComplete(const std::string&, bool, const std::string&) {
  RefreshButton();
}

void MineReward::RefreshButton() {
  auto* m = TimerButtonManager::Instance();
  if (m->TimeExpired(buttonID)) {
    if (auto* t = buttonText.get()) t->text.clear();
    if (auto* img = TimerImage.get()) img->SetActive(false);
    // FixedUpdate now returns early until OnEnable or the initialization callback refreshes again
    // and finds a running timer.
    initialized = false;
    return;
  }
  if (auto* t = buttonText.get()) t->text = m->GetRemainingTime(buttonID);
  if (auto* img = TimerImage.get()) img->SetActive(true);
  initialized = true;
}

void MineReward::FixedUpdate() {
  if (!initialized) return;
  currentTime += Time::deltaTime();
  if (currentTime > kTimerRefreshSeconds) {
    currentTime = 0;
    RefreshButton();
  }
}

}  // namespace qv
