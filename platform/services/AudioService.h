#pragma once
// Sound: a music player, one-shot effects and a mixer with named levels in decibels.
//
//   Audio::Get()                         the service in use (a do-nothing NullAudio until the front end
//                                        installs its own with Audio::Set; tests may install a NullAudio
//                                        of their own to read what was played)
//   SetMixerLevel("bgmVolume", -12)      music level;  "fxVolume" effects level. 0 dB is full volume,
//                                        -80 dB (or lower) is silent; values are clamped to [-80, 20].
//                                        Unknown parameter names are refused with a logged error.
//   PlayMusic(track) / StopMusic()       one music track at a time; IsMusicPlaying() turns false when it
//                                        ends by itself (no looping) or is stopped
//   PlayOneShot(clip, volumeScale)       effects overlap freely
//   MusicTracks(), TrackTitle(track)     the tracks the service can play and their shown titles
// Clip names of the built-in sounds: "swipe", "merge", "hit", "skill", "alert", "click", "coin";
// music tracks: "bgm0", "bgm1", "bgm2". Main thread only.
#include <string>
#include <vector>

namespace qv {

inline constexpr float kSilentDb = -80.0f;

class AudioService {
 public:
  virtual ~AudioService() = default;
  virtual bool SetMixerLevel(const std::string& param, float dB) = 0;
  virtual float GetMixerLevel(const std::string& param) const = 0;
  virtual void PlayMusic(const std::string& track) = 0;
  virtual void StopMusic() = 0;
  virtual bool IsMusicPlaying() const = 0;
  virtual void PlayOneShot(const std::string& clip, float volumeScale = 1) = 0;
  virtual std::vector<std::string> MusicTracks() const;
  virtual std::string TrackTitle(const std::string& track) const;
};

// Level bookkeeping shared by every implementation.
class MixerLevels {
 public:
  bool Set(const std::string& param, float dB);
  float Get(const std::string& param) const;
  // 0..1 amplitude factor of a level: 10^(dB/20), exactly 0 at -80 dB.
  static float ToLinear(float dB);

 private:
  float bgm_ = 0, fx_ = 0;
};

// Plays nothing; remembers what it was asked, for tests and headless runs.
class NullAudio : public AudioService {
 public:
  bool SetMixerLevel(const std::string& param, float dB) override { return levels_.Set(param, dB); }
  float GetMixerLevel(const std::string& param) const override { return levels_.Get(param); }
  void PlayMusic(const std::string& track) override;
  void StopMusic() override { playing_ = false; }
  bool IsMusicPlaying() const override { return playing_; }
  void PlayOneShot(const std::string& clip, float volumeScale = 1) override { oneShots.push_back(clip); }

  // Test side: the current track ends as if it had played to its end.
  void FinishTrack() { playing_ = false; }
  const std::string& currentTrack() const { return track_; }
  std::vector<std::string> oneShots;
  std::vector<std::string> musicLog;

 private:
  MixerLevels levels_;
  bool playing_ = false;
  std::string track_;
};

class Audio {
 public:
  static AudioService& Get();
  // Installs `service` (not owned; nullptr restores the built-in NullAudio).
  static void Set(AudioService* service);
};

}  // namespace qv
