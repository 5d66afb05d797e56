#pragma once
// The drawing routines behind the built-in sprites: signed-distance shapes with soft edges painted
// into RGBA buffers. Used by SpriteLibrary; kept apart so the library file stays about names.
#include <functional>

#include "platform/ui/SpriteLibrary.h"

namespace qv {

// Paints shapes with anti-aliased edges; coordinates in pixels, y downward, origin top-left.
class Painter {
 public:
  explicit Painter(PixelBuffer& p) : p_(p) {}
  using Sdf = std::function<float(float, float)>;      // negative inside, distance in pixels
  using Paint = std::function<Color(float, float)>;     // colour at a pixel
  void Fill(const Sdf& sdf, const Paint& paint);
  void Fill(const Sdf& sdf, Color c) { Fill(sdf, [c](float, float) { return c; }); }
  // Soft shadow or glow: coverage falls off over `blur` pixels outside the shape.
  void Glow(const Sdf& sdf, Color c, float blur);
  int w() const { return p_.width; }
  int h() const { return p_.height; }
  // Composites one pixel over what is there (coordinates must be inside the buffer).
  void Blend(int x, int y, Color c, float cover);

 private:
  PixelBuffer& p_;
};

// Distance functions.
float SdCircle(float x, float y, float cx, float cy, float r);
float SdRoundBox(float x, float y, float cx, float cy, float hw, float hh, float r);
float SdSegment(float x, float y, float ax, float ay, float bx, float by, float r);
float SdPolygon(float x, float y, const float* pts, int n);  // pts: x0,y0,x1,y1,...
float SdStar(float x, float y, float cx, float cy, float rOuter, float rInner, int points, float rot = 0);

Color Mix(Color a, Color b, float t);
Color Shade(Color c, float k);  // k < 1 darker, > 1 lighter

void RegisterBuiltinSprites();
void PaintPortrait(PixelBuffer& p, const PortraitLook& look);
void PaintNamedBoss(PixelBuffer& p, const PortraitLook& look);

}  // namespace qv
