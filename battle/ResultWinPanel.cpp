/*
 * Fills and runs the panel for a won battle, including the extra reward for watching an
 * advertisement. UpdatePanel sets up the reward widgets from the game info; showing the panel then
 * runs OnEnable, whose ClaimBasicReward displays the stored settlement and withdraws the offers if
 * storing failed. A later ClaimAdsReward uses what those steps left behind: gameInfo, the amount
 * in adsReward and bCoinAdded. It therefore depends on both having run.
 */
#include "battle/ResultWinPanel.h"

#include "battle/GameManager.h"
#include "battle/ResultAds.h"
#include "battle/ResultPanelManager.h"
#include "data/DBManager.h"
#include "menus/EnchantCoinButton.h"
#include "platform/services/Localization.h"
#include "platform/services/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/RewardedAdManager.h"

namespace qv {
namespace {

void ShowIf(const Ref<GameObject>& o, bool on) {
  if (auto* g = o.get()) g->SetActive(on);
}

}  // namespace

int ResultWinPanel::ComputeHighestReward(int highest) {
  if (highest >= 2048) return 20;
  if (highest >= 1024) return 10;
  return 0;
}

void ResultWinPanel::UpdatePanel(int rValueChanged, int highest) {
  const auto* gm = GameManager::Instance();
  gameInfo = gm ? gm->currentGameInfo : GameInfo{};
  const bool ranked = gameInfo.gameType == GameType::Ranked;
  const bool newStage = gm && gameInfo.gameType == GameType::Exploration && gm->newStage;
  if (ranked)
    league.Show(rValueChanged);
  else
    ShowIf(league.RankChangedPanel, false);
  ShowIf(goldReward, ranked);
  ShowIf(goldAdsReward, ranked);
  ShowIf(moonstoneReward, newStage);
  ShowIf(moonstoneAdsReward, newStage);
  ShowIf(coinAdsReward, true);
  if (auto* b = adsRewardButton.get()) {
    b->gameObject()->SetActive(true);
    b->interactable = true;
  }
  // Without a manager both coins keep their earlier values, and the displays below still draw
  // them.
  if (gm) {
    basicCoin = gm->GetRewardCoinInfo(gameInfo, false);
    adsCoin = gm->GetRewardCoinInfo(gameInfo, true);
  }
  if (auto* l = basicCoinButton.get()) l->text = CoinText(basicCoin);
  if (auto* l = adsCoinButton.get()) l->text = CoinText(adsCoin);
  if (auto* c = basicCoinDisplay.get()) c->UpdateCoinButton(basicCoin);
  if (auto* c = adsCoinDisplay.get()) c->UpdateCoinButton(adsCoin);
  // The highest-block bonus is added whatever the game type: if the manager gives 20 gold, a
  // highest block of 1024 makes it 30. ClaimAdsReward decides whether this gold is paid.
  adsReward = GameReward(RewardType::Gold,
                         (gm ? gm->GetAdsRewardGoldInfo(gameInfo) : 0) + ComputeHighestReward(highest));
  if (auto* l = adsRewardText.get()) l->text = std::to_string(adsReward.rewardValue);
}

void ResultWinPanel::OnEnable() {
  bAdsClaimed_ = false;
  WireAdsReward(this, adsRewardButton.get());
  Ref<ResultWinPanel> self(this);
  if (auto* b = goToMenuButton.get())
    b->onClick.Add(this, [self] {
      if (self) self->GoToMenuClicked();
    });
  ClaimBasicReward();
}

void ResultWinPanel::OnDisable() { UnwireResultPanel(this, adsRewardButton.get(), goToMenuButton.get()); }

// The basic reward was stored with the rest of the result when the battle ended; the panel shows what
// was stored, or says that nothing was.
void ResultWinPanel::ClaimBasicReward() {
  const auto* gm = GameManager::Instance();
  // A missing manager counts as a failed write, so the panel shows 0 gold and the save problem
  // rather than a reward it cannot confirm.
  const bool failed = !gm || gm->lastSettlement.failed;
  const int gold = gm && !failed ? gm->lastSettlement.gold : 0;
  if (auto* l = goldRewardText.get()) l->text = std::to_string(gold);
  bCoinAdded = gm && !failed && gm->lastSettlement.coinAdded;
  ShowSaveProblem(failed ? "ResultNotSaved" : "");
  if (failed) {
    // UpdatePanel may already have switched these on for this battle, so they have to be taken
    // back here.
    ShowIf(goldReward, false);
    ShowIf(moonstoneReward, false);
    ShowIf(coinAdsReward, false);
    if (auto* b = adsRewardButton.get()) b->interactable = false;  // no extra on a result not stored
  }
}

void ResultWinPanel::ShowSaveProblem(const std::string& key) {
  if (auto* l = saveProblemText.get()) {
    l->text = key.empty() ? std::string() : Localization::Instance().Text("Game", key);
    l->gameObject()->SetActive(!key.empty());
  }
}

void ResultWinPanel::AdsRewardButtonClicked() {
  if (auto* b = adsRewardButton.get()) b->interactable = false;
  if (auto* ads = RewardedAdManager::Instance()) ads->UserChoseToWatchAd();
}

void ResultWinPanel::ClaimAdsReward() {
  if (bAdsClaimed_) return;
  // Set before the manager check, so a claim that finds no player-data manager is used up too and
  // logs its error once per showing.
  bAdsClaimed_ = true;
  auto* gm = GameManager::Instance();
  auto* db = DBManager::Instance();
  if (!db) {
    Log::Error("result: no player-data manager; the advertisement reward cannot be paid");
    return;
  }
  // adsReward can hold a highest-block bonus even in a battle without base gold, so the amount
  // alone cannot decide; a zero from GetRewardGoldInfo turns the gold off.
  const bool payGold = gm && gm->GetRewardGoldInfo(gameInfo) != 0;
  const bool newStage = gm && gameInfo.gameType == GameType::Exploration && gm->newStage;
  // One update: the extra gold, the stage's extra moonstones and the coin's grade together.
  Ref<ResultWinPanel> self(this);
  db->SettleAdReward(payGold ? adsReward.rewardValue : 0, newStage ? 20 : 0, bCoinAdded)
      .Then([self](const Async<SettlementResult>& r) {
        if (self && r.IsFaulted()) self->ShowSaveProblem("AdRewardNotSaved");
      });
}

void ResultWinPanel::GoToMenuClicked() {
  ReturnToMenu();
}

}  // namespace qv
