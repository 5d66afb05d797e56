#pragma once
// OpHeroesManager: the opponent's board. The same rules as the player's board, with its own static
// Instance; it starts with 5 energy (none in the mine, where its board never moves) and never becomes
// HeroesManager::Instance().
#include "battle/HeroesManager.h"

namespace qv {

inline constexpr int kOpponentStartEnergy = 5;

class OpHeroesManager : public HeroesManager {
 public:
  QV_CLONEABLE(OpHeroesManager)

  static OpHeroesManager* Instance() { return opInstance_.get(); }

  void Initialize() override;
  void OnDestroy() override;

 private:
  static inline Ref<OpHeroesManager> opInstance_;
};

}  // namespace qv
