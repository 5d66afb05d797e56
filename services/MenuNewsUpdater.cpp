/*
 * Polls the time-limited goods' timers and reacts to new heroes, switching on one marker object
 * for each. Nothing here switches a marker off.
 */
#include "services/MenuNewsUpdater.h"

#include "data/DBManager.h"
#include "platform/engine/Time.h"
#include "services/TimerButtonManager.h"
#include "services/TimerButtons.h"

namespace qv {

void MenuNewsUpdater::OnEnable() {
  // The callback holds a bare this, so OnDisable must remove it.
  DBManager::OnHeroAdded.Add(this, [this] { ShowHeroesNews(); });
  for (TimerButtonIDs id : timeLimitedGoodsIDs) TimerButtonManager::Instance()->Initialize(id);
}

void MenuNewsUpdater::OnDisable() {
  DBManager::OnHeroAdded.Remove(this);
}

void MenuNewsUpdater::FixedUpdate() {
  currentTime += Time::deltaTime();
  // Steps add up until they pass the interval; the reset to zero drops the excess.
  if (currentTime > kTimerRefreshSeconds) {
    currentTime = 0;
    CheckDailyGoods();
  }
}

void MenuNewsUpdater::CheckDailyGoods() {
  // Several expired timers light the same marker, which does no harm.
  for (TimerButtonIDs id : timeLimitedGoodsIDs)
    if (TimerButtonManager::Instance()->TimeExpired(id)) ShowShopNews();
}

void MenuNewsUpdater::ShowShopNews() {
  DBManager* db = DBManager::Instance();
  // Stage 7 returns here, stage 8 goes on.
  if (!db || db->PlayerInfo.stage < kShopNewsStage) return;
  if (auto* a = ShopNewsAlarm.get()) a->SetActive(true);
}

void MenuNewsUpdater::ShowHeroesNews() {
  if (auto* a = HeroesNewsAlarm.get()) a->SetActive(true);
}

}  // namespace qv
