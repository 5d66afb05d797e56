#pragma once
// GameSceneCam: widens the battle camera's view on screens narrower than the layout was made for, so
// both boards stay in view. The layout fits a width/height ratio of 0.45.
#include "platform/engine/GameObject.h"

namespace qv {

class GameSceneCam : public Component {
 public:
  QV_CLONEABLE(GameSceneCam)
  float originWHRatio = 0.45f;
  float currWHRatio = 0;
  float ratio = 1;

  // Vertical field of view for a screen of width / height `whRatio`: 60 degrees up to the layout's ratio,
  // wider below it.
  static float FieldOfViewFor(float whRatio);
  void Start() override;
};

}  // namespace qv
