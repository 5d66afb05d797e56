#pragma once
// MenuNewsUpdater: lights the main menu's shop and heroes markers.
//
//   shown     listens to DBManager::OnHeroAdded (heroes marker) and loads the time-limited goods' timers
//   every 0.3 s of fixed-step time: CheckDailyGoods() lights the shop marker when one of those timers has
//             run out, but only from exploration stage 8 on (the shop opens to new players later)
//   hidden    stops listening
// The markers stay lit until the screens they lead to hide them.
#include <vector>

#include "heroes/GameEnums.h"
#include "platform/engine/GameObject.h"

namespace qv {

inline constexpr int kShopNewsStage = 8;

class MenuNewsUpdater : public Component {
 public:
  QV_CLONEABLE(MenuNewsUpdater)

  Ref<GameObject> ShopNewsAlarm;
  Ref<GameObject> HeroesNewsAlarm;
  std::vector<TimerButtonIDs> timeLimitedGoodsIDs{TimerButtonIDs::TimeNoble, TimerButtonIDs::TimeMoonstone,
                                                  TimerButtonIDs::TimeGold};
  float currentTime = 0;

  void CheckDailyGoods();
  void ShowShopNews();
  void ShowHeroesNews();

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
};

}  // namespace qv
