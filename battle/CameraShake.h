#pragma once
// CameraShake: turns the rules' "shake" trigger on the battle camera's Animator (a boss of the player's
// lane dying, a sacrifice) into a short shake of the camera.
//
// Each new trigger starts a shake of `duration` seconds of real time (so it also plays in the end's slow
// motion and is not frozen half-way by a pause that follows), `amplitude` world units at first and
// fading to nothing; the camera then stands exactly where it stood before. The path is a fixed wobble,
// not random: the battle's seeded random numbers stay the rules' own.
#include "platform/engine/GameObject.h"

namespace qv {

class Animator;

class CameraShake : public Component {
 public:
  QV_CLONEABLE(CameraShake)
  Ref<Animator> animator;  // default: the Animator on the same object
  float duration = 0.35f;
  float amplitude = 0.45f;

  bool IsShaking() const { return left_ > 0; }
  int ShakesStarted() const { return started_; }

  void Start() override;
  void LateUpdate() override;

 private:
  Vector3 rest_{};
  int seen_ = 0;
  int started_ = 0;
  float left_ = 0;
};

}  // namespace qv
