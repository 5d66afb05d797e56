#pragma once
// The SDL_mixer implementation of AudioService, with the built-in generated sounds (Synth.h).
// When no audio device can be opened it logs once and keeps working silently (levels and the
// playing state are still tracked, so game rules behave the same).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AudioService.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace qv {

class SdlAudio : public AudioService {
 public:
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool open() const { return open_; }
  bool SetMixerLevel(const std::string& param, float dB) override;
  float GetMixerLevel(const std::string& param) const override { return levels_.Get(param); }
  void PlayMusic(const std::string& track) override;
  void StopMusic() override;
  bool IsMusicPlaying() const override;
  void PlayOneShot(const std::string& clip, float volumeScale = 1) override;

 private:
  Mix_Chunk* Chunk(const std::string& name);
  MixerLevels levels_;
  bool open_ = false;
  int rate_ = 22050;
  int channels_ = 2;
  std::map<std::string, std::pair<std::vector<std::uint8_t>, Mix_Chunk*>> chunks_;
  std::vector<std::uint8_t> musicWav_;
  Mix_Music* music_ = nullptr;
  bool silentPlaying_ = false;
};

}  // namespace qv
