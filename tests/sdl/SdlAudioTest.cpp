/*
 * Checks the built-in sounds as raw samples, then plays them through SdlAudio. The synth tests ask
 * for minimum lengths and loudness rather than exact waveforms, and the player test shows that an
 * unknown track or clip does no harm beyond not playing.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/Synth.h"

namespace qv {
namespace {

TEST(Synth, EveryBuiltInSoundExists) {
  for (auto& n : SynthEffectNames()) {
    auto s = SynthEffect(n, 22050);
    EXPECT_GT(s.size(), 500u) << n;
    int peak = 0;
    for (auto v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 8000) << n;
  }
  // More than ten seconds of samples at 22,050 per second.
  for (const char* t : {"bgm0", "bgm1", "bgm2"}) EXPECT_GT(SynthMusic(t, 22050).size(), 22050u * 10) << t;
  EXPECT_NE(SynthMusic("bgm0", 8000), SynthMusic("bgm1", 8000));
  EXPECT_TRUE(SynthEffect("nope", 22050).empty());
  auto wav = WavImage({1, -1}, 8000);
  // A 44-byte WAV header plus two samples of two bytes each.
  ASSERT_EQ(wav.size(), 48u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
}

TEST(SdlAudio, PlaysMusicAndKeepsLevelsOnTheDummyDevice) {
  SdlAudio audio;
  EXPECT_TRUE(audio.SetMixerLevel("bgmVolume", -6));
  EXPECT_FLOAT_EQ(audio.GetMixerLevel("bgmVolume"), -6);
  audio.PlayMusic("bgm2");
  EXPECT_TRUE(audio.IsMusicPlaying());
  audio.PlayOneShot("merge");
  audio.PlayOneShot("unknown-clip");  // refused with a logged error
  audio.StopMusic();
  EXPECT_FALSE(audio.IsMusicPlaying());
  audio.PlayMusic("no-such-track");
  EXPECT_FALSE(audio.IsMusicPlaying());
}

}  // namespace
}  // namespace qv
