/*
 * Start fits the camera once; LateUpdate fits it again when the screen size differs from the one
 * Fit last recorded. Fit sets both field of view and orthographic size, whichever projection the
 * camera uses.
 */
#include "battle/GameSceneCam.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/ui/Camera.h"

namespace qv {

float GameSceneCam::FieldOfViewFor(float whRatio) {
  if (whRatio <= 0) return 60;
  // A ratio of 0.3 gives r = 1.5 and so 90 degrees.
  const float r = 0.45f / whRatio;
  return r <= 1 ? 60.0f : r * 60.0f;
}

float GameSceneCam::OrthographicSizeFor(int w, int h) {
  if (w <= 0 || h <= 0) return kBaseOrthographicSize;
  constexpr float kCanvasRatio = 720.0f / 1280.0f;
  // A 360 x 1280 screen has half the canvas ratio, so r = 2 and the size is 32.
  const float r = kCanvasRatio / (static_cast<float>(w) / static_cast<float>(h));
  return kBaseOrthographicSize * std::max(1.0f, r);
}

void GameSceneCam::Fit() {
  const int w = Screen::width(), h = Screen::height();
  fittedW_ = w;
  fittedH_ = h;
  originWHRatio = 0.45f;
  currWHRatio = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : originWHRatio;
  ratio = originWHRatio / currWHRatio;
  if (auto* cam = GetComponent<Camera>()) {
    cam->fieldOfView = FieldOfViewFor(currWHRatio);
    cam->orthographicSize = OrthographicSizeFor(w, h);
  }
}

void GameSceneCam::Start() {
  Fit();
}

void GameSceneCam::LateUpdate() {
  if (Screen::width() != fittedW_ || Screen::height() != fittedH_) Fit();
}

}  // namespace qv
