/*
 * Draws the skill effect pictures in code and registers them by name with the sprite library. Each
 * entry pairs a name and a square pixel size with a painter function, which runs when the library
 * hands it a pixel buffer. Shapes are distance functions, negative inside and positive outside:
 * std::min joins two shapes, and subtracting a number thickens one. Later paint calls cover
 * earlier ones, so a glow comes before its fill and details come last.
 */
#include "heroes/skills/SkillSprites.h"

#include <cmath>
#include <string>

#include "platform/ui/SpriteArt.h"
#include "platform/ui/SpriteLibrary.h"

namespace qv {
namespace {

constexpr float kPi = 3.14159265f;

// Splits 0xRRGGBB into channels from 0 to 1: 0xFFD54F gives 255, 213 and 79, so about 1, 0.84 and
// 0.31.
Color Rgb(unsigned hex, float a = 1) {
  return {((hex >> 16) & 0xFF) / 255.f, ((hex >> 8) & 0xFF) / 255.f, (hex & 0xFF) / 255.f, a};
}

// The painter is a plain function pointer, so the lambdas passed in must capture nothing; in
// return the stored copy stays valid after registration ends.
void Reg(const char* name, int size, void (*paint)(Painter&)) {
  SpriteLibrary::Register(SpriteInfo{name, size, size}, [paint](PixelBuffer& b) {
    Painter p(b);
    paint(p);
  });
}

// A band reaching t to either side of the circle of radius r. With r 56 and t 3 it covers radii 53
// to 59; a point at radius 58 gives 2 - 3 = -1, so it is inside.
float Ring(float x, float y, float c, float r, float t) {
  return std::fabs(SdCircle(x, y, c, c, r)) - t;
}

}  // namespace

void RegisterSkillSprites() {
  // The first name registered stands for the whole set, so a repeated call leaves everything as it
  // is.
  if (SpriteLibrary::Has("SkillFX-Burst")) return;
  Reg("SkillFX-Burst", 64, [](Painter& p) {
    p.Glow([](float x, float y) { return SdStar(x, y, 32, 32, 28, 11, 10); }, Rgb(0xFFD54F, 0.7f), 5);
    p.Fill([](float x, float y) { return SdStar(x, y, 32, 32, 25, 10, 10); }, Rgb(0xFFF3C4));
  });
  Reg("SkillFX-Ring", 128, [](Painter& p) {
    p.Glow([](float x, float y) { return Ring(x, y, 64, 56, 3); }, Rgb(0xFFFFFF, 0.6f), 6);
    p.Fill([](float x, float y) { return Ring(x, y, 64, 56, 3); }, Rgb(0xFFFFFF, 0.9f));
  });
  Reg("SkillFX-Shield", 96, [](Painter& p) {
    // The points are x, y pairs, and the count given to SdPolygon is the number of corners: 12
    // values make 6.
    const float pts[] = {48, 90, 12, 62, 14, 16, 48, 6, 82, 16, 84, 62};
    p.Glow([&](float x, float y) { return SdPolygon(x, y, pts, 6); }, Rgb(0x64B5F6, 0.6f), 6);
    p.Fill([&](float x, float y) { return SdPolygon(x, y, pts, 6); }, Rgb(0x42A5F5, 0.55f));
    // Taking the absolute distance turns the filled shape into its outline, 3 pixels to each side
    // of the edge, drawn over the translucent body.
    p.Fill([&](float x, float y) { return std::fabs(SdPolygon(x, y, pts, 6)) - 3; }, Rgb(0xE3F2FD));
  });
  Reg("SkillFX-Crosshair", 64, [](Painter& p) {
    const Color red = Rgb(0xFF5252);
    p.Fill([](float x, float y) { return Ring(x, y, 32, 22, 2.5f); }, red);
    p.Fill(
        [](float x, float y) {
          // Four strokes run inward from near the borders and stop at 20 and 44, which leaves the
          // centre open; each crosses the ring.
          float d = std::min(SdSegment(x, y, 32, 2, 32, 20, 2), SdSegment(x, y, 32, 44, 32, 62, 2));
          return std::min(d, std::min(SdSegment(x, y, 2, 32, 20, 32, 2), SdSegment(x, y, 44, 32, 62, 32, 2)));
        },
        red);
  });
  Reg("SkillFX-Bolt", 64, [](Painter& p) {
    const float pts[] = {38, 2, 14, 36, 30, 36, 24, 62, 50, 26, 34, 26};
    p.Glow([&](float x, float y) { return SdPolygon(x, y, pts, 6); }, Rgb(0xFFEB3B, 0.7f), 5);
    p.Fill([&](float x, float y) { return SdPolygon(x, y, pts, 6); }, Rgb(0xFFF176));
  });
  Reg("SkillFX-Plus", 64, [](Painter& p) {
    auto plus = [](float x, float y) {
      return std::min(SdRoundBox(x, y, 32, 32, 8, 24, 3), SdRoundBox(x, y, 32, 32, 24, 8, 3));
    };
    p.Glow(plus, Rgb(0x69F0AE, 0.6f), 5);
    p.Fill(plus, Rgb(0x00E676));
  });
  Reg("SkillFX-Chevron", 64, [](Painter& p) {
    auto chevrons = [](float x, float y) {
      // Starts far larger than any distance in the picture, so the first segment always replaces
      // it.
      float d = 1e9f;
      for (int i = 0; i < 2; ++i) {
        // The second chevron is the first moved by 22 in y: its tip goes from (32, 12) to (32,
        // 34).
        const float oy = 22.0f * i;
        d = std::min(d, SdSegment(x, y, 12, 30 + oy, 32, 12 + oy, 4));
        d = std::min(d, SdSegment(x, y, 32, 12 + oy, 52, 30 + oy, 4));
      }
      return d;
    };
    p.Glow(chevrons, Rgb(0xFFAB40, 0.6f), 4);
    p.Fill(chevrons, Rgb(0xFFD180));
  });
  Reg("SkillFX-Slash", 128, [](Painter& p) {
    auto blade = [](float x, float y) { return SdSegment(x, y, 10, 110, 118, 18, 5); };
    p.Glow(blade, Rgb(0xB3E5FC, 0.7f), 8);
    p.Fill(blade, Rgb(0xFFFFFF));
  });
  Reg("SkillFX-Stars", 64, [](Painter& p) {
    for (int i = 0; i < 3; ++i) {
      // Three stars a third of a turn apart on a flattened ellipse, 18 wide and 10 high from the
      // centre: about (50, 32), (23, 41) and (23, 23).
      const float a = i * 2 * kPi / 3;
      const float cx = 32 + std::cos(a) * 18, cy = 32 + std::sin(a) * 10;
      p.Fill([cx, cy](float x, float y) { return SdStar(x, y, cx, cy, 10, 4, 5); }, Rgb(0xFFEE58));
    }
  });
  Reg("SkillFX-Barrier", 96, [](Painter& p) {
    p.Fill([](float x, float y) { return SdRoundBox(x, y, 48, 40, 42, 8, 3); }, Rgb(0x8D6E63));
    p.Fill([](float x, float y) { return SdRoundBox(x, y, 48, 60, 42, 6, 3); }, Rgb(0x795548));
    // The posts are painted after both planks so that they cover them where they cross.
    p.Fill(
        [](float x, float y) {
          return std::min(SdRoundBox(x, y, 18, 52, 5, 30, 2), SdRoundBox(x, y, 78, 52, 5, 30, 2));
        },
        Rgb(0x5D4037));
  });
  Reg("SkillFX-Arrow", 64, [](Painter& p) {
    const float pts[] = {32, 4, 58, 32, 42, 32, 42, 60, 22, 60, 22, 32, 6, 32};
    p.Glow([&](float x, float y) { return SdPolygon(x, y, pts, 7); }, Rgb(0x80DEEA, 0.6f), 5);
    p.Fill([&](float x, float y) { return SdPolygon(x, y, pts, 7); }, Rgb(0x26C6DA));
  });
  Reg("SkillFX-Skull", 64, [](Painter& p) {
    p.Fill([](float x,
              float y) { return std::min(SdCircle(x, y, 32, 28, 20), SdRoundBox(x, y, 32, 48, 11, 9, 3)); },
           Rgb(0xECEFF1));
    // The eyes go over the finished head in a dark colour; painted first, they would be hidden by
    // it.
    p.Fill([](float x, float y) { return std::min(SdCircle(x, y, 24, 28, 6), SdCircle(x, y, 40, 28, 6)); },
           Rgb(0x263238));
  });
  Reg("SkillFX-Static", 64, [](Painter& p) {
    auto zig = [](float x, float y) {
      float d = 1e9f;
      const float xs[] = {6, 18, 28, 40, 50, 58};
      const float ys[] = {30, 14, 40, 18, 44, 28};
      // Six points make five segments, so the loop stops at i = 4, where i + 1 is the last index.
      for (int i = 0; i + 1 < 6; ++i)
        d = std::min(d, SdSegment(x, y, xs[i], ys[i], xs[i + 1], ys[i + 1], 2.5f));
      return d;
    };
    p.Glow(zig, Rgb(0xB388FF, 0.7f), 5);
    p.Fill(zig, Rgb(0xEDE7F6));
  });
  Reg("SkillFX-Cross", 64, [](Painter& p) {
    auto cross = [](float x, float y) {
      return std::min(SdSegment(x, y, 12, 12, 52, 52, 6), SdSegment(x, y, 52, 12, 12, 52, 6));
    };
    p.Glow(cross, Rgb(0xFF1744, 0.6f), 4);
    p.Fill(cross, Rgb(0xFF5252));
  });
}

}  // namespace qv
