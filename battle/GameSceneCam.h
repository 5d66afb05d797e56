#pragma once
// GameSceneCam: fits the battle camera to the screen, so both sides (paths, spawn points, bases) stay in
// view on every window shape, and keeps fitting it when the window changes size.
//
// Field of view (a perspective camera): 60 degrees down to the layout's width/height ratio of 0.45,
// widened by 0.45 / ratio below it. Orthographic size (the battle's camera): the world keeps the
// screen canvas's scale, 40 reference pixels to a world unit, so the screen controls laid over world
// objects (the sacrifice control over its label, the lane strip between the sides) stay over them: 16
// up to the canvas's own ratio of 720/1280 and 16 * (720/1280) / ratio below it, which on narrow
// screens shows more height and the whole width of the player's side.
#include "platform/engine/GameObject.h"

namespace qv {

class GameSceneCam : public Component {
 public:
  QV_CLONEABLE(GameSceneCam)
  static constexpr float kBaseOrthographicSize = 16.0f;
  static constexpr float kCanvasUnitsPerWorldUnit = 40.0f;

  float originWHRatio = 0.45f;
  float currWHRatio = 0;
  float ratio = 1;

  // Vertical field of view for a screen of width / height `whRatio`: 60 degrees up to the layout's ratio,
  // wider below it.
  static float FieldOfViewFor(float whRatio);
  // Orthographic size (half the visible height in world units) for a screen of w x h pixels.
  static float OrthographicSizeFor(int w, int h);
  void Start() override;
  void LateUpdate() override;

 private:
  void Fit();
  int fittedW_ = -1, fittedH_ = -1;
};

}  // namespace qv
