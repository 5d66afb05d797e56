/*
 * Each fixed step copies the living particles into a buffer, shifts them toward the target in x
 * and y, and writes them back.
 */
#include "heroes/ParticleMove.h"

#include "platform/engine/Time.h"

namespace qv {

void ParticleMove::InitAttractorMove(GameObject* newTarget) {
  target = newTarget;
  step = 0;
}

void ParticleMove::FixedUpdate() {
  // OnCloned clears ps, so a clone looks up its own system here.
  if (!ps) ps = GetComponent<ParticleSystem>();
  if (!ps || !target) return;
  if (m_Particles.size() < static_cast<size_t>(ps->maxParticles))
    m_Particles.resize(static_cast<size_t>(ps->maxParticles));
  numParticlesAlive = ps->GetParticles(m_Particles);
  // At the default speed of 5, a step of 0.02 s allows 0.1 units.
  step = speed * Time::deltaTime();
  const Vector2 goal = target->transform.position().xy();
  for (int i = 0; i < numParticlesAlive; ++i) {
    Particle& p = m_Particles[static_cast<size_t>(i)];
    Vector2 moved = Vector2::MoveTowards(p.position.xy(), goal, step);
    p.position = Vector3(moved.x, moved.y, p.position.z);
  }
  ps->SetParticles(m_Particles, numParticlesAlive);
}

}  // namespace qv
