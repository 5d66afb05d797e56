#pragma once
// Sounds made in code: short effects and three small looping-free melodies, as 16-bit mono samples.
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// Built-in effect names: "swipe", "merge", "hit", "skill", "alert", "click", "coin". Unknown: empty.
std::vector<std::int16_t> SynthEffect(const std::string& name, int sampleRate);
// Music tracks "bgm0", "bgm1", "bgm2" (about 20 s each). Unknown: empty.
std::vector<std::int16_t> SynthMusic(const std::string& track, int sampleRate);
std::vector<std::string> SynthEffectNames();
// A RIFF/WAVE file image of mono 16-bit samples.
std::vector<std::uint8_t> WavImage(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace qv
