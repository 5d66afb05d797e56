#pragma once
// The game's audio mixer as the rules see it: named levels in decibels (0 full, -80 silent). "bgmVolume"
// drives music, "fxVolume" the effects. A thin view of the running audio service (platform Audio), so a
// level set here is what the player hears. Main thread only.
#include <string>

#include "platform/services/AudioService.h"

namespace qv {

class AudioMixer {
 public:
  static constexpr float kSilent = kSilentDb;

  void SetFloat(const std::string& name, float db) { Audio::Get().SetMixerLevel(name, db); }
  float GetFloat(const std::string& name) const { return Audio::Get().GetMixerLevel(name); }

  // The one mixer of the running game.
  static AudioMixer& Master() {
    static AudioMixer m;
    return m;
  }
};

}  // namespace qv
