#pragma once
// AdsLock: a lock icon that opens once an advertisement reward was earned while it is shown. The
// "shake" clip ends in ActivateUnlockFX (bound on the animator when the lock starts).
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"

namespace qv {

class AdsLock : public Component {
 public:
  QV_CLONEABLE(AdsLock)
  static constexpr float kShakeClipSeconds = 0.5f;

  Ref<GameObject> LockIcon, UnlockFX;
  Ref<Animator> anim;

  void ActivateUnlockFX();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace qv
