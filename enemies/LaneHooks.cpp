/*
 * Keeps one set of callbacks in a function-local static, tests each for emptiness before calling
 * it, and clears them together by assigning a fresh set.
 */
#include "enemies/LaneHooks.h"

namespace qv {

LaneHooks& LaneHooks::Get() {
  static LaneHooks hooks;
  return hooks;
}

void LaneHooks::Reset() { Get() = LaneHooks{}; }

int LaneHooks::PlayerStage() { return Get().playerStage ? Get().playerStage() : 0; }

bool LaneHooks::TutorialFirstWave() { return Get().tutorialFirstWave && Get().tutorialFirstWave(); }

void LaneHooks::ShowHeroMatchPanel(int wave) {
  if (Get().showHeroMatchPanel) Get().showHeroMatchPanel(wave);
}

}  // namespace qv
