/*
 * Swaps a lock icon for an unlock effect when a rewarded advertisement has been watched. The ad
 * event sets the "shake" trigger, and the clip event bound in Awake then makes the swap; with no
 * animator it happens at once.
 */
#include "services/AdsLock.h"

#include "services/RewardedAdManager.h"

namespace qv {

void AdsLock::Awake() {
  if (!anim) anim = Ref<Animator>(GetComponent<Animator>());
  Ref<AdsLock> self(this);
  if (auto* a = anim.get())
    a->BindClipEvent("shake", kShakeClipSeconds, [self] {
      if (self) self->ActivateUnlockFX();
    });
}

void AdsLock::OnEnable() {
  Ref<AdsLock> self(this);
  // Subscribed only until OnDisable, so an ad watched while the lock is disabled does not open it.
  RewardedAdManager::OnAdsWatched.Add(this, [self] {
    if (!self) return;
    if (auto* a = self->anim.get())
      a->SetTrigger("shake");
    else
      self->ActivateUnlockFX();
  });
}

void AdsLock::OnDisable() {
  RewardedAdManager::OnAdsWatched.Remove(this);
}

void AdsLock::ActivateUnlockFX() {
  if (auto* l = LockIcon.get()) l->SetActive(false);
  if (auto* u = UnlockFX.get()) u->SetActive(true);
}

}  // namespace qv
