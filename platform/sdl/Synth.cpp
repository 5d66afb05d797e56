/*
 * Builds sounds as sums of tones and filtered noise in a float buffer, then converts the mix to
 * 16-bit samples. Each effect or song creates its own Buf with a length in seconds, layers sounds
 * into it at chosen start times and calls Out last, because the level can be settled only once
 * everything is mixed. The noise seeds are fixed and no call changes shared state, so equal
 * arguments give equal samples. WavImage stands apart and wraps finished samples in a file header.
 */
#include "platform/sdl/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qv {
namespace {
constexpr double kTau = 6.283185307179586;

// Sounds are added to what the buffer already holds, so overlaps may pass 1.0 until Out scales
// them. Whatever runs past the end is cut off.
struct Buf {
  std::vector<float> s;
  int rate;
  explicit Buf(int r, double seconds) : s(static_cast<size_t>(seconds * r) + 1, 0.f), rate(r) {}
  // A tone with an attack/decay envelope; shape 0 sine, 1 triangle, 2 soft square.
  void Tone(double t0, double dur, double f0, double f1, float amp, int shape = 0, double attack = 0.005,
            double release = 0.05) {
    size_t a = static_cast<size_t>(t0 * rate), n = static_cast<size_t>(dur * rate);
    double ph = 0;
    for (size_t i = 0; i < n && a + i < s.size(); ++i) {
      double t = static_cast<double>(i) / rate;
      double f = f0 + (f1 - f0) * (t / dur);
      // The phase is accumulated, not computed as frequency times time, so a gliding pitch follows
      // f without jumps.
      ph += kTau * f / rate;
      double v;
      if (shape == 0) v = std::sin(ph);
      else if (shape == 1) v = 2 / 3.14159265 * std::asin(std::sin(ph));
      else v = std::tanh(3 * std::sin(ph)) * 0.7;
      // The rise and fall are multiplied, which keeps both ends near silence and avoids clicks.
      // With dur 0.1 and release 0.05 the fall starts at 0.05 s.
      double env = std::min(1.0, t / attack) * std::min(1.0, (dur - t) / release);
      s[a + i] += static_cast<float>(v * env * amp);
    }
  }
  void Noise(double t0, double dur, float amp, double cutoffStart, double cutoffEnd, unsigned seed = 7) {
    size_t a = static_cast<size_t>(t0 * rate), n = static_cast<size_t>(dur * rate);
    double y = 0;
    unsigned x = seed;
    for (size_t i = 0; i < n && a + i < s.size(); ++i) {
      x = x * 1664525u + 1013904223u;
      // The upper 24 bits map to -1 up to just below 1; the low bits of such a generator are its
      // least random.
      double w = (static_cast<double>(x >> 8) / 8388608.0) - 1.0;
      double t = static_cast<double>(i) / n;
      double c = cutoffStart + (cutoffEnd - cutoffStart) * t;
      // One-pole low-pass: k is the share of the gap to the new noise value closed per sample, so
      // a higher cutoff sounds brighter.
      double k = 1 - std::exp(-kTau * c / rate);
      y += (w - y) * k;
      double env = std::min(1.0, t * 20) * (1 - t);
      s[a + i] += static_cast<float>(y * env * amp);
    }
  }
  std::vector<std::int16_t> Out() const {
    float peak = 0.0001f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // Only loud mixes are scaled: a peak of 1.9 gives g = 0.5, while a peak of 0.5 keeps its
    // level.
    float g = peak > 0.95f ? 0.95f / peak : 1.f;
    std::vector<std::int16_t> o(s.size());
    for (size_t i = 0; i < s.size(); ++i) o[i] = static_cast<std::int16_t>(std::clamp(s[i] * g, -1.f, 1.f) * 32000);
    return o;
  }
};

// Note 69 is 440 Hz and 12 steps double the pitch, so 81 gives 880 Hz.
double Midi(int n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); }

}  // namespace

std::vector<std::string> SynthEffectNames() { return {"swipe", "merge", "hit", "skill", "alert", "click", "coin"}; }

std::vector<std::int16_t> SynthEffect(const std::string& name, int rate) {
  if (name == "swipe") {
    Buf b(rate, 0.18);
    b.Noise(0, 0.18, 0.8f, 600, 4000);
    return b.Out();
  }
  if (name == "merge") {
    Buf b(rate, 0.25);
    b.Tone(0, 0.1, 520, 700, 0.5f, 1);
    b.Tone(0.08, 0.16, 780, 1050, 0.5f, 1);
    return b.Out();
  }
  if (name == "hit") {
    Buf b(rate, 0.12);
    b.Tone(0, 0.12, 180, 60, 0.8f, 0, 0.002, 0.08);
    b.Noise(0, 0.06, 0.4f, 3000, 800, 11);
    return b.Out();
  }
  if (name == "skill") {
    Buf b(rate, 0.5);
    int notes[] = {72, 76, 79, 84};
    // Notes start 0.07 s apart but last 0.22 s, so they ring together; the last ends at 0.43 s,
    // inside the buffer.
    for (int i = 0; i < 4; ++i) b.Tone(i * 0.07, 0.22, Midi(notes[i]), Midi(notes[i]), 0.35f, 0, 0.004, 0.15);
    return b.Out();
  }
  if (name == "alert") {
    Buf b(rate, 0.6);
    for (int i = 0; i < 2; ++i) {
      b.Tone(i * 0.3, 0.12, 880, 880, 0.45f, 2);
      b.Tone(i * 0.3 + 0.13, 0.12, 660, 660, 0.45f, 2);
    }
    return b.Out();
  }
  if (name == "click") {
    Buf b(rate, 0.04);
    b.Tone(0, 0.04, 1400, 900, 0.6f, 0, 0.001, 0.03);
    return b.Out();
  }
  if (name == "coin") {
    Buf b(rate, 0.35);
    b.Tone(0, 0.08, Midi(83), Midi(83), 0.4f, 0);
    b.Tone(0.07, 0.26, Midi(88), Midi(88), 0.4f, 0, 0.003, 0.2);
    return b.Out();
  }
  return {};
}

std::vector<std::int16_t> SynthMusic(const std::string& track, int rate) {
  struct Song {
    int bpm;
    int root;
    std::vector<int> melody;  // scale steps, -99 = rest
    std::vector<int> chords;  // scale step of each bar's root
    int leadShape;
  };
  static const int major[] = {0, 2, 4, 5, 7, 9, 11};
  static const int minor[] = {0, 2, 3, 5, 7, 8, 10};
  Song song;
  const int* scale = major;
  if (track == "bgm0") {
    song = {112, 60, {0, 2, 4, 2, 4, 5, 4, -99, 4, 5, 7, 5, 4, 2, 0, -99, 0, 2, 4, 7, 5, 4, 2, 1, 2, 4, 2, 1, 0, -99, 0, -99},
            {0, 3, 4, 0, 0, 5, 3, 4}, 1};
  } else if (track == "bgm1") {
    song = {92, 57, {4, -99, 2, 0, 2, 4, 5, 4, 2, -99, 0, 1, 2, -99, -99, -99, 4, 5, 7, 5, 4, 2, 4, -99, 2, 1, 0, 1, 2, -99, 0, -99},
            {0, 5, 3, 4, 0, 5, 3, 0}, 0};
  } else if (track == "bgm2") {
    scale = minor;
    song = {128, 57, {0, 0, 2, 3, 4, 3, 2, 0, 4, 4, 5, 4, 3, 2, 3, -99, 0, 2, 3, 4, 6, 4, 3, 2, 3, 2, 1, 2, 0, -99, 0, -99},
            {0, 5, 6, 4, 0, 3, 4, 0}, 2};
  } else {
    return {};
  }
  auto note = [&](int step) {
    // Rounds down for negative steps too, where plain division would give 0: step -1 yields oct -1
    // and idx 6, the note just below the root. Step 7 yields oct 1, idx 0.
    int oct = step >= 0 ? step / 7 : -((-step + 6) / 7);
    int idx = ((step % 7) + 7) % 7;
    return song.root + 12 * oct + scale[idx];
  };
  double beat = 60.0 / song.bpm;
  double eighth = beat / 2;
  int repeats = 2;
  // The added second leaves a silent tail after the last note.
  double len = song.melody.size() * eighth * repeats + 1.0;
  Buf b(rate, len);
  for (int r = 0; r < repeats; ++r) {
    double base = r * song.melody.size() * eighth;
    for (size_t i = 0; i < song.melody.size(); ++i) {
      if (song.melody[i] == -99) continue;
      int n = note(song.melody[i]) + 12;
      b.Tone(base + i * eighth, eighth * 0.95, Midi(n), Midi(n), 0.22f, song.leadShape, 0.01, 0.06);
    }
    // Bass and soft chord per bar of 4 beats (8 eighths).
    size_t bars = song.melody.size() / 8;
    for (size_t bar = 0; bar < bars; ++bar) {
      // Continues through the chord list across repeats: 32 melody steps make 4 bars, so the
      // second pass plays chords 4 to 7.
      int c = song.chords[(bar + r * bars) % song.chords.size()];
      double t = base + bar * 8 * eighth;
      for (int q = 0; q < 4; ++q) b.Tone(t + q * beat, beat * 0.8, Midi(note(c) - 12), Midi(note(c) - 12), 0.25f, 1, 0.01, 0.1);
      // Every other scale step forms a triad; c = 5 gives steps 5, 7 and 9, and note carries the
      // last two into the next octave.
      for (int k : {0, 2, 4}) b.Tone(t, 8 * eighth * 0.98, Midi(note(c + k)), Midi(note(c + k)), 0.05f, 0, 0.2, 0.4);
      for (int q = 0; q < 8; ++q) b.Noise(t + q * eighth, 0.03, q % 2 ? 0.05f : 0.09f, 8000, 5000, 100 + q);
    }
  }
  return b.Out();
}

std::vector<std::uint8_t> WavImage(const std::vector<std::int16_t>& samples, int rate) {
  std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> w(44 + dataBytes);
  auto put32 = [&](size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) w[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  auto put16 = [&](size_t at, std::uint16_t v) {
    w[at] = static_cast<std::uint8_t>(v), w[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  std::memcpy(&w[0], "RIFF", 4);
  // The size field excludes the 8 bytes before its content, hence 36 and not 44.
  put32(4, 36 + dataBytes);
  std::memcpy(&w[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, static_cast<std::uint32_t>(rate));
  put32(28, static_cast<std::uint32_t>(rate * 2));
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&w[36], "data", 4);
  put32(40, dataBytes);
  // The cast keeps the two's complement bits, so negative samples are stored correctly, low byte
  // first.
  for (size_t i = 0; i < samples.size(); ++i) put16(44 + i * 2, static_cast<std::uint16_t>(samples[i]));
  return w;
}

}  // namespace qv
