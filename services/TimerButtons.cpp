/*
 * Connects widgets to the cooldowns of TimerButtonManager. A timer button or timer toggle loads
 * its timer in Awake, polls while the cooldown runs and stops once it has expired; a click
 * restarts the timer and loads it again, which resumes the polling. ClaimButton passes its click
 * to one of several timer toggles, and RewardButtonAlarm shows a sign when one of its timers is
 * ready. ButtonTimeDelay stands apart from the timers and blocks its own button for a moment after
 * each press.
 */
#include "services/TimerButtons.h"

#include "data/DBManager.h"
#include "platform/engine/Time.h"
#include "platform/services/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/TimerButtonManager.h"

namespace qv {

// ---- TimerButtonScript --------------------------------------------------------------------------------

void TimerButtonScript::Awake() {
  if (!button) button = Ref<Button>(GetComponent<Button>());
  // The callbacks hold a Ref and test it before use, so one that outlives this component does
  // nothing.
  Ref<TimerButtonScript> self(this);
  TimerButtonManager::Instance()->Initialize(buttonID,
                                             [self](const std::string& r, bool i, const std::string& c) {
                                               if (self) self->InitializationComplete(r, i, c);
                                             });
}

// Paired with OnDisable, which removes the handler under the same owner, so switching the object
// off and on does not make one click count twice.
void TimerButtonScript::OnEnable() {
  Ref<TimerButtonScript> self(this);
  if (auto* b = button.get())
    b->onClick.Add(this, [self] {
      if (self) self->RewardButtonClicked();
    });
}

void TimerButtonScript::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
}

void TimerButtonScript::SetInteractable(bool on) {
  if (auto* b = button.get()) b->interactable = on;
  if (auto* g = canvasGroup.get()) {
    g->interactable = on;
    g->alpha = on ? 1.0f : 0.5f;
  }
}

void TimerButtonScript::InitializationComplete(const std::string& remaining, bool interactable,
                                               const std::string& complete) {
  completeText = complete;
  if (auto* t = text.get()) t->text = remaining;
  // The setting from the timer data applies while the cooldown runs; RefreshButton comes after it
  // because an expired timer enables the button whatever that setting says.
  SetInteractable(interactable);
  RefreshButton();
}

void TimerButtonScript::RefreshButton() {
  auto* m = TimerButtonManager::Instance();
  if (auto* t = text.get()) t->text = m->GetRemainingTime(buttonID);
  // An expired timer replaces the remaining time just written with the complete text and ends the
  // polling; nothing more changes until the next click.
  if (m->TimeExpired(buttonID)) {
    // The timer data names its complete text; the player reads it in the selected language.
    if (auto* t = text.get()) t->text = Localization::Instance().Text("MenuButtons", completeText);
    SetInteractable(true);
    bRefreshing = false;
  } else {
    bRefreshing = true;
  }
}

void TimerButtonScript::FixedUpdate() {
  // Once expired, the button costs no further timer queries until a reload sets the flag again.
  if (!bRefreshing) return;
  counter_ += Time::deltaTime();
  if (counter_ > kTimerRefreshSeconds) {
    counter_ = 0;
    RefreshButton();
  }
}

void TimerButtonScript::RewardButtonClicked() {
  Ref<TimerButtonScript> self(this);
  // The expired flag is ignored: an early click reloads the unchanged start and shows the same
  // countdown again, while a click on an expired timer loads the new start.
  TimerButtonManager::Instance()->ButtonClicked(buttonID, [self](bool) {
    if (!self) return;
    TimerButtonManager::Instance()->Initialize(self->buttonID,
                                               [self](const std::string& r, bool i, const std::string& c) {
                                                 if (self) self->InitializationComplete(r, i, c);
                                               });
  });
}

// ---- TimerToggle --------------------------------------------------------------------------------------

void TimerToggle::Awake() {
  if (!toggle) toggle = Ref<Toggle>(GetComponent<Toggle>());
  Ref<TimerToggle> self(this);
  TimerButtonManager::Instance()->Initialize(buttonID,
                                             [self](const std::string& r, bool i, const std::string& c) {
                                               if (self) self->InitializationComplete(r, i, c);
                                             });
}

void TimerToggle::InitializationComplete(const std::string&, bool interactable, const std::string&) {
  // While the cooldown runs the toggle takes its state from the timer's settings. RefreshButton
  // only ever switches it on, so this is the step that can switch it off after a claim.
  if (auto* t = toggle.get()) t->SetIsOn(interactable);
  RefreshButton();
}

void TimerToggle::RefreshButton() {
  // A timer that was never initialised or has no settings also reports not expired, so such a
  // toggle keeps polling.
  if (TimerButtonManager::Instance()->TimeExpired(buttonID)) {
    if (auto* t = toggle.get()) t->SetIsOn(true);
    bRefreshing = false;
  } else {
    bRefreshing = true;
  }
}

void TimerToggle::FixedUpdate() {
  if (!bRefreshing) return;
  counter_ += Time::deltaTime();
  if (counter_ > kTimerRefreshSeconds) {
    counter_ = 0;
    RefreshButton();
  }
}

void TimerToggle::RewardButtonClicked() {
  Ref<TimerToggle> self(this);
  TimerButtonManager::Instance()->ButtonClicked(buttonID, [self](bool expired) {
    // Unlike the timer button, an early click changes nothing here; only an expired timer is
    // loaded again.
    if (!self || !expired) return;
    TimerButtonManager::Instance()->Initialize(self->buttonID,
                                               [self](const std::string& r, bool i, const std::string& c) {
                                                 if (self) self->InitializationComplete(r, i, c);
                                               });
  });
}

std::string TimerToggle::GetRemainingTime() const {
  return TimerButtonManager::Instance()->GetRemainingTime(buttonID);
}

// ---- ClaimButton --------------------------------------------------------------------------------------

void ClaimButton::UpdateIndex() {
  // The index is the number of lit toggles minus one: three lit give 2, none gives -1. It names
  // the last lit toggle only if the lit ones come first in the list.
  int on = 0;
  for (const auto& t : toggles)
    if (t && t->isOn()) ++on;
  currentDiceIndex = on - 1;
}

void ClaimButton::OnEnable() {
  UpdateIndex();
  if (auto* b = button.get()) {
    // With no toggle lit there is nothing to claim. This is decided on enabling only, so toggles
    // that change later do not update the button.
    b->interactable = currentDiceIndex >= 0;
    Ref<ClaimButton> self(this);
    b->onClick.Add(this, [self] {
      if (self) self->TaskOnClick();
    });
  }
}

void ClaimButton::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
}

void ClaimButton::TaskOnClick() {
  // Counted again at the click, since a timer may have lit a toggle after this button was enabled.
  UpdateIndex();
  if (currentDiceIndex < 0 || currentDiceIndex >= static_cast<int>(toggles.size())) return;
  Toggle* t = toggles[static_cast<std::size_t>(currentDiceIndex)].get();
  if (!t) return;
  // The claim goes through the toggle's own click path, which restarts its timer; a toggle without
  // a TimerToggle is ignored.
  if (auto* tt = t->GetComponent<TimerToggle>()) tt->RewardButtonClicked();
}

// ---- RewardButtonAlarm ----------------------------------------------------------------------------------

void RewardButtonAlarm::OnEnable() {
  // Loads the timers first, because one that was never initialised would report not expired and
  // keep the alarm off. It also picks up starts stored since the last time.
  for (TimerButtonIDs id : buttonIDs) TimerButtonManager::Instance()->Initialize(id);
  CheckValidate();
}

void RewardButtonAlarm::CheckValidate() {
  const auto* db = DBManager::Instance();
  // The count must be exactly 4; without a player-data manager the alarm stays off.
  const bool fourCoins = db && db->enchantCoinsList.Count() == 4;
  bool anyExpired = false;
  // One expired timer is enough, and the rest are then not asked. The result is not polled here,
  // so a timer that expires later shows only at the next CheckValidate.
  for (TimerButtonIDs id : buttonIDs)
    anyExpired = anyExpired || TimerButtonManager::Instance()->TimeExpired(id);
  if (auto* a = Alarm.get()) a->SetActive(fourCoins && anyExpired);
}

// ---- ButtonTimeDelay ------------------------------------------------------------------------------------

void ButtonTimeDelay::OnEnable() {
  // A button assigned beforehand is kept; otherwise the one on the same object is used.
  if (!button) button = Ref<Button>(GetComponent<Button>());
  Ref<ButtonTimeDelay> self(this);
  if (auto* b = button.get())
    b->onClick.Add(this, [self] {
      if (self) self->Pressed();
    });
}

void ButtonTimeDelay::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
}

void ButtonTimeDelay::Pressed() {
  // Blocked before the task starts, so the block does not depend on when the task first runs.
  if (auto* b = button.get()) b->interactable = false;
  StartTask(Release());
}

Task ButtonTimeDelay::Release() {
  co_await WaitForSeconds(buttonDelayTime);
  // The button is looked up again after the wait, as it may be gone by then. It is enabled
  // whatever its state, so a block set by other code during the wait is lifted too.
  if (auto* b = button.get()) b->interactable = true;
}

}  // namespace qv
