#pragma once
// RestoreOP: the orb of the restoration named skill. It flies from the dying boss toward its owner's
// base at `speed` and, after the travel time worked out when it is shown, heals that base by 30 % of its
// maximum and disappears.
#include "platform/engine/GameObject.h"
#include "platform/engine/Task.h"

namespace qv {

class HeroesManager;

class RestoreOP : public Component {
 public:
  QV_CLONEABLE(RestoreOP)

  HeroesManager* opHeroesManager = nullptr;  // the board whose base it heals
  Vector3 targetPos{};                       // that base's position
  float speed = 20.0f;
  float timeToActiavte = 0;                  // seconds until it heals

  void OnEnable() override;
  void FixedUpdate() override;

 private:
  Task HealLater();
};

}  // namespace qv
