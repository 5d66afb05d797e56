#include "battle/GameSceneCam.h"

#include "platform/engine/Input.h"
#include "platform/ui/Camera.h"

namespace qv {

float GameSceneCam::FieldOfViewFor(float whRatio) {
  if (whRatio <= 0) return 60;
  const float r = 0.45f / whRatio;
  return r <= 1 ? 60.0f : r * 60.0f;
}

void GameSceneCam::Start() {
  originWHRatio = 0.45f;
  const int h = Screen::height();
  currWHRatio = h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : originWHRatio;
  ratio = originWHRatio / currWHRatio;
  if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = FieldOfViewFor(currWHRatio);
}

}  // namespace qv
