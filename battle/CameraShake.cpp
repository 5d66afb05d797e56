/*
 * Polls the animator's count of "shake" triggers each frame and adds a fading sine and cosine
 * offset to the local position while time is left.
 */
#include "battle/CameraShake.h"

#include <cmath>

#include "platform/engine/Animator.h"
#include "platform/engine/Time.h"

namespace qv {

void CameraShake::Start() {
  if (!animator) animator = Ref<Animator>(GetComponent<Animator>());
  rest_ = transform().localPosition;
  if (const Animator* a = animator.get()) seen_ = a->TriggerCount("shake");
}

void CameraShake::LateUpdate() {
  if (const Animator* a = animator.get()) {
    const int n = a->TriggerCount("shake");
    if (n > seen_) {
      // A trigger during a shake keeps the old rest position, because the current one already
      // carries the wobble.
      if (left_ <= 0) rest_ = transform().localPosition;
      left_ = duration;
      ++started_;
    }
    seen_ = n;
  }
  if (left_ <= 0) return;
  left_ -= Time::unscaledDeltaTime();
  if (left_ <= 0) {
    transform().localPosition = rest_;
    return;
  }
  const float t = duration - left_;
  const float k = amplitude * (left_ / duration);
  transform().localPosition = {rest_.x + k * std::sin(t * 83.0f), rest_.y + k * std::cos(t * 61.0f), rest_.z};
}

}  // namespace qv
