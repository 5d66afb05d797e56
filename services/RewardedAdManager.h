#pragma once
// RewardedAdManager: shows rewarded advertisements and announces an earned reward. One instance; it
// survives scene loads (a later copy removes itself).
//
//   UserChoseToWatchAd()   when an advertisement is loaded: silence "fxVolume" and "bgmVolume", show it.
//                          Without one: nothing (the caller's button stays as the caller set it).
//   OnAdsWatched           raised after an advertisement that earned its reward was closed.
//
// The service defaults to the game's house advertisements (RewardedAdService.h); a test or another
// platform sets `service` before activation. After every close the next advertisement is requested and
// the two levels are restored from the volumes the battle manager keeps (full when there is none).
// Everything runs on the main thread.
#include <memory>

#include "platform/engine/Event.h"
#include "platform/engine/SingleInstance.h"
#include "services/AudioMixer.h"
#include "services/RewardedAdService.h"

namespace qv {

class RewardedAdManager : public SingleInstance<RewardedAdManager> {
 public:
  std::shared_ptr<RewardedAdService> rewardedAd;  // the service carrying the loaded advertisement
  bool bUserEarnedReward = false;
  AudioMixer* audioMixer = &AudioMixer::Master();

  static inline Event<> OnAdsWatched;

  void UserChoseToWatchAd();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The instance, created on an object of its own (with house advertisements) when no scene made one.
  static RewardedAdManager* Ensure();

 private:
  void CreateAndLoadRewardedAd(bool allHandlers);
  void HandleClosed();
  void RestoreVolumes();
};

}  // namespace qv
