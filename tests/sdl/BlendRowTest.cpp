// The software renderer's compositing rows: the vector loop gives exactly the scalar loop's pixels.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/sdl/BlendRow.h"

namespace qv::test {
namespace {

// A premultiplied pixel: alpha first (often 0 or 255, where the loops take shortcuts), colours <= alpha.
std::uint32_t Premultiplied(std::mt19937& rng) {
  const std::uint32_t pick = rng() % 8;
  const std::uint32_t a = pick == 0 ? 0 : pick == 1 ? 255 : rng() % 256;
  auto c = [&] { return a == 0 ? 0 : rng() % (a + 1); };
  return (a << 24) | (c() << 16) | (c() << 8) | c();
}

TEST(BlendRow, VectorLoopMatchesTheScalarLoopExactly) {
  std::mt19937 rng(1234);
  const BlendTint tints[] = {
      BlendTint{},                                      // untinted
      BlendTint::From(Color{1, 1, 1, 0.5f}),            // faded
      BlendTint::From(Color{0.3f, 0.8f, 1, 1}),         // coloured
      BlendTint::From(Color{0.2f, 0.1f, 0.9f, 0.35f}),  // both
      BlendTint::From(Color{0, 0, 0, 0}),               // invisible
      BlendTint::From(Color{1, 1, 1, 0.002f}),          // alpha rounds to almost nothing
      BlendTint{255, 1, 256, 255},
  };
  for (const BlendTint& t : tints) {
    for (int n : {0, 1, 3, 4, 5, 8, 17, 64, 257}) {
      for (int round = 0; round < 20; ++round) {
        std::vector<std::uint32_t> src(static_cast<size_t>(n)), dst(static_cast<size_t>(n));
        for (auto& p : src) p = Premultiplied(rng);
        for (auto& p : dst) p = rng();  // any target, alpha included
        if (round == 0)
          for (auto& p : src) p = 0;  // whole runs of transparent pixels
        std::vector<std::uint32_t> expect = dst, got = dst;
        BlendRowScalar(expect.data(), src.data(), n, t);
        BlendRow(got.data(), src.data(), n, t);
        ASSERT_EQ(got, expect) << "tint " << t.r << "," << t.g << "," << t.b << "," << t.a << " n " << n
                               << " round " << round;
      }
    }
  }
}

TEST(BlendRow, OverAnOpaqueTargetTheOldUntintedLoopAgrees) {
  std::mt19937 rng(99);
  std::vector<std::uint32_t> src(203), dst(203);
  for (auto& p : src) p = Premultiplied(rng);
  for (auto& p : dst) p = rng() | 0xFF000000u;
  auto before = dst, after = dst;
  SetTintedBlendVectorised(false);
  BlendRow(before.data(), src.data(), 203, BlendTint{});
  SetTintedBlendVectorised(true);
  BlendRow(after.data(), src.data(), 203, BlendTint{});
  EXPECT_EQ(before, after);
}

TEST(BlendRow, TintQuantisesToFactorsOf256) {
  const BlendTint t = BlendTint::From(Color{1, 0.5f, 0, 2});
  EXPECT_EQ(t.r, 256u);
  EXPECT_EQ(t.g, 128u);
  EXPECT_EQ(t.b, 0u);
  EXPECT_EQ(t.a, 256u) << "clamped";
  EXPECT_TRUE(BlendTint{}.Plain());
  EXPECT_FALSE(t.Plain());
}

}  // namespace
}  // namespace qv::test
