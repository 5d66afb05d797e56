#pragma once
// The software renderer's compositing loop: one row of premultiplied ARGB8888 source pixels over the
// target, with an optional colour multiply (the tint of a sprite or a glyph).
//
//   BlendTint t = BlendTint::From(color);      // 0..256 factors, 256 = unchanged
//   BlendRow(dst, src, n, t);                  // four pixels at a time where the CPU allows
//   BlendRowScalar(dst, src, n, t);            // the reference: BlendRow gives exactly its result
//
// Contracts: `src` is premultiplied (no colour channel above its alpha); the written pixels are opaque
// (alpha 255); a source pixel whose tinted alpha is 0 leaves its target pixel untouched, alpha included.
// Pure functions of their arguments; callable from any thread.
#include <cstdint>

#include "platform/engine/Math.h"

namespace qv {

struct BlendTint {
  std::uint32_t r = 256, g = 256, b = 256, a = 256;
  bool Plain() const { return r == 256 && g == 256 && b == 256 && a == 256; }
  static BlendTint From(Color c);
};

void BlendRowScalar(std::uint32_t* dst, const std::uint32_t* src, int n, const BlendTint& t);
void BlendRow(std::uint32_t* dst, const std::uint32_t* src, int n, const BlendTint& t);

// Benchmarks only: when false, rows are composited the way the renderer did before tinted rows were
// vectorised (tinted rows by the scalar loop, untinted ones by the plain vector loop), so one benchmark
// run can compare both. Default true.
void SetTintedBlendVectorised(bool on);

}  // namespace qv
