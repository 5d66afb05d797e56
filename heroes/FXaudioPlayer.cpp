/*
 * Acts on activation: one component may play a sound, the other schedules its object's removal.
 */
#include "heroes/FXaudioPlayer.h"

#include "battle/BattleHooks.h"
#include "platform/engine/World.h"

namespace qv {

void FXaudioPlayer::OnEnable() {
  if (!bPlayerFX) return;
  ++playCount;
  BattleHooks::PlaySound(sound);
}

void FXdestroyer::OnEnable() { World::Destroy(gameObject(), lifetime); }

}  // namespace qv
