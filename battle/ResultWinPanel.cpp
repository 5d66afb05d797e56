#include "battle/ResultWinPanel.h"

#include "battle/GameManager.h"
#include "battle/ResultAds.h"
#include "battle/ResultPanelManager.h"
#include "battle/SceneChanger.h"
#include "data/DBManager.h"
#include "menus/EnchantCoinButton.h"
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
  if (gm) {
    basicCoin = gm->GetRewardCoinInfo(gameInfo, false);
    adsCoin = gm->GetRewardCoinInfo(gameInfo, true);
  }
  if (auto* l = basicCoinButton.get()) l->text = CoinText(basicCoin);
  if (auto* l = adsCoinButton.get()) l->text = CoinText(adsCoin);
  if (auto* c = basicCoinDisplay.get()) c->UpdateCoinButton(basicCoin);
  if (auto* c = adsCoinDisplay.get()) c->UpdateCoinButton(adsCoin);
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

void ResultWinPanel::ClaimBasicReward() {
  auto* gm = GameManager::Instance();
  auto* db = DBManager::Instance();
  const int gold = gm ? gm->GetRewardGoldInfo(gameInfo) : 0;
  if (auto* l = goldRewardText.get()) l->text = std::to_string(gold);
  if (!db) {
    Log::Error("result: no player-data manager; the reward cannot be paid");
    return;
  }
  const bool newStage = gm && gameInfo.gameType == GameType::Exploration && gm->newStage;
  // The coin decision is taken now; the gold and moonstone writes before it do not change the coin list.
  const bool addCoin = !bCoinAdded && db->enchantCoinsList.Count() <= 3;
  if (addCoin) bCoinAdded = true;
  const EnchantCoin coin = basicCoin;
  std::vector<RewardStep> steps;
  steps.push_back([gold] {
    auto* d = DBManager::Instance();
    return d ? d->GetWinReward(gold, 0) : Async<Unit>::FromError("no player-data manager");
  });
  if (newStage)
    steps.push_back([] {
      auto* d = DBManager::Instance();
      return d ? d->GetWinReward(0, 10) : Async<Unit>::FromError("no player-data manager");
    });
  if (addCoin)
    steps.push_back([coin] {
      if (auto* d = DBManager::Instance()) d->GetCoin(coin);
      return Async<Unit>::FromResult({});
    });
  RunInOrder(std::move(steps));
}

void ResultWinPanel::AdsRewardButtonClicked() {
  if (auto* b = adsRewardButton.get()) b->interactable = false;
  if (auto* ads = RewardedAdManager::Instance()) ads->UserChoseToWatchAd();
}

void ResultWinPanel::ClaimAdsReward() {
  if (bAdsClaimed_) return;
  bAdsClaimed_ = true;
  auto* gm = GameManager::Instance();
  if (!DBManager::Instance()) {
    Log::Error("result: no player-data manager; the advertisement reward cannot be paid");
    return;
  }
  const bool payGold = gm && gm->GetRewardGoldInfo(gameInfo) != 0;
  const bool newStage = gm && gameInfo.gameType == GameType::Exploration && gm->newStage;
  const int gold = adsReward.rewardValue;
  const bool upgrade = bCoinAdded;
  std::vector<RewardStep> steps;
  if (payGold)
    steps.push_back([gold] {
      auto* d = DBManager::Instance();
      return d ? d->GetWinReward(gold, 0) : Async<Unit>::FromError("no player-data manager");
    });
  if (newStage)
    steps.push_back([] {
      auto* d = DBManager::Instance();
      return d ? d->GetWinReward(0, 20) : Async<Unit>::FromError("no player-data manager");
    });
  if (upgrade)
    steps.push_back([] {
      if (auto* d = DBManager::Instance()) d->UpgradeCoinByAds();
      return Async<Unit>::FromResult({});
    });
  RunInOrder(std::move(steps));
}

void ResultWinPanel::GoToMenuClicked() {
  if (auto* sc = SceneChanger::Instance())
    sc->LoadSceneAsyncByName(MenuSceneName());
  else
    SceneChanger::LoadSceneByName(MenuSceneName());
}

}  // namespace qv
