/*
 * Keeps the two mixer levels, the default track names and titles, and the pointer through which
 * callers reach the audio service in use. Audio::Get falls back to a built-in NullAudio while
 * nothing is installed, so it always has a service to return.
 */
#include "platform/services/AudioService.h"

#include <algorithm>
#include <cmath>

#include "platform/services/Log.h"

namespace qv {

std::vector<std::string> AudioService::MusicTracks() const { return {"bgm0", "bgm1", "bgm2"}; }

std::string AudioService::TrackTitle(const std::string& track) const {
  if (track == "bgm0") return "Morning Muster";
  if (track == "bgm1") return "Harbour Lights";
  if (track == "bgm2") return "Night Patrol";
  return track;
}

bool MixerLevels::Set(const std::string& param, float dB) {
  // NaN would pass through std::clamp, since comparisons with it are false, so it is turned into
  // silence first.
  if (std::isnan(dB)) dB = kSilentDb;
  dB = std::clamp(dB, kSilentDb, 20.0f);
  if (param == "bgmVolume") {
    bgm_ = dB;
  } else if (param == "fxVolume") {
    fx_ = dB;
  } else {
    Log::Error("audio: no mixer parameter named \"", param, "\"");
    return false;
  }
  return true;
}

float MixerLevels::Get(const std::string& param) const {
  if (param == "bgmVolume") return bgm_;
  if (param == "fxVolume") return fx_;
  return kSilentDb;
}

float MixerLevels::ToLinear(float dB) {
  if (dB <= kSilentDb) return 0;
  // -20 dB gives 0.1 and the upper limit of 20 dB gives 10.
  return std::pow(10.0f, dB / 20.0f);
}

void NullAudio::PlayMusic(const std::string& track) {
  track_ = track;
  playing_ = true;
  musicLog.push_back(track);
}

namespace {
NullAudio& Fallback() {
  static NullAudio a;
  return a;
}
AudioService* g_audio = nullptr;
}  // namespace

AudioService& Audio::Get() { return g_audio ? *g_audio : Fallback(); }
// The service must outlive its installation: replace it or pass nullptr before destroying it.
void Audio::Set(AudioService* s) { g_audio = s; }

}  // namespace qv
