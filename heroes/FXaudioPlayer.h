#pragma once
// Effect helpers shared by heroes, projectiles and enemies.
//
//   FXaudioPlayer  plays the effect's own sound once when shown, but only on the player's side
//                  (`bPlayerFX`); the opponent's effects stay silent.
//   FXdestroyer    removes its object `lifetime` seconds (scaled) after it is shown.
//
// Sounds go through the battle's sound seam (BattleHooks::PlaySound); without one nothing plays.
// `playCount` counts the plays of this effect object (tests read it).
#include <string>

#include "platform/engine/GameObject.h"

namespace qv {

class FXaudioPlayer : public Component {
 public:
  QV_CLONEABLE(FXaudioPlayer)

  bool bPlayerFX = false;
  std::string sound;  // clip name of the effect's sound
  int playCount = 0;

  void OnEnable() override;
};

class FXdestroyer : public Component {
 public:
  QV_CLONEABLE(FXdestroyer)

  float lifetime = 1;

  void OnEnable() override;
};

}  // namespace qv
