/*
 * Gives the opponent's board its starting energy and its own instance, which is cleared only while
 * it still names this object.
 */
#include "battle/OpHeroesManager.h"

#include "platform/engine/Scene.h"

namespace qv {

void OpHeroesManager::Initialize() {
  nEnergy = SceneManager::ActiveSceneName() == "SoloGame" ? 0 : kOpponentStartEnergy;
  opInstance_ = Ref<OpHeroesManager>(this);
  bPlayer = false;
}

void OpHeroesManager::OnDestroy() {
  if (opInstance_.get() == this) opInstance_.reset();
  HeroesManager::OnDestroy();
}

}  // namespace qv
