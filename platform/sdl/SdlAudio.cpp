/*
 * Plays generated sounds through SDL_mixer. An effect is synthesised on first use, kept in chunks_
 * and played on a free channel; a track becomes a WAV image in memory that the mixer reads as
 * music. Levels are kept with or without a device, and silentPlaying_ stands in for the mixer's
 * playing state when there is none.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/sdl/Synth.h"
#include "platform/services/Log.h"

namespace qv {

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Step("audio: no audio device (", SDL_GetError(), "); sound is off");
    return;
  }
  Uint16 fmt = 0;
  // The device may differ from what was asked for; later synthesis uses the real rate and channel
  // count.
  Mix_QuerySpec(&rate_, &fmt, &channels_);
  Mix_AllocateChannels(16);
  open_ = true;
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [n, c] : chunks_)
    if (c.second) Mix_FreeChunk(c.second);
  Mix_CloseAudio();
}

bool SdlAudio::SetMixerLevel(const std::string& param, float dB) {
  if (!levels_.Set(param, dB)) return false;
  if (!open_) return true;
  // Music changes at once, while the effects level is read at each PlayOneShot.
  if (param == "bgmVolume") Mix_VolumeMusic(static_cast<int>(MixerLevels::ToLinear(levels_.Get(param)) * MIX_MAX_VOLUME));
  return true;
}

Mix_Chunk* SdlAudio::Chunk(const std::string& name) {
  auto it = chunks_.find(name);
  if (it != chunks_.end()) return it->second.second;
  auto mono = SynthEffect(name, rate_);
  if (mono.empty()) {
    Log::Error("audio: no sound named \"", name, "\"");
    // The failure is cached too, so an unknown name is logged once.
    chunks_[name] = {{}, nullptr};
    return nullptr;
  }
  // Each 16-bit sample is repeated per channel: 100 mono samples make 400 bytes in stereo.
  std::vector<std::uint8_t> bytes(mono.size() * 2 * channels_);
  auto* out = reinterpret_cast<std::int16_t*>(bytes.data());
  for (size_t i = 0; i < mono.size(); ++i)
    for (int c = 0; c < channels_; ++c) out[i * channels_ + c] = mono[i];
  auto& slot = chunks_[name];
  slot.first = std::move(bytes);
  // The mixer keeps a pointer to these bytes instead of a copy, so the slot must own them as long
  // as the chunk lives.
  slot.second = Mix_QuickLoad_RAW(slot.first.data(), static_cast<Uint32>(slot.first.size()));
  return slot.second;
}

void SdlAudio::PlayOneShot(const std::string& clip, float volumeScale) {
  if (!open_) return;
  Mix_Chunk* c = Chunk(clip);
  if (!c) return;
  float v = MixerLevels::ToLinear(levels_.Get("fxVolume")) * std::clamp(volumeScale, 0.f, 1.f);
  if (v <= 0) return;
  int ch = Mix_PlayChannel(-1, c, 0);
  if (ch >= 0) Mix_Volume(ch, static_cast<int>(v * MIX_MAX_VOLUME));
}

void SdlAudio::PlayMusic(const std::string& track) {
  // The old music reads from musicWav_, so it is freed before that buffer is replaced.
  StopMusic();
  auto samples = SynthMusic(track, open_ ? rate_ : 22050);
  if (samples.empty()) {
    Log::Error("audio: no music track named \"", track, "\"");
    return;
  }
  if (!open_) {
    silentPlaying_ = true;
    return;
  }
  musicWav_ = WavImage(samples, rate_);
  music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(musicWav_.data(), static_cast<int>(musicWav_.size())), 1);
  if (!music_) {
    Log::Error("audio: cannot load track ", track, ": ", Mix_GetError());
    return;
  }
  Mix_VolumeMusic(static_cast<int>(MixerLevels::ToLinear(levels_.Get("bgmVolume")) * MIX_MAX_VOLUME));
  Mix_PlayMusic(music_, 1);
}

void SdlAudio::StopMusic() {
  silentPlaying_ = false;
  if (!open_) return;
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
}

bool SdlAudio::IsMusicPlaying() const { return open_ ? Mix_PlayingMusic() != 0 : silentPlaying_; }

}  // namespace qv
