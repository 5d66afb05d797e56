#pragma once
// The rewarded-ad wiring the result panels share. While a panel is enabled, a watched ad claims its ad
// reward (ClaimAdsReward) and its ad button asks for one (AdsRewardButtonClicked); the handlers are keyed
// by the panel and hold it by reference, so a panel gone by then is passed over.
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"
#include "services/RewardedAdManager.h"

namespace qv {

template <class Panel>
void WireAdsReward(Panel* panel, Button* adsButton) {
  Ref<Panel> self(panel);
  RewardedAdManager::OnAdsWatched.Add(panel, [self] {
    if (self) self->ClaimAdsReward();
  });
  if (adsButton)
    adsButton->onClick.Add(panel, [self] {
      if (self) self->AdsRewardButtonClicked();
    });
}

// Removes the panel's handlers from the ad event and from its buttons.
inline void UnwireResultPanel(const void* panel, Button* adsButton, Button* menuButton) {
  RewardedAdManager::OnAdsWatched.Remove(panel);
  if (adsButton) adsButton->onClick.Remove(panel);
  if (menuButton) menuButton->onClick.Remove(panel);
}

}  // namespace qv
