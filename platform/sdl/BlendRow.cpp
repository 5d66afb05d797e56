#include "platform/sdl/BlendRow.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {
namespace {

bool gTintedVector = true;

inline std::uint32_t Quantize(float v) {
  return static_cast<std::uint32_t>(std::clamp(v, 0.f, 1.f) * 256.f + 0.5f);
}

#if defined(__SSE2__)
// Four pixels: tint (when asked), then dst = src + dst * (255 - srcAlpha) / 255 with the scalar loop's
// rounding, on 16-bit lanes. Every intermediate stays below 65536, so the unsigned 16-bit products are
// exact; premultiplied input keeps each sum at or below 255, so the final pack never saturates.
// kLegacy: the loop as the untinted path ran before (no skipping, no keeping), for benchmarks.
template <bool kTinted, bool kLegacy = false>
inline void Blend4(std::uint32_t* dst, const std::uint32_t* src, __m128i m1, __m128i m2) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  // Fully transparent sources change nothing.
  if (!kLegacy && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, alphaMask), zero)) == 0xFFFF) return;
  __m128i sl = _mm_unpacklo_epi8(sv, zero), sh = _mm_unpackhi_epi8(sv, zero);
  if constexpr (kTinted) {
    sl = _mm_srli_epi16(_mm_mullo_epi16(sl, m1), 8);
    sh = _mm_srli_epi16(_mm_mullo_epi16(sh, m1), 8);
    sl = _mm_srli_epi16(_mm_mullo_epi16(sl, m2), 8);
    sh = _mm_srli_epi16(_mm_mullo_epi16(sh, m2), 8);
  }
  if constexpr (!kLegacy) {
    // Four opaque (tinted) pixels replace the target: no need to read it.
    const __m128i tinted = kTinted ? _mm_packus_epi16(sl, sh) : sv;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(tinted, alphaMask), alphaMask)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), tinted);
      return;
    }
  }
  const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
  const __m128i dl = _mm_unpacklo_epi8(dv, zero), dh = _mm_unpackhi_epi8(dv, zero);
  const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
  const __m128i al = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sl, 0xFF), 0xFF);
  const __m128i ah = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sh, 0xFF), 0xFF);
  __m128i ml = _mm_add_epi16(_mm_mullo_epi16(dl, _mm_sub_epi16(c255, al)), c128);
  __m128i mh = _mm_add_epi16(_mm_mullo_epi16(dh, _mm_sub_epi16(c255, ah)), c128);
  ml = _mm_srli_epi16(_mm_add_epi16(ml, _mm_srli_epi16(ml, 8)), 8);
  mh = _mm_srli_epi16(_mm_add_epi16(mh, _mm_srli_epi16(mh, 8)), 8);
  __m128i out = _mm_or_si128(_mm_packus_epi16(_mm_add_epi16(ml, sl), _mm_add_epi16(mh, sh)), alphaMask);
  if constexpr (kLegacy) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
    return;
  }
  // Pixels whose (tinted) alpha is 0 keep the target as it was.
  const __m128i tintedAlpha = _mm_and_si128(_mm_packus_epi16(sl, sh), alphaMask);
  const __m128i keep = _mm_cmpeq_epi32(tintedAlpha, zero);
  out = _mm_or_si128(_mm_and_si128(keep, dv), _mm_andnot_si128(keep, out));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
}
#endif

}  // namespace

BlendTint BlendTint::From(Color c) {
  return {Quantize(c.r), Quantize(c.g), Quantize(c.b), Quantize(c.a)};
}

void SetTintedBlendVectorised(bool on) {
  gTintedVector = on;
}

void BlendRowScalar(std::uint32_t* dst, const std::uint32_t* src, int n, const BlendTint& t) {
  const bool plain = t.Plain();
  for (int i = 0; i < n; ++i) {
    std::uint32_t s = src[i];
    if (!plain) {
      std::uint32_t a = ((s >> 24) * t.a) >> 8;
      std::uint32_t r = ((((s >> 16) & 255) * t.r) >> 8) * t.a >> 8;
      std::uint32_t g = ((((s >> 8) & 255) * t.g) >> 8) * t.a >> 8;
      std::uint32_t b = (((s & 255) * t.b) >> 8) * t.a >> 8;
      s = (a << 24) | (r << 16) | (g << 8) | b;
    }
    std::uint32_t a = s >> 24;
    if (a == 0) continue;
    if (a == 255) {
      dst[i] = s | 0xFF000000u;
      continue;
    }
    std::uint32_t inv = 255 - a, dp = dst[i];
    std::uint32_t rb = (dp & 0x00FF00FFu) * inv + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t g = (dp & 0x0000FF00u) * inv + 0x00008000u;
    g = ((g + ((g >> 8) & 0x0000FF00u)) >> 8) & 0x0000FF00u;
    dst[i] = ((s & 0x00FFFFFFu) + (rb | g)) | 0xFF000000u;
  }
}

void BlendRow(std::uint32_t* dst, const std::uint32_t* src, int n, const BlendTint& t) {
  int i = 0;
#if defined(__SSE2__)
  const bool plain = t.Plain();
  if (plain) {
    const __m128i none = _mm_setzero_si128();
    if (gTintedVector)
      for (; i + 4 <= n; i += 4) Blend4<false>(dst + i, src + i, none, none);
    else
      for (; i + 4 <= n; i += 4) Blend4<false, true>(dst + i, src + i, none, none);
  } else if (gTintedVector) {
    // Lanes hold b, g, r, a of two pixels: first the channel factors, then the alpha factor on the
    // colours (256 leaves the alpha as it is).
    const auto f = [](std::uint32_t v) { return static_cast<short>(v); };
    const __m128i m1 = _mm_set_epi16(f(t.a), f(t.r), f(t.g), f(t.b), f(t.a), f(t.r), f(t.g), f(t.b));
    const __m128i m2 = _mm_set_epi16(256, f(t.a), f(t.a), f(t.a), 256, f(t.a), f(t.a), f(t.a));
    for (; i + 4 <= n; i += 4) Blend4<true>(dst + i, src + i, m1, m2);
  }
#endif
  if (i < n) BlendRowScalar(dst + i, src + i, n - i, t);
}

}  // namespace qv
