/*
 * Draws sprites in code, as layers of signed distance shapes composited into an RGBA pixel buffer.
 * RegisterBuiltinSprites passes a name, a size and a generator lambda to SpriteLibrary; a
 * generator wraps the buffer it is given in a Painter and calls shape helpers, which end in Fill
 * or Glow and from there in Blend. Shapes are plain functions of x and y in pixels, with y growing
 * downwards, so min joins two of them, max intersects them and adding a constant shrinks them.
 * Layers go down back to front, so the order of calls within a painter decides what stays visible.
 * Generators share no mutable state, and faces come from a hash of a seed, so the same input gives
 * the same picture.
 */
#include "platform/ui/SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace qv {
namespace {
constexpr float kPi = 3.14159265f;
// Takes 0xRRGGBB; bits above the low 24 are ignored and alpha comes separately as a 0 to 1 float.
Color Hex(std::uint32_t rgb, float a = 1) {
  return Color::FromRGBA8((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255).WithAlpha(a);
}
// Mixes the bits so that neighbouring seeds give unrelated results. Both multipliers are odd and
// the xor-shifts can be undone, so distinct inputs stay distinct. Zero maps to zero, which is why
// an input of 0 needs an offset before the call.
std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
}  // namespace

// ---- painter ----

void Painter::Blend(int x, int y, Color c, float cover) {
  // Coverage scales the source alpha, so an edge pixel behaves like a more transparent paint.
  // Nothing is written when the result is zero.
  float a = c.a * std::clamp(cover, 0.f, 1.f);
  if (a <= 0) return;
  // The index is not checked against the buffer, so x and y must already lie inside it. Fill and
  // Glow ensure this through their loop bounds.
  std::uint8_t* d = &p_.rgba[(static_cast<size_t>(y) * p_.width + x) * 4];
  // Source-over with straight (not premultiplied) alpha. White at cover 0.5 over opaque black
  // gives a = 0.5, da = 1, oa = 1 and v = 0.5, stored as 128.
  float da = d[3] / 255.f;
  float oa = a + da * (1 - a);
  if (oa <= 0) return;
  auto ch = [&](int i, float s) {
    float dv = d[i] / 255.f;
    // Dividing by oa turns the weighted sum back into a straight colour. On a fully transparent
    // pixel da is 0, so the source colour comes through unchanged and no dark fringe appears.
    float v = (s * a + dv * da * (1 - a)) / oa;
    d[i] = static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
  };
  ch(0, c.r), ch(1, c.g), ch(2, c.b);
  d[3] = static_cast<std::uint8_t>(std::clamp(oa, 0.f, 1.f) * 255.f + 0.5f);
}

// Evaluates the shape at every pixel of the buffer, so a tiny dot costs as many distance calls as
// a full background.
void Painter::Fill(const Sdf& sdf, const Paint& paint) {
  for (int y = 0; y < p_.height; ++y)
    for (int x = 0; x < p_.width; ++x) {
      // Sampling at pixel centres keeps shapes symmetric: in a 64 pixel buffer, 31.5 and 32.5 are
      // equally far from a centre at 32.
      float fx = x + 0.5f, fy = y + 0.5f;
      float d = sdf(fx, fy);
      // Turns distance into a one pixel wide soft edge: d = -0.5 gives full cover, 0 gives half
      // and 0.5 gives none. This relies on the shape returning distances in pixels; a scaled
      // distance would sharpen or blur the edge.
      float cover = std::clamp(0.5f - d, 0.f, 1.f);
      if (cover > 0) Blend(x, y, paint(fx, fy), cover);
    }
}

// Full strength inside the shape, then a fade that reaches zero blur pixels outside it. Squaring
// makes the falloff drop quickly at first: with blur 4 and d = 2, t is 0.5 and the cover 0.25.
void Painter::Glow(const Sdf& sdf, Color c, float blur) {
  for (int y = 0; y < p_.height; ++y)
    for (int x = 0; x < p_.width; ++x) {
      float d = sdf(x + 0.5f, y + 0.5f);
      float t = d <= 0 ? 1 : std::max(0.f, 1 - d / blur);
      if (t > 0) Blend(x, y, c, t * t);
    }
}

// Sets the sign convention for the Sd functions: negative inside, zero on the edge, positive
// outside.
float SdCircle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// hw and hh are half sizes that already include the rounding, so r does not enlarge the box. With
// hw = hh = 10 and r = 4, the centre gives q = -6 on both axes and a distance of -6 - 4 = -10.
// Keep r at or below the smaller half size, or the outline no longer reaches the stated extents.
float SdRoundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
  float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Distance to a line with round caps and half thickness r. The projection t is clamped to the
// segment so that points beyond an end measure to that end.
float SdSegment(float x, float y, float ax, float ay, float bx, float by, float r) {
  float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
  float l = vx * vx + vy * vy;
  // Coinciding endpoints give l = 0; t then stays 0 and the shape becomes a circle instead of
  // dividing by zero.
  float t = l > 0 ? std::clamp((px * vx + py * vy) / l, 0.f, 1.f) : 0;
  return std::hypot(px - vx * t, py - vy * t) - r;
}

// v holds n vertices as x, y pairs, and the last one joins back to the first. The size of the
// result is the distance to the nearest edge, and its sign comes from an even-odd crossing count,
// so the winding direction does not matter.
float SdPolygon(float x, float y, const float* v, int n) {
  float d = 1e9f;
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    float xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
    d = std::min(d, SdSegment(x, y, xi, yi, xj, yj, 0));
    // The test counts an edge when its ends lie on different sides of y, with a vertex exactly at
    // y falling on one fixed side. A ray through a shared vertex is therefore not counted twice,
    // and horizontal edges are skipped before the division by yj - yi.
    if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi)) inside = !inside;
  }
  return inside ? -d : d;
}

// Builds the 2n outline points, alternating outer and inner radius, and hands them to SdPolygon.
// The points are rebuilt on each call, which means once per pixel under Fill.
float SdStar(float x, float y, float cx, float cy, float ro, float ri, int n, float rot) {
  float pts[64];
  // Sixteen points is what the array holds: 16 * 2 vertices * 2 floats = 64. Raising the cap needs
  // a larger pts as well.
  n = std::min(n, 16);
  for (int i = 0; i < 2 * n; ++i) {
    // Starting at -pi/2 points the first tip upwards, since y grows downwards.
    float a = rot - kPi / 2 + i * kPi / n;
    float r = (i % 2) ? ri : ro;
    pts[2 * i] = cx + std::cos(a) * r;
    pts[2 * i + 1] = cy + std::sin(a) * r;
  }
  return SdPolygon(x, y, pts, 2 * n);
}

// t is not clamped here, so callers keep it within 0 to 1, either with clamp or by passing y
// divided by the sprite's height.
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Up to 1, k darkens by scaling; above 1, the excess is the share of white mixed in. So 0.7 keeps
// 70% of each channel, 1.35 goes 35% of the way to white, and 2 or more gives plain white. Alpha
// is kept.
Color Shade(Color c, float k) {
  if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
  float t = std::min(1.f, k - 1);
  return Mix(c, Color{1, 1, 1, c.a}, t);
}

// The double modulo maps negative groups into the table too: -1 gives -1 + 8 = 7, the last colour.
Color GroupColor(int g) {
  static const std::uint32_t k[] = {0x22B8A6, 0x3A6EE8, 0xF28C28, 0xE5484D, 0x1E90C8, 0x5BBF3A, 0x8A9A3C, 0x9B5DE5};
  return Hex(k[((g % 8) + 8) % 8]);
}
// Lower numbers are the rarer look: 0 also earns the crown and three stars in the portrait code.
// Values other than 0 and 1 share the grey.
Color RarityColor(int r) {
  switch (r) {
    case 0: return Hex(0xFFC531);
    case 1: return Hex(0x8C7BFF);
    default: return Hex(0xC2CCD6);
  }
}

namespace {

using P = Painter;

// A glossy rounded body: shadow, base, darker lip at the bottom, highlight at the top.
void GlossyBox(P& p, float cx, float cy, float hw, float hh, float r, Color base, float lip = 0.12f) {
  // lip is a fraction of the full height: hh = 58 with lip 0.1 gives 11.6 pixels.
  float lipPx = hh * 2 * lip;
  p.Fill([=](float x, float y) { return SdRoundBox(x, y, cx, cy, hw, hh, r); }, Shade(base, 0.72f));
  // Moving the centre up by half the lip and shrinking the half height by the same amount keeps
  // the top edge in place. Only the bottom lipPx of the darker shape underneath remains visible.
  p.Fill([=](float x, float y) { return SdRoundBox(x, y, cx, cy - lipPx * 0.5f, hw, hh - lipPx * 0.5f, r); },
         [=](float, float y) { return Mix(Shade(base, 1.18f), base, std::clamp((y - (cy - hh)) / (2 * hh), 0.f, 1.f)); });
  p.Fill([=](float x, float y) { return SdRoundBox(x, y, cx, cy - hh * 0.45f, hw - r * 0.45f, hh * 0.28f, r * 0.6f); },
         Color{1, 1, 1, 0.22f});
}

void Circle(P& p, float cx, float cy, float r, Color c) {
  p.Fill([=](float x, float y) { return SdCircle(x, y, cx, cy, r); }, c);
}
// t is half the band's thickness, because the absolute distance spreads it to both sides of r: t =
// 4 at r = 12 covers radii 8 to 16.
void Ring(P& p, float cx, float cy, float r, float t, Color c) {
  p.Fill([=](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, r)) - t; }, c);
}
void Seg(P& p, float ax, float ay, float bx, float by, float r, Color c) {
  p.Fill([=](float x, float y) { return SdSegment(x, y, ax, ay, bx, by, r); }, c);
}
// pts is a flat list of x, y pairs. The closure keeps its own copy, so the pointer given to
// SdPolygon stays valid while Fill runs.
void Poly(P& p, std::vector<float> pts, Color c) {
  p.Fill([pts](float x, float y) { return SdPolygon(x, y, pts.data(), static_cast<int>(pts.size() / 2)); }, c);
}
void Star(P& p, float cx, float cy, float ro, float ri, int n, Color c, float rot = 0) {
  p.Fill([=](float x, float y) { return SdStar(x, y, cx, cy, ro, ri, n, rot); }, c);
}

// The size must suit the generator, as many of them draw at fixed pixel positions, such as a
// centre of 32, 32 for a 64 by 64 sprite. One border value is applied to the four sides.
void Reg(const std::string& name, int w, int h, SpriteGenerator gen, int border = 0, float ppu = 100) {
  SpriteInfo info{name, w, h};
  info.borderLeft = info.borderRight = info.borderTop = info.borderBottom = border;
  info.pixelsPerUnit = ppu;
  SpriteLibrary::Register(info, std::move(gen));
}

// ---- blocks ----
Color BlockColor(int k) {
  static const std::uint32_t c[] = {0x5EC8F2, 0x3FC7B0, 0x5CCB5F, 0xA6D63C, 0xF5D33B, 0xF7A23B,
                                    0xF2613F, 0xF0568F, 0xB65EE8, 0x6C63F0, 0xFFC531};
  // k starts at 1; 0 would index before the table. Colours repeat after eleven, so 12 looks like
  // 1.
  return Hex(c[(k - 1) % 11]);
}
void PaintBlock(P& p, Color base, int pips) {
  float s = p.w();
  // The shadow has the body's size but sits 3 pixels lower, so it shows mainly beneath the block.
  p.Glow([=](float x, float y) { return SdRoundBox(x, y, s / 2, s / 2 + 3, s / 2 - 6, s / 2 - 6, 18); },
         Color{0, 0, 0, 0.35f}, 5);
  GlossyBox(p, s / 2, s / 2, s / 2 - 6, s / 2 - 6, 18, base, 0.1f);
  for (int i = 0; i < pips; ++i) {
    // Spreads the pips evenly on a circle, starting at the top: four pips land at top, right,
    // bottom and left.
    float a = -kPi / 2 + i * 2 * kPi / std::max(1, pips);
    Circle(p, s / 2 + std::cos(a) * s * 0.3f, s / 2 + std::sin(a) * s * 0.3f, 3, Color{1, 1, 1, 0.35f});
  }
}

// ---- portraits ----
void PaintGroupGlyph(P& p, int g, float cx, float cy, float s, Color c);

// Positions are fractions of S shifted by ox and oy, so the figure scales with the sprite. Parts
// are painted from back to front, and moving a block changes what it hides.
void PortraitBody(P& p, const PortraitLook& look, float ox, float oy, float S) {
  // Each trait below is taken from this one hash. Changing the hash, a shift or the length of a
  // table gives existing seeds different faces.
  std::uint32_t h = Hash(static_cast<std::uint32_t>(look.seed) * 2654435761U + 17);
  Color gc = GroupColor(look.group);
  static const std::uint32_t skins[] = {0xFFDFC4, 0xF0C8A0, 0xD9A577, 0xB97F56, 0x8D5A3B, 0xC8E0A8, 0xB8C8F0};
  static const std::uint32_t hairs[] = {0x2B1B12, 0x6B3E1F, 0xE8C25A, 0xC8452C, 0xEDEDED, 0x3554C8, 0x8E44AD, 0x1ABC9C};
  Color skin = Hex(skins[h % 7]);
  Color hair = Hex(hairs[(h >> 4) % 8]);
  int hairStyle = (h >> 8) % 5;
  int accessory = (h >> 12) % 4;
  // X and Y refer to this call's ox, oy and S, and the closures below copy those references. That
  // holds because Fill runs each closure before it returns; storing one for later would leave it
  // dangling.
  auto X = [&](float v) { return ox + v * S; };
  auto Y = [&](float v) { return oy + v * S; };
  float hs = S;  // scale
  // shoulders
  p.Fill([=](float x, float y) { return SdRoundBox(x, y, X(0.5f), Y(0.98f), 0.36f * hs, 0.22f * hs, 0.16f * hs); },
         Shade(gc, 0.8f));
  p.Fill([=](float x, float y) { return SdCircle(x, y, X(0.5f), Y(0.86f), 0.055f * hs); }, Shade(gc, 1.35f));
  // hair behind (long)
  if (hairStyle == 2)
    p.Fill([=](float x, float y) { return SdRoundBox(x, y, X(0.5f), Y(0.52f), 0.21f * hs, 0.24f * hs, 0.14f * hs); }, hair);
  // neck and head
  p.Fill([=](float x, float y) { return SdRoundBox(x, y, X(0.5f), Y(0.72f), 0.06f * hs, 0.08f * hs, 0.03f * hs); }, Shade(skin, 0.85f));
  p.Fill([=](float x, float y) { return SdCircle(x, y, X(0.5f), Y(0.47f), 0.19f * hs); }, skin);
  // hair on top
  switch (hairStyle) {
    case 0:  // cap of hair
      p.Fill([=](float x, float y) {
        // max with y - Y(0.4) keeps just the part of the circle above that line, so the hair stops
        // short of the eyes at 0.49. The other hair styles and the helmet are cut the same way.
        return std::max(SdCircle(x, y, X(0.5f), Y(0.45f), 0.205f * hs), y - Y(0.4f));
      }, hair);
      break;
    case 1:  // spikes
      for (int i = 0; i < 5; ++i) {
        // Spike centres run from 0.33 to 0.67 in steps of 0.085. Each base is 0.12 wide, so
        // neighbours overlap and leave no gap at the bottom.
        float bx = 0.33f + i * 0.085f;
        Poly(p, {X(bx - 0.06f), Y(0.42f), X(bx + 0.06f), Y(0.42f), X(bx + 0.01f), Y(0.2f)}, hair);
      }
      p.Fill([=](float x, float y) { return std::max(SdCircle(x, y, X(0.5f), Y(0.45f), 0.2f * hs), y - Y(0.36f)); }, hair);
      break;
    // The long part of this style went down before the head so that the face covers its middle;
    // here just the top is added.
    case 2:
      p.Fill([=](float x, float y) { return std::max(SdCircle(x, y, X(0.5f), Y(0.44f), 0.21f * hs), y - Y(0.38f)); }, hair);
      break;
    case 3:  // bun
      Circle(p, X(0.5f), Y(0.24f), 0.08f * hs, hair);
      p.Fill([=](float x, float y) { return std::max(SdCircle(x, y, X(0.5f), Y(0.46f), 0.2f * hs), y - Y(0.37f)); }, hair);
      break;
    default: break;  // bald
  }
  // face
  Color eye = Hex(0x1E1E2A);
  Circle(p, X(0.43f), Y(0.49f), 0.028f * hs, eye);
  Circle(p, X(0.57f), Y(0.49f), 0.028f * hs, eye);
  // Both glints are shifted the same way, right and up from the pupil centres, so the light seems
  // to come from one side.
  Circle(p, X(0.435f), Y(0.48f), 0.009f * hs, Color::White());
  Circle(p, X(0.575f), Y(0.48f), 0.009f * hs, Color::White());
  Seg(p, X(0.45f), Y(0.58f), X(0.55f), Y(0.58f), 0.012f * hs, Shade(skin, 0.55f));
  Circle(p, X(0.39f), Y(0.555f), 0.025f * hs, Color{1, 0.4f, 0.4f, 0.25f});
  Circle(p, X(0.61f), Y(0.555f), 0.025f * hs, Color{1, 0.4f, 0.4f, 0.25f});
  // accessory
  if (look.rarity == 0) {  // crown for legends
    // Rarity 0 takes this branch before the accessory number is looked at, so such portraits get
    // no helmet, glasses or headband.
    Poly(p, {X(0.36f), Y(0.3f), X(0.64f), Y(0.3f), X(0.66f), Y(0.16f), X(0.58f), Y(0.23f), X(0.5f), Y(0.12f),
             X(0.42f), Y(0.23f), X(0.34f), Y(0.16f)}, Hex(0xFFD43B));
    Circle(p, X(0.5f), Y(0.25f), 0.02f * hs, Hex(0xE5484D));
  } else if (accessory == 1 || look.group == 6) {  // helmet
    // Group 6 wears the helmet whatever its accessory number, unless the crown replaced it. In the
    // other groups accessory 0 adds nothing.
    p.Fill([=](float x, float y) { return std::max(SdCircle(x, y, X(0.5f), Y(0.44f), 0.22f * hs), y - Y(0.36f)); },
           Shade(gc, 0.65f));
    Seg(p, X(0.28f), Y(0.36f), X(0.72f), Y(0.36f), 0.02f * hs, Shade(gc, 0.5f));
  } else if (accessory == 2) {  // glasses
    Ring(p, X(0.43f), Y(0.49f), 0.045f * hs, 0.008f * hs, Hex(0x222222));
    Ring(p, X(0.57f), Y(0.49f), 0.045f * hs, 0.008f * hs, Hex(0x222222));
    // The bridge spans 0.475 to 0.525, exactly where the two rings, centred at 0.43 and 0.57 with
    // radius 0.045, face each other.
    Seg(p, X(0.475f), Y(0.49f), X(0.525f), Y(0.49f), 0.006f * hs, Hex(0x222222));
  } else if (accessory == 3) {  // headband
    Seg(p, X(0.31f), Y(0.38f), X(0.69f), Y(0.38f), 0.025f * hs, Shade(gc, 1.2f));
  }
}

// Works from the width alone and so expects a square buffer. The frame and stars come after the
// body because the shoulders reach past the lower edge of the tile.
void PaintPortraitInto(P& p, const PortraitLook& look) {
  float S = p.w();
  Color gc = GroupColor(look.group), rc = RarityColor(look.rarity);
  float r = S * 0.16f;
  p.Fill([=](float x, float y) { return SdRoundBox(x, y, S / 2, S / 2, S / 2 - 2, S / 2 - 2, r); }, Shade(rc, 0.7f));
  p.Fill([=](float x, float y) { return SdRoundBox(x, y, S / 2, S / 2, S / 2 - 6, S / 2 - 6, r - 3); },
         [=](float x, float y) {
           // The light spot sits above the middle, behind the head. The gradient reaches its dark
           // end at d = 0.625, where d * 1.6 is 1.
           float d = std::hypot(x - S / 2, y - S * 0.4f) / S;
           return Mix(Shade(gc, 1.45f), Shade(gc, 0.75f), std::clamp(d * 1.6f, 0.f, 1.f));
         });
  // group emblem faintly in the background
  PaintGroupGlyph(p, look.group, S * 0.78f, S * 0.22f, S * 0.14f, Color{1, 1, 1, 0.28f});
  PortraitBody(p, look, 0, S * 0.02f, S);
  // frame
  p.Fill([=](float x, float y) { return std::fabs(SdRoundBox(x, y, S / 2, S / 2, S / 2 - 4, S / 2 - 4, r - 1)) - 2.5f; },
         rc);
  // Marks rarity along the bottom edge: three five-pointed stars at 0.38, 0.50 and 0.62 of the
  // width for 0, one four-pointed star for 1, and none otherwise.
  if (look.rarity == 0)
    for (int i = 0; i < 3; ++i) Star(p, S * (0.38f + 0.12f * i), S - 10, 7, 3, 5, Hex(0xFFF1A8));
  if (look.rarity == 1) Star(p, S / 2, S - 10, 7, 3, 4, Hex(0xD8D0FF));
}

// ---- group glyphs and icons ----
void PaintGroupGlyph(P& p, int g, float cx, float cy, float s, Color c) {
  // Values outside 0 to 6 fall through to the gear, whereas GroupColor wraps around: 8 would give
  // a gear in the colour of group 0. s is roughly the glyph's radius.
  switch (g) {
    case 0:  // compass
      Star(p, cx, cy, s, s * 0.28f, 4, c);
      Ring(p, cx, cy, s * 0.72f, s * 0.07f, c);
      break;
    case 1:  // crown
      Poly(p, {cx - s, cy + s * 0.6f, cx + s, cy + s * 0.6f, cx + s, cy - s * 0.5f, cx + s * 0.5f, cy,
               cx, cy - s * 0.8f, cx - s * 0.5f, cy, cx - s, cy - s * 0.5f}, c);
      break;
    case 2:  // bolt
      Poly(p, {cx + s * 0.2f, cy - s, cx - s * 0.6f, cy + s * 0.15f, cx - s * 0.05f, cy + s * 0.15f,
               cx - s * 0.25f, cy + s, cx + s * 0.6f, cy - s * 0.2f, cx + s * 0.05f, cy - s * 0.2f}, c);
      break;
    case 3:  // flame
      p.Fill([=](float x, float y) {
        // Joining the circle and the triangle with min inside one Fill lays the colour down once.
        // Two separate fills would make the overlap more opaque when c is translucent, as it is
        // behind a portrait.
        float d1 = SdCircle(x, y, cx, cy + s * 0.35f, s * 0.6f);
        float pts[] = {cx - s * 0.58f, cy + s * 0.3f, cx + s * 0.58f, cy + s * 0.3f, cx + s * 0.1f, cy - s};
        return std::min(d1, SdPolygon(x, y, pts, 3));
      }, c);
      break;
    case 4:  // anchor
      Ring(p, cx, cy - s * 0.7f, s * 0.2f, s * 0.08f, c);
      Seg(p, cx, cy - s * 0.5f, cx, cy + s * 0.8f, s * 0.11f, c);
      Seg(p, cx - s * 0.45f, cy - s * 0.2f, cx + s * 0.45f, cy - s * 0.2f, s * 0.1f, c);
      p.Fill([=](float x, float y) {
        // The second term is negative only below cy + 0.2s, which leaves the lower arc of the ring
        // as the anchor's curved arms.
        return std::max(std::fabs(SdCircle(x, y, cx, cy + s * 0.15f, s * 0.7f)) - s * 0.1f, cy + s * 0.2f - y);
      }, c);
      break;
    case 5:  // paw
      Circle(p, cx, cy + s * 0.3f, s * 0.45f, c);
      for (int i = 0; i < 4; ++i) {
        // The toes sit at about -153, -112, -70 and -29 degrees, a fan centred almost straight up.
        float a = -kPi * 0.85f + i * kPi * 0.23f;
        Circle(p, cx + std::cos(a) * s * 0.78f, cy + s * 0.1f + std::sin(a) * s * 0.78f, s * 0.2f, c);
      }
      break;
    case 6:  // star with chevron
      Star(p, cx, cy - s * 0.1f, s * 0.9f, s * 0.38f, 5, c);
      break;
    default:  // gear
      p.Fill([=](float x, float y) {
        float a = std::atan2(y - cy, x - cx);
        // cos(8a) is positive over eight stretches of a full turn, which gives eight teeth: the
        // radius jumps between 0.72s and 0.88s.
        float rr = s * (0.72f + 0.16f * (std::cos(a * 8) > 0 ? 1.f : 0.f));
        float d = std::hypot(x - cx, y - cy) - rr;
        // The second term cuts out the hub, a hole of radius 0.28s.
        return std::max(d, s * 0.28f - std::hypot(x - cx, y - cy));
      }, c);
      break;
  }
}

void PaintGroupIcon(P& p, int g) {
  float S = p.w();
  Color gc = GroupColor(g);
  p.Glow([=](float x, float y) { return SdCircle(x, y, S / 2, S / 2 + 2, S / 2 - 6); }, Color{0, 0, 0, 0.35f}, 4);
  Circle(p, S / 2, S / 2, S / 2 - 4, Shade(gc, 0.65f));
  // This disc is 4 pixels smaller in radius and 2 pixels higher than the dark one, so the rim is 2
  // pixels thick at the top and 6 at the bottom.
  p.Fill([=](float x, float y) { return SdCircle(x, y, S / 2, S / 2 - 2, S / 2 - 8); },
         [=](float, float y) { return Mix(Shade(gc, 1.3f), gc, y / S); });
  PaintGroupGlyph(p, g, S / 2, S / 2, S * 0.26f, Color::White());
}

// ---- leagues ----
void PaintLeague(P& p, int tier) {
  static const std::uint32_t base[] = {0x9C6B3C, 0x7D8590, 0xCD7F45, 0xC9D3DD, 0xF6C431,
                                       0x4FD1C5, 0x5AC8FA, 0xE5484D, 0x9B5DE5};
  float S = p.w();
  // The colour wraps after nine tiers, but the emblem choices below compare tier directly, and a
  // negative tier would index before the table.
  Color c = Hex(base[tier % 9]);
  auto shield = [=](float x, float y) {
    float pts[] = {S * 0.16f, S * 0.14f, S * 0.84f, S * 0.14f, S * 0.84f, S * 0.5f, S * 0.5f, S * 0.92f,
                   S * 0.16f, S * 0.5f};
    // Subtracting 4 grows the pentagon by 4 pixels and rounds its corners.
    return SdPolygon(x, y, pts, 5) - 4;
  };
  p.Glow(shield, Color{0, 0, 0, 0.35f}, 5);
  p.Fill(shield, Shade(c, 0.6f));
  // Adding 5 shrinks the same shape by 5 pixels, so the darker fill beneath shows as an even
  // border.
  p.Fill([=](float x, float y) { return shield(x, y) + 5; },
         [=](float, float y) { return Mix(Shade(c, 1.35f), Shade(c, 0.9f), y / S); });
  // Integer division gives one chevron for tiers 1 to 3, two for 4 to 6 and three for 7 and 8:
  // tier 4 is (4 + 2) / 3 = 2.
  int chevrons = tier == 0 ? 0 : std::min(3, (tier + 2) / 3);
  for (int i = 0; i < chevrons; ++i) {
    float y0 = S * (0.62f + 0.09f * i);
    Poly(p, {S * 0.3f, y0 - S * 0.05f, S * 0.5f, y0 + S * 0.04f, S * 0.7f, y0 - S * 0.05f, S * 0.7f, y0 + S * 0.01f,
             S * 0.5f, y0 + S * 0.1f, S * 0.3f, y0 + S * 0.01f}, Color{1, 1, 1, 0.85f});
  }
  if (tier == 0) {  // sprout
    Seg(p, S * 0.5f, S * 0.62f, S * 0.5f, S * 0.38f, 3, Hex(0x3F9A3A));
    p.Fill([=](float x, float y) { return SdCircle(x, y, S * 0.42f, S * 0.38f, S * 0.09f); }, Hex(0x6BD25B));
    p.Fill([=](float x, float y) { return SdCircle(x, y, S * 0.58f, S * 0.34f, S * 0.1f); }, Hex(0x6BD25B));
  } else if (tier >= 6) {  // gem
    Poly(p, {S * 0.5f, S * 0.22f, S * 0.66f, S * 0.36f, S * 0.5f, S * 0.56f, S * 0.34f, S * 0.36f},
         tier == 8 ? Hex(0xFFD43B) : Color::White());
    Poly(p, {S * 0.5f, S * 0.22f, S * 0.66f, S * 0.36f, S * 0.5f, S * 0.36f}, Color{1, 1, 1, 0.6f});
  } else {
    Star(p, S * 0.5f, S * 0.38f, S * 0.15f, S * 0.065f, 5, Color{1, 1, 1, 0.92f});
  }
  // Tier 8 gets a crown on top of the gem drawn above; it sits at the top edge of the sprite, over
  // the shield's upper rim.
  if (tier == 8)
    Poly(p, {S * 0.3f, S * 0.16f, S * 0.7f, S * 0.16f, S * 0.74f, S * 0.04f, S * 0.6f, S * 0.1f, S * 0.5f, S * 0.0f,
             S * 0.4f, S * 0.1f, S * 0.26f, S * 0.04f}, Hex(0xFFD43B));
}

// ---- enemies ----
void PaintEnemy(P& p, int kind) {
  float S = p.w();
  // Features add up with kind: 0 is the plain body, 1 gains horns, and 2 has horns, brows and a
  // crown.
  Color body = kind == 0 ? Hex(0x7BD35B) : kind == 1 ? Hex(0xB05CE8) : Hex(0xE5484D);
  p.Glow([=](float x, float y) { return SdRoundBox(x, y, S / 2, S * 0.9f, S * 0.32f, S * 0.05f, S * 0.05f); },
         Color{0, 0, 0, 0.3f}, 4);
  // Horns go down before the body, which then hides their roots.
  if (kind >= 1) {  // horns
    Poly(p, {S * 0.28f, S * 0.42f, S * 0.4f, S * 0.34f, S * 0.22f, S * 0.12f}, Hex(0xF2EBD8));
    Poly(p, {S * 0.72f, S * 0.42f, S * 0.6f, S * 0.34f, S * 0.78f, S * 0.12f}, Hex(0xF2EBD8));
  }
  p.Fill([=](float x, float y) {
    float d = SdCircle(x, y, S / 2, S * 0.58f, S * 0.34f);
    // The circle would reach 0.92 of the height; cutting it at 0.9 gives a flat base resting on
    // the shadow.
    return std::max(d, y - S * 0.9f);
  }, [=](float, float y) { return Mix(Shade(body, 1.3f), Shade(body, 0.8f), y / S); });
  Circle(p, S * 0.4f, S * 0.55f, S * 0.08f, Color::White());
  Circle(p, S * 0.6f, S * 0.55f, S * 0.08f, Color::White());
  Circle(p, S * 0.41f, S * 0.57f, S * 0.04f, Hex(0x1E1E2A));
  Circle(p, S * 0.59f, S * 0.57f, S * 0.04f, Hex(0x1E1E2A));
  if (kind == 2) {
    Seg(p, S * 0.3f, S * 0.43f, S * 0.46f, S * 0.48f, S * 0.025f, Hex(0x2A0A0A));
    Seg(p, S * 0.7f, S * 0.43f, S * 0.54f, S * 0.48f, S * 0.025f, Hex(0x2A0A0A));
    Poly(p, {S * 0.32f, S * 0.26f, S * 0.68f, S * 0.26f, S * 0.72f, S * 0.1f, S * 0.6f, S * 0.18f, S * 0.5f, S * 0.06f,
             S * 0.4f, S * 0.18f, S * 0.28f, S * 0.1f}, Hex(0xFFD43B));
  }
  Seg(p, S * 0.42f, S * 0.72f, S * 0.58f, S * 0.72f, S * 0.02f, Shade(body, 0.45f));
}

void PaintBossFrame(P& p) {
  float S = p.w();
  Color body = Hex(0xC0392B);
  p.Glow([=](float x, float y) { return SdCircle(x, y, S / 2, S / 2, S * 0.42f); }, Color{1, 0.3f, 0.1f, 0.6f}, 8);
  for (int i = 0; i < 2; ++i) {
    // Mirrors the horn around the centre line. The discs painted afterwards cover the horn bases.
    float sx = i ? 1 : -1;
    Poly(p, {S / 2 + sx * S * 0.2f, S * 0.25f, S / 2 + sx * S * 0.34f, S * 0.3f, S / 2 + sx * S * 0.44f, S * 0.02f},
         Hex(0xF2EBD8));
  }
  Circle(p, S / 2, S / 2, S * 0.42f, Shade(body, 0.7f));
  Circle(p, S / 2, S / 2, S * 0.38f, body);
}

// ---- effects, bullets ----
void PaintOrb(P& p, Color c) {
  float S = p.w();
  // The glow ends at 0.2 + 0.28 = 0.48 of the width from the centre, just inside the sprite, so it
  // is not cut off at the sides.
  p.Glow([=](float x, float y) { return SdCircle(x, y, S / 2, S / 2, S * 0.2f); }, c.WithAlpha(0.7f), S * 0.28f);
  Circle(p, S / 2, S / 2, S * 0.22f, Shade(c, 1.5f));
  Circle(p, S * 0.45f, S * 0.45f, S * 0.08f, Color::White());
}

// ---- coins ----
void PaintCoin(P& p, int grade) {
  static const std::uint32_t c[] = {0xCD7F45, 0xC9D3DD, 0xF6C431, 0x44C56A, 0xE5484D,
                                    0x9B5DE5, 0x5AC8FA, 0xFF8FC7, 0x2E3A59, 0xFFFFFF};
  float S = p.w();
  Color base = Hex(c[grade % 10]);
  p.Glow([=](float x, float y) { return SdCircle(x, y, S / 2, S / 2 + 2, S * 0.44f); }, Color{0, 0, 0, 0.35f}, 3);
  Circle(p, S / 2, S / 2, S * 0.45f, Shade(base, 0.65f));
  p.Fill([=](float x, float y) { return SdCircle(x, y, S / 2, S / 2 - 1, S * 0.4f); },
         [=](float, float y) { return Mix(Shade(base, 1.35f), base, y / S); });
  Ring(p, S / 2, S / 2, S * 0.3f, 1.5f, Shade(base, 0.75f));
  // Grades 0 to 4 get 4 to 8 star points; higher grades stay at 8 and differ by colour alone.
  int pts = 4 + std::min(grade, 4);
  Star(p, S / 2, S / 2, S * 0.2f, S * 0.09f, pts, Color{1, 1, 1, 0.9f});
}

void PaintFlag(P& p, bool focused) {
  float S = p.w();
  Color c = focused ? Hex(0xFF4D4D) : Hex(0x8FA3BF);
  if (focused) p.Glow([=](float x, float y) { return SdCircle(x, y, S * 0.5f, S * 0.86f, S * 0.18f); }, Color{1, 0.9f, 0.3f, 0.7f}, 8);
  p.Fill([=](float x, float y) { return SdRoundBox(x, y, S * 0.5f, S * 0.9f, S * 0.2f, S * 0.05f, S * 0.05f); },
         Color{0, 0, 0, 0.3f});
  Seg(p, S * 0.32f, S * 0.1f, S * 0.32f, S * 0.9f, 2.5f, Hex(0x5D4037));
  p.Fill([=](float x, float y) {
    // Bends the cloth by shifting y with a sine of x. The wave is zero at the pole, x = 0.32S, and
    // moves the edges by at most 0.03S, so the flag stays attached.
    float wave = std::sin((x - S * 0.32f) / S * 9) * S * 0.03f;
    float pts[] = {S * 0.34f, S * 0.12f, S * 0.84f, S * 0.12f + wave * 0 + S * 0.02f, S * 0.84f, S * 0.46f,
                   S * 0.34f, S * 0.44f};
    return SdPolygon(x, y - wave, pts, 4);
  }, [=](float, float y) { return Mix(Shade(c, 1.2f), c, y / S); });
  Star(p, S * 0.58f, S * 0.28f, S * 0.08f, S * 0.035f, 5, Color{1, 1, 1, 0.9f});
}

void PaintPanel(P& p, Color top, Color bottom, Color edge, float radius) {
  float S = p.w();
  p.Fill([=](float x, float y) { return SdRoundBox(x, y, S / 2, S / 2, S / 2 - 1, S / 2 - 1, radius); }, edge);
  // The fill is inset 3 pixels more than the edge shape, and its radius is 3 smaller, which keeps
  // the border equally thick around the corners.
  p.Fill([=](float x, float y) { return SdRoundBox(x, y, S / 2, S / 2, S / 2 - 4, S / 2 - 4, radius - 3); },
         [=](float, float y) { return Mix(top, bottom, y / S); });
}

}  // namespace

// Paints over whatever buf holds, so its size and pixel storage must be set beforehand, and zeroed
// pixels are needed for transparent corners.
void PaintPortrait(PixelBuffer& buf, const PortraitLook& look) {
  P p(buf);
  PaintPortraitInto(p, look);
}

void PaintNamedBoss(PixelBuffer& buf, const PortraitLook& look) {
  P p(buf);
  PaintBossFrame(p);
  // The hero's face inside the boss ring.
  float S = buf.width;
  PixelBuffer inner;
  // For a 128 pixel sprite the face is 76 pixels wide and starts at 25, which puts its centre at
  // 63, close to the ring's.
  inner.width = inner.height = static_cast<int>(S * 0.6f);
  // The storage must exist before painting, as Blend writes straight into it; zeros make it
  // transparent.
  inner.rgba.assign(static_cast<size_t>(inner.width) * inner.height * 4, 0);
  PaintPortrait(inner, look);
  int off = static_cast<int>(S * 0.2f);
  for (int y = 0; y < inner.height; ++y)
    for (int x = 0; x < inner.width; ++x) {
      float dx = x + 0.5f - inner.width / 2.f, dy = y + 0.5f - inner.height / 2.f;
      // Distance inward from a circle that fills the face buffer. It crops the square portrait,
      // dropping its framed corners, and doubles as cover for a one pixel soft edge.
      float edge = inner.width * 0.5f - std::hypot(dx, dy);
      // Blend has no bounds check, so the far edges are tested here; off is not negative, so the
      // near ones need no test.
      if (edge <= 0 || off + x >= buf.width || off + y >= buf.height) continue;
      p.Blend(off + x, off + y, inner.At(x, y), std::min(1.f, edge));
    }
}

void RegisterBuiltinSprites() {
  // Plain shapes for widgets.
  Reg("White", 8, 8, [](PixelBuffer& b) { std::fill(b.rgba.begin(), b.rgba.end(), 255); });
  // The 24 pixel border is wider than the 1 pixel inset plus the corner radius of 18, so the
  // curved corners lie wholly within the border.
  Reg("Panel", 64, 64, [](PixelBuffer& b) {
    P p(b);
    PaintPanel(p, Color::White(), Hex(0xE4E9F2), Hex(0xB8C2D6), 18);
  }, 24);
  Reg("PanelDark", 64, 64, [](PixelBuffer& b) {
    P p(b);
    PaintPanel(p, Hex(0x34406A), Hex(0x252E4F), Hex(0x5A6AA0), 18);
  }, 24);
  Reg("Shadow", 64, 64, [](PixelBuffer& b) {
    P p(b);
    // The box spans 14 to 50 and the blur adds 12 on each side, so the fade ends at 2 and 62,
    // inside the sprite.
    p.Glow([](float x, float y) { return SdRoundBox(x, y, 32, 32, 18, 18, 12); }, Color{0, 0, 0, 0.45f}, 12);
  }, 28);
  struct Btn {
    const char* name;
    std::uint32_t c;
  };
  for (Btn b : {Btn{"Button", 0xF4F6FA}, Btn{"ButtonGreen", 0x4CC95B}, Btn{"ButtonBlue", 0x3D8BF2},
                Btn{"ButtonRed", 0xEE5A52}, Btn{"ButtonYellow", 0xF7C331}, Btn{"ButtonGrey", 0x9AA3B5}}) {
    Color c = Hex(b.c);
    // The colour is captured by value because the generator is handed to the library while c ends
    // with this pass of the loop.
    Reg(b.name, 64, 64, [c](PixelBuffer& buf) {
      P p(buf);
      p.Glow([](float x, float y) { return SdRoundBox(x, y, 32, 34, 28, 27, 16); }, Color{0, 0, 0, 0.3f}, 3);
      GlossyBox(p, 32, 32, 29, 29, 16, c, 0.1f);
    }, 24);
  }
  Reg("Circle", 64, 64, [](PixelBuffer& b) { P p(b); Circle(p, 32, 32, 31, Color::White()); });
  Reg("Checkmark", 48, 48, [](PixelBuffer& b) {
    P p(b);
    Seg(p, 10, 25, 20, 36, 4.5f, Color::White());
    Seg(p, 20, 36, 39, 12, 4.5f, Color::White());
  });
  Reg("ToggleBox", 48, 48, [](PixelBuffer& b) {
    P p(b);
    p.Fill([](float x, float y) { return SdRoundBox(x, y, 24, 24, 22, 22, 10); }, Hex(0x8C97B0));
    p.Fill([](float x, float y) { return SdRoundBox(x, y, 24, 24, 19, 19, 8); }, Hex(0xF4F6FA));
  });
  Reg("SliderTrack", 32, 32, [](PixelBuffer& b) {
    P p(b);
    p.Fill([](float x, float y) { return SdRoundBox(x, y, 16, 16, 15, 10, 10); }, Hex(0x1C2340));
    p.Fill([](float x, float y) { return SdRoundBox(x, y, 16, 17, 13, 8, 8); }, Hex(0x3A4670));
  }, 12);
  Reg("SliderFill", 32, 32, [](PixelBuffer& b) {
    P p(b);
    p.Fill([](float x, float y) { return SdRoundBox(x, y, 16, 16, 13, 8, 8); },
           [](float, float y) { return Mix(Color::White(), Hex(0xD0D8E8), y / 32); });
  }, 12);
  Reg("Knob", 48, 48, [](PixelBuffer& b) {
    P p(b);
    p.Glow([](float x, float y) { return SdCircle(x, y, 24, 26, 18); }, Color{0, 0, 0, 0.4f}, 4);
    Circle(p, 24, 24, 19, Hex(0xB8C2D6));
    p.Fill([](float x, float y) { return SdCircle(x, y, 24, 23, 16); },
           [](float, float y) { return Mix(Color::White(), Hex(0xE0E6F0), y / 48); });
  });
  Reg("InputBox", 64, 64, [](PixelBuffer& b) {
    P p(b);
    p.Fill([](float x, float y) { return SdRoundBox(x, y, 32, 32, 31, 31, 14); }, Hex(0x8C97B0));
    p.Fill([](float x, float y) { return SdRoundBox(x, y, 32, 33, 28, 28, 12); }, Hex(0xFFFFFF));
    // Intersecting the inner box with y < 10 tints a strip from 5 to 10 along the top, which makes
    // the field look sunken.
    p.Fill([](float x, float y) { return std::max(SdRoundBox(x, y, 32, 33, 28, 28, 12), y - 10); }, Hex(0xE6EAF2));
  }, 22);
  Reg("DropdownArrow", 32, 32, [](PixelBuffer& b) {
    P p(b);
    Poly(p, {6, 10, 26, 10, 16, 23}, Color::White());
  });
  Reg("Bubble", 64, 64, [](PixelBuffer& b) {
    P p(b);
    PaintPanel(p, Hex(0xFFFDF2), Hex(0xF6EFD8), Hex(0x6B5B3E), 20);
  }, 24);
  Reg("GoldIcon", 64, 64, [](PixelBuffer& b) { P p(b); PaintCoin(p, 2); });
  Reg("MoonstoneIcon", 64, 64, [](PixelBuffer& b) {
    P p(b);
    p.Glow([](float x, float y) { return SdCircle(x, y, 32, 32, 20); }, Hex(0x7FDBFF, 0.5f), 8);
    // max with a negated distance subtracts the second circle from the first and leaves a
    // crescent.
    p.Fill([](float x, float y) { return std::max(SdCircle(x, y, 32, 32, 24), -SdCircle(x, y, 42, 24, 20)); },
           [](float, float y) { return Mix(Hex(0xBFEFFF), Hex(0x3D8BF2), y / 64); });
  });
  Reg("Star", 64, 64, [](PixelBuffer& b) { P p(b); Star(p, 32, 34, 29, 12, 5, Color::White()); });
  Reg("Heart", 64, 64, [](PixelBuffer& b) {
    P p(b);
    p.Fill([](float x, float y) {
      float d = std::min(SdCircle(x, y, 22, 24, 14), SdCircle(x, y, 42, 24, 14));
      float pts[] = {9, 30, 55, 30, 32, 56};
      return std::min(d, SdPolygon(x, y, pts, 3));
    }, Hex(0xF0446A));
  });
  Reg("Lock", 64, 64, [](PixelBuffer& b) {
    P p(b);
    Ring(p, 32, 26, 12, 4, Hex(0xC2CCD6));
    // The body starts at y = 28 and covers the lower part of the ring, so just the shackle's arch
    // shows.
    p.Fill([](float x, float y) { return SdRoundBox(x, y, 32, 42, 18, 14, 5); }, Hex(0xF6C431));
    Circle(p, 32, 40, 4, Hex(0x5D4037));
  });
  Reg("sealedHero", 128, 128, [](PixelBuffer& b) {
    P p(b);
    p.Fill([](float x, float y) { return SdRoundBox(x, y, 64, 64, 62, 62, 20); }, Hex(0x3A4060));
    p.Fill([](float x, float y) { return SdRoundBox(x, y, 64, 64, 58, 58, 18); }, Hex(0x23283D));
    Circle(p, 64, 58, 24, Hex(0x141826));
    // The shoulders extend to y = 148, past the 128 pixel sprite; Fill visits just the buffer's
    // own pixels, so the excess is dropped.
    p.Fill([](float x, float y) { return SdRoundBox(x, y, 64, 118, 44, 30, 24); }, Hex(0x141826));
    Circle(p, 64, 56, 9, Hex(0x5A6AA0));
  });
  // Board, blocks.
  Reg("Cell", 64, 64, [](PixelBuffer& b) {
    P p(b);
    p.Fill([](float x, float y) { return SdRoundBox(x, y, 32, 32, 29, 29, 14); }, Color{0.05f, 0.07f, 0.15f, 0.55f});
  }, 24);
  Reg("PathTile", 32, 32, [](PixelBuffer& b) {
    P p(b);
    p.Fill([](float x, float y) { return SdRoundBox(x, y, 16, 16, 15, 15, 5); }, Hex(0xC9A66B));
    Circle(p, 10, 12, 2, Hex(0xA8864F));
    Circle(p, 22, 20, 2.5f, Hex(0xA8864F));
  });
  Reg("Base", 128, 128, [](PixelBuffer& b) {
    P p(b);
    p.Fill([](float x, float y) { return SdRoundBox(x, y, 64, 80, 44, 36, 6); }, Hex(0x8E9AAF));
    // Battlements centred at 28, 46, 64, 82 and 100, each 12 wide with gaps of 6, matching the
    // wall from 20 to 108 beneath them to within 2 pixels.
    for (int i = 0; i < 5; ++i)
      p.Fill([i](float x, float y) { return SdRoundBox(x, y, 28 + i * 18, 42, 6, 8, 2); }, Hex(0x8E9AAF));
    p.Fill([](float x, float y) { return SdRoundBox(x, y, 64, 100, 14, 16, 10); }, Hex(0x4A3426));
    Seg(p, 64, 40, 64, 8, 2, Hex(0x5D4037));
    Poly(p, {66, 8, 92, 14, 66, 22}, Hex(0x3D8BF2));
  });
  Reg("Block", 128, 128, [](PixelBuffer& b) { P p(b); PaintBlock(p, Color::White(), 0); });
  // Covers the powers of two from 2 to 131072. Up to k = 11 the pips cycle 1 to 4, so k = 5 has
  // one again; beyond that the colours repeat and the missing pips tell the blocks apart, as with
  // k = 12 and k = 1.
  for (int k = 1; k <= 17; ++k) {
    int n = 1 << k;
    Reg(SpriteLibrary::BlockSpriteName(n), 128, 128,
        [k](PixelBuffer& b) { P p(b); PaintBlock(p, BlockColor(k), k > 11 ? 0 : (k - 1) % 4 + 1); });
  }
  // Portraits by catalogue index.
  for (int i = 0; i < 48; ++i) {
    // Six portraits per group: slots 0 to 2 get rarity 2, slots 3 and 4 get 1, and slot 5 gets 0.
    // Index 23 is slot 5 of group 3, so it wears the crown.
    int slot = i % 6;
    PortraitLook look{i, i / 6, slot >= 5 ? 0 : slot >= 3 ? 1 : 2};
    SpriteLibrary::RegisterPortrait("Hero-" + std::to_string(i), look);
  }
  // Enemies and effects.
  const char* enemyNames[] = {"Enemy-common", "Enemy-special", "Enemy-boss"};
  // k is both the index of the name and the kind given to PaintEnemy, so the two orders must
  // agree.
  for (int k = 0; k < 3; ++k)
    Reg(enemyNames[k], k == 2 ? 128 : 96, k == 2 ? 128 : 96, [k](PixelBuffer& b) { P p(b); PaintEnemy(p, k); });
  Reg("Bullet", 32, 32, [](PixelBuffer& b) { P p(b); PaintOrb(p, Hex(0xFFE066)); });
  // The position of a name is the group number used by GroupColor and PaintGroupGlyph; reordering
  // the list would pair names with the wrong colour and glyph.
  static const char* groups[] = {"Expedition", "Kingdom", "Street", "Rebel", "Armada", "Wild", "Military", "Project"};
  for (int g = 0; g < 8; ++g) {
    Reg(std::string("Bullet-") + groups[g], 32, 32, [g](PixelBuffer& b) { P p(b); PaintOrb(p, GroupColor(g)); });
    Reg(groups[g], 96, 96, [g](PixelBuffer& b) { P p(b); PaintGroupIcon(p, g); });
  }
  Reg("Arrow", 48, 16, [](PixelBuffer& b) {
    P p(b);
    // The shaft goes first so that the head and the tail cover its ends. The arrow points towards
    // positive x.
    Seg(p, 4, 8, 36, 8, 2, Hex(0x8D6E63));
    Poly(p, {34, 2, 46, 8, 34, 14}, Hex(0xCFD8DC));
    Poly(p, {2, 3, 10, 8, 2, 13}, Hex(0xE5484D));
  });
  Reg("HitFX", 64, 64, [](PixelBuffer& b) {
    P p(b);
    p.Glow([](float x, float y) { return SdStar(x, y, 32, 32, 26, 10, 8); }, Hex(0xFFB347, 0.6f), 6);
    Star(p, 32, 32, 24, 9, 8, Hex(0xFFE9A8));
    Circle(p, 32, 32, 7, Color::White());
  });
  Reg("DeathFX", 64, 64, [](PixelBuffer& b) {
    P p(b);
    for (int i = 0; i < 6; ++i) {
      float a = i * kPi / 3;
      // Puffs sit 60 degrees apart at radius 14. With a radius of 11 each overlaps its neighbours,
      // and the translucent paint builds up where they meet.
      Circle(p, 32 + std::cos(a) * 14, 32 + std::sin(a) * 14, 11, Color{0.85f, 0.85f, 0.9f, 0.75f});
    }
    Circle(p, 32, 32, 13, Color{1, 1, 1, 0.85f});
  });
  Reg("Spark", 32, 32, [](PixelBuffer& b) {
    P p(b);
    p.Glow([](float x, float y) { return SdStar(x, y, 16, 16, 14, 3, 4); }, Color{1, 1, 0.8f, 0.9f}, 3);
  });
  for (int g = 0; g < 10; ++g)
    Reg("Coin-" + std::to_string(g), 64, 64, [g](PixelBuffer& b) { P p(b); PaintCoin(p, g); });
  static const char* leagues[] = {"Beginner", "Iron", "Bronze", "Silver", "Gold", "Platinum", "Diamond",
                                  "Challenger", "Heroes"};
  // The index serves as the tier in PaintLeague, so the names must stay in ascending order.
  for (int t = 0; t < 9; ++t) Reg(leagues[t], 96, 96, [t](PixelBuffer& b) { P p(b); PaintLeague(p, t); });
  Reg("focusedFlag", 64, 64, [](PixelBuffer& b) { P p(b); PaintFlag(p, true); });
  Reg("normalFlag", 64, 64, [](PixelBuffer& b) { P p(b); PaintFlag(p, false); });
}

}  // namespace qv
