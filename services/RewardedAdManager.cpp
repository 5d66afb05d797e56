/*
 * Runs the cycle of requesting, showing and closing a rewarded advertisement. The service reports
 * back through handlers; an earned reward is only noted in a flag, and HandleClosed announces it
 * once the advertisement is closed. The mixer is silenced before showing and restored at the end
 * of that close.
 */
#include "services/RewardedAdManager.h"

#include "battle/GameManager.h"
#include "platform/services/Log.h"

namespace qv {

RewardedAdManager* RewardedAdManager::Ensure() {
  if (auto* m = Instance()) return m;
  GameObject* go = World::Create("RewardedAdManager");
  return go->AddComponent<RewardedAdManager>();
}

void RewardedAdManager::Awake() {
  if (!ClaimInstance()) return;
  // A service assigned before Awake is kept.
  if (!rewardedAd) rewardedAd = std::make_shared<HouseAdService>();
}

void RewardedAdManager::Start() {
  // A copy that failed to claim the instance must not start a service.
  if (Instance() != this || !rewardedAd) return;
  rewardedAd->Initialize();
  CreateAndLoadRewardedAd(true);
}

void RewardedAdManager::OnDestroy() {
  if (Instance() == this && rewardedAd) rewardedAd->SetHandlers({});
}

void RewardedAdManager::CreateAndLoadRewardedAd(bool allHandlers) {
  Ref<RewardedAdManager> self(this);
  RewardedAdHandlers h;
  h.loaded = [] { Log::Info("HandleRewardedAdLoaded event received"); };
  // Listeners are not called yet, as the advertisement is still open.
  h.earnedReward = [self] {
    if (self) self->bUserEarnedReward = true;
  };
  h.closed = [self] {
    if (self) self->HandleClosed();
  };
  if (allHandlers) {
    h.failedToLoad = [](const std::string& m) {
      Log::Info("HandleRewardedAdFailedToLoad event received with message: ", m);
    };
    h.opening = [] { Log::Info("HandleRewardedAdOpening event received"); };
    h.failedToShow = [](const std::string& m) {
      Log::Info("HandleRewardedAdFailedToShow event received with message: ", m);
    };
  }
  rewardedAd->SetHandlers(std::move(h));
  rewardedAd->Request();
}

void RewardedAdManager::UserChoseToWatchAd() {
  // Returning before the mixer is touched matters: the volumes come back on close, and nothing
  // would close here.
  if (!rewardedAd || !rewardedAd->IsLoaded()) return;
  if (audioMixer) {
    audioMixer->SetFloat("fxVolume", AudioMixer::kSilent);
    audioMixer->SetFloat("bgmVolume", AudioMixer::kSilent);
  }
  rewardedAd->Show();
}

void RewardedAdManager::HandleClosed() {
  Log::Info("HandleRewardedAdClosed event received");
  CreateAndLoadRewardedAd(false);
  if (bUserEarnedReward) {
    // Cleared before the listeners run, so one reward is announced once and the next close starts
    // from false.
    bUserEarnedReward = false;
    OnAdsWatched.Invoke();
  }
  RestoreVolumes();
}

void RewardedAdManager::RestoreVolumes() {
  if (!audioMixer) return;
  const auto* gm = GameManager::Instance();
  // Read at close time, so a volume changed meanwhile is the one applied.
  audioMixer->SetFloat("bgmVolume", gm ? gm->bgmVolume : 0.0f);
  audioMixer->SetFloat("fxVolume", gm ? gm->sfxVolume : 0.0f);
}

}  // namespace qv
