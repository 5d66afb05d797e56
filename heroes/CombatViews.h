#pragma once
// The visual pieces the combat rules touch besides text labels (battle/BoardText.h): a tinted picture and
// a particle buffer.
//
// They hold only the state the rules read and write (the renderer draws from them); a battle runs the
// same with or without a window. When the interface layer grows its own picture and label widgets these
// stay the combat objects' view of them.
//
//   SpriteView     sprite name + colour (slow tint, fading projectiles, a named boss's portrait)
//   ParticleSystem living particles of an effect, read and written in bulk (ParticleMove)
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace qv {

class SpriteView : public Component {
 public:
  QV_CLONEABLE(SpriteView)
  std::string sprite;
  Color color = Color::White();
};

struct Particle {
  Vector3 position{};
  Vector3 velocity{};
  float remainingLifetime = 1;
};

class ParticleSystem : public Component {
 public:
  QV_CLONEABLE(ParticleSystem)
  int maxParticles = 100;
  std::vector<Particle> particles;  // the living ones

  // Copies the living particles into `buffer` (which must hold maxParticles) and returns how many.
  int GetParticles(std::vector<Particle>& buffer) const;
  // Replaces the first `count` living particles with `buffer`'s.
  void SetParticles(const std::vector<Particle>& buffer, int count);
};

class BoardText;
// The text label on `obj` or its first descendant carrying one (inactive ones too); nullptr if none.
BoardText* FindText(GameObject* obj);
// Sets the text of `obj`'s label, if it has one.
void ShowText(GameObject* obj, const std::string& text);

}  // namespace qv
