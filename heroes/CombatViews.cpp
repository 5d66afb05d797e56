/*
 * Copies particles in bulk between an effect and a caller's buffer, and reaches labels through
 * their objects.
 */
#include "heroes/CombatViews.h"

#include <algorithm>

#include "battle/BoardText.h"

namespace qv {

int ParticleSystem::GetParticles(std::vector<Particle>& buffer) const {
  // The buffer's size counts, not its capacity: five particles and a buffer of three copy three.
  int n = std::min<int>(static_cast<int>(particles.size()), static_cast<int>(buffer.size()));
  std::copy_n(particles.begin(), n, buffer.begin());
  return n;
}

void ParticleSystem::SetParticles(const std::vector<Particle>& buffer, int count) {
  // The living set never grows here, and a negative count copies nothing.
  int n = std::min({count, static_cast<int>(buffer.size()), static_cast<int>(particles.size())});
  std::copy_n(buffer.begin(), n, particles.begin());
}

BoardText* FindText(GameObject* obj) {
  if (!obj) return nullptr;
  return obj->GetComponentInChildren<BoardText>(true);
}

void ShowText(GameObject* obj, const std::string& text) {
  if (auto* t = FindText(obj)) t->text = text;
}

}  // namespace qv
