/*
 * Measures a press in unscaled time: Update compares the clock with the saved press and raises the
 * hold event once per press, since held_ latches.
 */
#include "platform/ui/PointerEvents.h"

#include "platform/engine/Time.h"

namespace qv {

void PointerPress::OnPointerDown(const PointerEventData& e) {
  pressed_ = true;
  held_ = false;
  last_ = e;
  onDown.Invoke(e);
}

void PointerPress::OnPointerUp(const PointerEventData& e) {
  pressed_ = false;
  onUp.Invoke(e);
}

void PointerPress::Update() {
  if (!pressed_ || held_) return;
  if (Time::unscaledTime() - last_.pressTime >= holdSeconds) {
    held_ = true;
    onHold.Invoke(last_);
  }
}

}  // namespace qv
