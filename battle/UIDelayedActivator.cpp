/*
 * Runs the pause panel's opening and closing as timed tasks sharing one handle, so that starting
 * either one cancels the other.
 */
#include "battle/UIDelayedActivator.h"

#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace qv {

bool IsBattleScene() {
  const std::string& s = SceneManager::ActiveSceneName();
  return s == "Game" || s == "SoloGame";
}

void UIDelayedActivator::OnEnable() {
  UIActivate(0.1f);
}

void UIDelayedActivator::UIActivate(float time) {
  if (content) content->SetActive(false);
  pending_.Stop();
  pending_ = StartTask(Activate(time));
}

void UIDelayedActivator::UIDeactivate(float time) {
  if (IsBattleScene()) Time::SetTimeScale(1);
  // Stops an opening still under way; otherwise its freeze could land after the time scale was set
  // back to 1, during the closing delay.
  pending_.Stop();
  pending_ = StartTask(Deactivate(time));
}

Task UIDelayedActivator::Activate(float time) {
  co_await WaitForSecondsRealtime(time);
  if (content) content->SetActive(true);
  co_await WaitForSecondsRealtime(time);
  if (IsBattleScene()) Time::SetTimeScale(0);
}

Task UIDelayedActivator::Deactivate(float time) {
  co_await WaitForSecondsRealtime(time);
  gameObject()->SetActive(false);
}

}  // namespace qv
