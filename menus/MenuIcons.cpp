// The menu frame's own icons, drawn in code like every sprite of the game: "Icon-Mail" (an envelope) and
// "Icon-Settings" (a gear), white so that the image colour tints them.
#include "menus/MenuIcons.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/SpriteLibrary.h"

namespace qv {
namespace {

constexpr int kSize = 64;

float Segment(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  const float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.f, 1.f);
  return std::hypot(wx - vx * t, wy - vy * t);
}

// Fills every pixel by a coverage function (0..1).
template <class F>
void Paint(PixelBuffer& b, F coverage) {
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const float a = std::clamp(coverage(x + 0.5f, y + 0.5f), 0.f, 1.f);
      std::uint8_t* p = &b.rgba[(static_cast<size_t>(y) * b.width + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(a * 255);
    }
}

void Envelope(PixelBuffer& b) {
  Paint(b, [](float x, float y) {
    const float l = 7, r = 57, t = 15, bo = 49, w = 2.6f;
    const float edge = std::min({Segment(x, y, l, t, r, t), Segment(x, y, r, t, r, bo),
                                 Segment(x, y, r, bo, l, bo), Segment(x, y, l, bo, l, t)});
    const float flap = std::min(Segment(x, y, l, t, 32, 35), Segment(x, y, 32, 35, r, t));
    return w + 0.5f - std::min(edge, flap);
  });
}

void Gear(PixelBuffer& b) {
  Paint(b, [](float x, float y) {
    const float dx = x - 32, dy = y - 32, r = std::hypot(dx, dy);
    const float angle = std::atan2(dy, dx);
    // Eight teeth: the outer radius rises where the angle is near a tooth.
    const float tooth = std::cos(angle * 8) > 0.35f ? 27.f : 21.f;
    const float outer = tooth + 0.5f - r;
    const float hole = r - 8.5f;
    return std::min(outer, hole);
  });
}

}  // namespace

void RegisterMenuIcons() {
  if (SpriteLibrary::Has(kMailIcon)) return;
  SpriteInfo mail;
  mail.name = kMailIcon;
  mail.width = mail.height = kSize;
  SpriteLibrary::Register(mail, Envelope);
  SpriteInfo gear;
  gear.name = kSettingsIcon;
  gear.width = gear.height = kSize;
  SpriteLibrary::Register(gear, Gear);
}

}  // namespace qv
