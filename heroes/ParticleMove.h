#pragma once
// ParticleMove: pulls the living particles of the effect's particle system straight toward a target, at
// most `speed` x frame time per fixed step. Effects that gather toward a point use it; no rule calls it.
#include <vector>

#include "heroes/CombatViews.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace qv {

class ParticleMove : public Component {
 public:
  QV_CLONEABLE(ParticleMove)

  ParticleSystem* ps = nullptr;       // found on the same object when first needed
  std::vector<Particle> m_Particles;  // sized to the system's maximum on first use
  Ref<GameObject> target;
  float speed = 5;
  int numParticlesAlive = 0;
  float step = 0;

  void InitAttractorMove(GameObject* newTarget);
  void FixedUpdate() override;
  void OnCloned(const CloneMap& map) override { ps = nullptr; }
};

}  // namespace qv
