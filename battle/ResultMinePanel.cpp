/*
 * Runs the result panel of a mine battle: the highest block becomes a moonstone reward, offered
 * for an advertisement and only while the cooldown timer has run out. UpdatePanel decides the
 * offer and fills the widgets before the panel is shown, and RefreshTimer sets the button from the
 * offer and the timer together. A tap goes through the timer manager to the advertisement manager,
 * and ClaimAdsReward stores the payment. bRewardOffered_ and bAdsClaimed_ carry the state between
 * these steps.
 */
#include "battle/ResultMinePanel.h"

#include "battle/BattleTexts.h"
#include "battle/ResultAds.h"
#include "battle/ResultPanelManager.h"
#include "data/DBManager.h"
#include "platform/services/Localization.h"
#include "platform/services/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/RewardedAdManager.h"
#include "services/TimerButtonManager.h"

namespace qv {

// The tests run from the highest threshold down and the first match wins: 700 fails 2048 and 1024
// and gets 10, while anything under 128 gets 0.
int ResultMinePanel::ComputeHighestReward(int highest) {
  if (highest >= 2048) return 30;
  if (highest >= 1024) return 15;
  if (highest >= 512) return 10;
  if (highest >= 256) return 5;
  if (highest >= 128) return 2;
  return 0;
}

void ResultMinePanel::UpdatePanel(int highest) {
  if (auto* l = highestText.get()) l->text = std::to_string(highest);
  // 128 is the lowest block ComputeHighestReward pays for, so this threshold and that table have
  // to change together.
  bRewardOffered_ = highest >= 128;
  if (bRewardOffered_) {
    adsReward = GameReward(RewardType::Moonstone, ComputeHighestReward(highest));
    if (auto* l = adsRewardText.get()) l->text = std::to_string(adsReward.rewardValue);
    RefreshTimer();
  } else {
    adsReward = GameReward(RewardType::Moonstone, 0);
    if (auto* b = adsRewardButton.get()) b->interactable = false;
    if (auto* l = adsRewardText.get()) l->text = std::to_string(0);
    if (auto* l = cooldownText.get()) l->text.clear();
  }
}

// The offer stands only while the mine reward's cooldown has run out; a counting timer keeps the
// button unpressable and shows the time left.
void ResultMinePanel::RefreshTimer() {
  auto* timers = TimerButtonManager::Instance();
  timers->Initialize(TimerButtonIDs::MineReward);
  const bool ready = timers->TimeExpired(TimerButtonIDs::MineReward);
  if (auto* b = adsRewardButton.get()) b->interactable = ready && bRewardOffered_;
  // The time left has a line of its own: beside the amount it wrapped in the amount's narrow box.
  if (auto* l = cooldownText.get())
    l->text = ready ? std::string()
                    : GameText("ReadyIn", {{"(time)", timers->GetRemainingTime(TimerButtonIDs::MineReward)}});
}

void ResultMinePanel::OnEnable() {
  bAdsClaimed_ = false;
  WireAdsReward(this, adsRewardButton.get());
  if (auto* b = goToMenuButton.get())
    b->onClick.Add(this, [] { ReturnToMenu(); });
}

void ResultMinePanel::OnDisable() {
  UnwireResultPanel(this, adsRewardButton.get(), goToMenuButton.get());
}

void ResultMinePanel::AdsRewardButtonClicked() {
  if (!bRewardOffered_) return;
  // Disabled before the timer answers, so a second tap cannot start another request in the
  // meantime.
  if (auto* b = adsRewardButton.get()) b->interactable = false;
  Ref<ResultMinePanel> self(this);
  TimerButtonManager::Instance()->ButtonClicked(TimerButtonIDs::MineReward, [self](bool expired) {
    if (!expired) return;  // still cooling down: no advertisement, no reward
    TimerButtonManager::Instance()->Initialize(
        TimerButtonIDs::MineReward, [self](const std::string&, bool interactable, const std::string&) {
          // The panel may be gone when the timer reports, hence the checks on self and on the
          // button.
          if (self && self->adsRewardButton) self->adsRewardButton->interactable = interactable;
        });
    if (auto* ads = RewardedAdManager::Instance()) ads->UserChoseToWatchAd();
  });
}

void ResultMinePanel::ClaimAdsReward() {
  // A reward of 0 is turned away before the flag is set, so it does not use up this showing's
  // claim.
  if (bAdsClaimed_ || adsReward.rewardValue <= 0) return;
  bAdsClaimed_ = true;
  const int ms = adsReward.rewardValue;
  auto* db = DBManager::Instance();
  if (!db) {
    Log::Error("result: no player-data manager; the mine reward cannot be paid");
    return;
  }
  Ref<ResultMinePanel> self(this);
  // Only moonstones are paid here: the gold is 0 and no coin is graded. Success changes nothing on
  // the panel; a failed write is reported if the panel still exists.
  db->SettleAdReward(0, ms, false).Then([self](const Async<SettlementResult>& r) {
    if (!self || !r.IsFaulted()) return;
    if (auto* l = self->saveProblemText.get()) {
      l->text = Localization::Instance().Text("Game", "AdRewardNotSaved");
      l->gameObject()->SetActive(true);
    }
  });
}

}  // namespace qv
