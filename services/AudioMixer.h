#pragma once
// The game's audio mixer as the rules see it: named levels in decibels (0 full, -80 silent). The sound
// front end reads the levels every frame; the rules only set them. "bgmVolume" drives music, "fxVolume"
// the effects. Main thread only.
#include <map>
#include <string>

namespace qv {

class AudioMixer {
 public:
  static constexpr float kSilent = -80.0f;

  void SetFloat(const std::string& name, float db) { levels_[name] = db; }
  // The level, or 0 (full) for a level never set.
  float GetFloat(const std::string& name) const {
    auto it = levels_.find(name);
    return it == levels_.end() ? 0.0f : it->second;
  }

  // The one mixer of the running game.
  static AudioMixer& Master() {
    static AudioMixer m;
    return m;
  }

 private:
  std::map<std::string, float> levels_;
};

}  // namespace qv
