/*
 * Draws a collected frame through SDL, with a faster route when SDL renders in software. Items are
 * painted in list order; sprites go through Texture, which makes or refreshes the picture, and
 * then DrawSprite picks a route. In software with a known target surface, premultiplied copies at
 * the drawn size are cached and mixed into the surface by Blend. When that route declines, SDL
 * draws the texture. The caches check the sprite's version, and frame_ and scaledMadeThisFrame_,
 * reset in Render, bound the work of filling them.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/BlendRow.h"
#include "platform/ui/RenderCollector.h"
#include "platform/ui/SpriteLibrary.h"

namespace qv {

namespace {
// Shared by Premultiplied, DirectSliced and Scaled. A screen that suddenly needs 100 new pictures
// makes 48, 48 and 4 over three frames; the rest are drawn by the slower route meanwhile, which
// avoids one long frame.
constexpr int kScaledBudgetPerFrame = 48;
constexpr size_t kScaledCacheLimit = 1024;
constexpr size_t kSlicedCacheLimit = 512;

// Multiplies each colour by its alpha and divides by 255 with rounding, using shifts: 200 at alpha
// 128 gives 25600 + 128 = 25728, plus 25728 >> 8 = 100, then >> 8, which is 100. Red and blue
// share one word, 16 bits apart, so they cannot run into each other. The input must have straight
// alpha; a second run would darken it.
void PremultiplyInPlace(std::vector<std::uint32_t>& px) {
  for (auto& p : px) {
    std::uint32_t a = p >> 24;
    std::uint32_t rb = ((p & 0x00FF00FFu) * a + 0x00800080u);
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t g = ((p & 0x0000FF00u) * a + 0x00008000u);
    g = ((g + ((g >> 8) & 0x0000FF00u)) >> 8) & 0x0000FF00u;
    p = (a << 24) | rb | g;
  }
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r) : r_(r), fonts_(std::make_unique<FontSystem>(r)) {
  SDL_RendererInfo info;
  // Decides whether pixels are kept in argb_ and the direct routes may be used.
  if (SDL_GetRendererInfo(r_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
  // The fonts were given the same SDL renderer and are released while it still exists. The
  // renderer itself belongs to the caller.
  fonts_.reset();
  for (auto& t : textures_)
    if (t.tex) SDL_DestroyTexture(t.tex);
  for (auto& [k, t] : scaled_)
    if (t.tex) SDL_DestroyTexture(t.tex);
}

size_t SdlRenderer::textureCount() const {
  size_t n = 0;
  for (auto& t : textures_) n += t.tex ? 1 : 0;
  // The scaled copies are not part of this count.
  return n + fonts_->cachedGlyphs();
}

// Returns the sprite's texture, making it on first use and again when its version changes. Callers
// that need argb_ rely on this having run for the id first.
SDL_Texture* SdlRenderer::Texture(int id) {
  const SpriteInfo* info = SpriteLibrary::Info(id);
  if (!info) return nullptr;
  if (id >= static_cast<int>(textures_.size())) textures_.resize(id + 1);
  // Taken after the resize, which may move the entries.
  Tex& t = textures_[id];
  if (t.tex && t.version == info->version) return t.tex;
  if (t.tex) SDL_DestroyTexture(t.tex);
  PixelBuffer px = SpriteLibrary::Generate(id);
  // ARGB8888 is what window surfaces use; the software blitter has its fast blending path for it.
  std::vector<std::uint32_t> argb(static_cast<size_t>(px.width) * px.height);
  SDL_ConvertPixels(px.width, px.height, SDL_PIXELFORMAT_RGBA32, px.rgba.data(), px.width * 4,
                    SDL_PIXELFORMAT_ARGB8888, argb.data(), px.width * 4);
  t.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, px.width, px.height);
  t.version = info->version;
  if (!t.tex) return nullptr;
  SDL_UpdateTexture(t.tex, nullptr, argb.data(), px.width * 4);
  // The direct routes read the pixels from memory, so a software renderer keeps them. The move
  // comes after the upload, which still needed them.
  if (software_) {
    if (id >= static_cast<int>(argb_.size())) argb_.resize(id + 1);
    argb_[id] = std::move(argb);
  }
  SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
  return t.tex;
}

void SdlRenderer::SetSoftwareTarget(SDL_Surface* t) {
  target_ = nullptr;
  if (!t || !software_) return;
  // Both formats put red, green and blue in the same bits of a 32-bit pixel, as Blend expects.
  // With another format, or a hardware renderer, target_ stays null and SDL does the drawing.
  if (t->format->format == SDL_PIXELFORMAT_ARGB8888 || t->format->format == SDL_PIXELFORMAT_RGB888)
    target_ = t;
  // Glyphs then pass through the same Blend as sprites, and so obey the same clips.
  if (target_)
    fonts_->SetDirectBlend(
        [this](const std::uint32_t* px, int w, int h, int x, int y, Color c) { Blend(px, w, h, x, y, c); });
  else
    fonts_->SetDirectBlend(nullptr);
}

// Gives the sprite at exactly w x h with premultiplied alpha, from the cache or newly made. Null
// means the caller must draw another way: no pixels kept, too large, budget used up or scaling
// failed. The pointer leads into scaled_ and is meant for use at once, not for keeping.
const std::vector<std::uint32_t>* SdlRenderer::Premultiplied(int id, int w, int h) {
  const SpriteInfo* info = SpriteLibrary::Info(id);
  if (!info || id >= static_cast<int>(argb_.size()) || argb_[id].empty() || w > 2048 || h > 2048)
    return nullptr;
  // Id, width and height have separate bits: sprite 3 at 100x50 is 0x0000000300640032. The 2048
  // limit keeps the sizes within their 16 bits.
  std::uint64_t key = (static_cast<std::uint64_t>(id) << 32) | (static_cast<std::uint64_t>(w) << 16) |
                      static_cast<std::uint64_t>(h);
  auto it = scaled_.find(key);
  // Scaled stores its textures in the same map, so an entry may exist without premultiplied
  // pixels.
  if (it != scaled_.end() && it->second.version == info->version && !it->second.pm.empty()) {
    it->second.lastFrame = frame_;
    return &it->second.pm;
  }
  if (scaledMadeThisFrame_ >= kScaledBudgetPerFrame) return nullptr;
  ++scaledMadeThisFrame_;
  std::vector<std::uint32_t> out;
  if (w == info->width && h == info->height) {
    out = argb_[id];
  } else {
    out.assign(static_cast<size_t>(w) * h, 0);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(argb_[id].data(), info->width, info->height, 32,
                                                          info->width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dst =
        SDL_CreateRGBSurfaceWithFormatFrom(out.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    // The two surfaces only wrap memory owned by the vectors; freeing them leaves the pixels in
    // place.
    bool ok = src && dst && SDL_SoftStretchLinear(src, nullptr, dst, nullptr) == 0;
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    if (!ok) return nullptr;
  }
  PremultiplyInPlace(out);
  auto& slot = scaled_[key];
  slot.pm = std::move(out);
  slot.version = info->version;
  slot.lastFrame = frame_;
  return &slot.pm;
}

// dst = src * k + dst * (1 - srcAlpha * k), premultiplied, with an optional colour multiply.
bool SdlRenderer::DirectBlit(const DrawItem& d, int x, int y, int w, int h) {
  const std::vector<std::uint32_t>* pm = Premultiplied(d.sprite, w, h);
  // DrawSprite then goes on to the texture routes.
  if (!pm) return false;
  Blend(pm->data(), w, h, x, y, d.color);
  return true;
}

void SdlRenderer::Blend(const std::uint32_t* pixels, int w, int h, int x, int y, Color color) {
  // SDL queues its drawing commands. They must reach the surface before it is written directly, or
  // items drawn earlier would land on top of this one.
  SDL_RenderFlush(r_);
  int cx0 = 0, cy0 = 0, cx1 = target_->w, cy1 = target_->h;
  // Only the newest clip is applied, the same one Render gave to SDL, so both routes cut at the
  // same edges.
  if (!clips_.empty()) {
    const Clip& c = clips_.back();
    cx0 = std::max(cx0, c.x), cy0 = std::max(cy0, c.y);
    cx1 = std::min(cx1, c.x + c.w), cy1 = std::min(cy1, c.y + c.h);
  }
  // A picture 10 wide at x = -4 starts at x0 = 0 with its fifth pixel (x0 - x = 4) and draws 6 per
  // row.
  int x0 = std::max(x, cx0), y0 = std::max(y, cy0), x1 = std::min(x + w, cx1), y1 = std::min(y + h, cy1);
  if (x0 >= x1 || y0 >= y1) return;
  const BlendTint tint = BlendTint::From(color);
  if (SDL_MUSTLOCK(target_)) SDL_LockSurface(target_);
  auto* base = static_cast<std::uint8_t*>(target_->pixels);
  for (int yy = y0; yy < y1; ++yy) {
    // The pitch is in bytes and may be larger than the width * 4, so rows are found through it
    // before the cast to pixels.
    auto* dst = reinterpret_cast<std::uint32_t*>(base + static_cast<size_t>(yy) * target_->pitch) + x0;
    BlendRow(dst, pixels + static_cast<size_t>(yy - y) * w + (x0 - x), x1 - x0, tint);
  }
  if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
}

// The nine parts composed once per sprite, size and seams into one premultiplied picture, then blended by
// the compositing loop like any sprite: SDL's scaled copies of nine small parts cost more than the blend.
bool SdlRenderer::DirectSliced(const DrawItem& d, const float* sxs, const float* sys, const float* dxs,
                               const float* dys) {
  const SpriteInfo* info = SpriteLibrary::Info(d.sprite);
  if (!info || d.sprite >= static_cast<int>(argb_.size()) || argb_[d.sprite].empty()) return false;
  // DrawSprite has rounded the edges already, so these casts lose nothing.
  const int x = static_cast<int>(dxs[0]), y = static_cast<int>(dys[0]);
  const int w = static_cast<int>(dxs[3]) - x, h = static_cast<int>(dys[3]) - y;
  if (w <= 0 || h <= 0 || w > 2048 || h > 2048) return false;
  // The seams are stored relative to the corner: a panel that only moves keeps its key, while a
  // new size or seam makes a new picture.
  const SlicedKey key{d.sprite,
                      w,
                      h,
                      static_cast<int>(dxs[1]) - x,
                      static_cast<int>(dxs[2]) - x,
                      static_cast<int>(dys[1]) - y,
                      static_cast<int>(dys[2]) - y};
  auto it = sliced_.find(key);
  if (it == sliced_.end() || it->second.version != info->version) {
    if (scaledMadeThisFrame_ >= kScaledBudgetPerFrame) return false;
    ++scaledMadeThisFrame_;
    // The cache is emptied as a whole when full; panels still on screen are composed again within
    // the budget.
    if (sliced_.size() >= kSlicedCacheLimit) sliced_.clear();
    Turned t;
    t.w = w;
    t.h = h;
    t.version = info->version;
    t.pm.assign(static_cast<size_t>(w) * h, 0);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(argb_[d.sprite].data(), info->width, info->height,
                                                          32, info->width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dst =
        SDL_CreateRGBSurfaceWithFormatFrom(t.pm.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    bool ok = src && dst;
    for (int j = 0; ok && j < 3; ++j)
      for (int i = 0; ok && i < 3; ++i) {
        SDL_Rect sr{static_cast<int>(sxs[i]), static_cast<int>(sys[j]), static_cast<int>(sxs[i + 1] - sxs[i]),
                    static_cast<int>(sys[j + 1] - sys[j])};
        SDL_Rect dr{static_cast<int>(dxs[i]) - x, static_cast<int>(dys[j]) - y,
                    static_cast<int>(dxs[i + 1] - dxs[i]), static_cast<int>(dys[j + 1] - dys[j])};
        // A sprite without a border on some side has empty parts there, and so has a small rect
        // whose middle has shrunk away.
        if (sr.w <= 0 || sr.h <= 0 || dr.w <= 0 || dr.h <= 0) continue;
        ok = SDL_SoftStretchLinear(src, &sr, dst, &dr) == 0;
      }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    if (!ok) return false;
    // Done once, after all parts are in place, because the stretch worked on straight alpha.
    PremultiplyInPlace(t.pm);
    it = sliced_.insert_or_assign(key, std::move(t)).first;
  }
  Blend(it->second.pm.data(), w, h, x, y, d.color);
  return true;
}

// Draws a turned or flipped sprite from a cache of pictures at steps of 4 degrees, so a spinning
// sprite needs at most 90 pictures per size and flip. Sizes above 512 are left to SDL.
bool SdlRenderer::DirectBlitTurned(const DrawItem& d) {
  int w = static_cast<int>(std::lround(d.w)), h = static_cast<int>(std::lround(d.h));
  if (w <= 0 || h <= 0 || w > 512 || h > 512) return false;
  const SpriteInfo* info = SpriteLibrary::Info(d.sprite);
  float a = std::fmod(d.angle, 360.f);
  if (a < 0) a += 360;
  // 10 degrees becomes step 3, drawn at 12. 359 rounds to step 90, which the remainder brings back
  // to 0.
  int step = static_cast<int>(std::lround(a / 4)) % 90;
  // The fields do not overlap: flips in bits 0 and 1, the step (up to 89) from bit 2, the height
  // from 16, the width from 28 and the id from 40.
  std::uint64_t key = (static_cast<std::uint64_t>(d.sprite) << 40) | (static_cast<std::uint64_t>(w) << 28) |
                      (static_cast<std::uint64_t>(h) << 16) | (static_cast<std::uint64_t>(step) << 2) |
                      (d.flipX ? 1u : 0u) | (d.flipY ? 2u : 0u);
  auto it = turned_.find(key);
  if (it == turned_.end() || it->second.version != info->version) {
    // The unturned picture comes first, since it may be refused by the budget; nothing has been
    // changed in turned_ by then.
    const std::vector<std::uint32_t>* src = Premultiplied(d.sprite, w, h);
    if (!src) return false;
    if (turned_.size() > 2048) turned_.clear();
    Turned t;
    t.version = info->version;
    float rad = step * 4 * kDeg2Rad, c = std::cos(rad), s = std::sin(rad);
    // The box that holds the turned rect: 100x50 at 44 degrees needs 107x106 pixels.
    t.w = static_cast<int>(std::ceil(std::fabs(w * c) + std::fabs(h * s)));
    t.h = static_cast<int>(std::ceil(std::fabs(w * s) + std::fabs(h * c)));
    t.pm.assign(static_cast<size_t>(t.w) * t.h, 0);
    const float cx = t.w * 0.5f, cy = t.h * 0.5f;
    for (int y = 0; y < t.h; ++y)
      for (int x = 0; x < t.w; ++x) {
        // Inverse map (screen rotation is clockwise with y down), bilinear on premultiplied pixels.
        float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        // The halves convert between pixel centres and indices, so at step 0 without flips u is
        // exactly x and the picture is copied unblurred.
        float u = dx * c + dy * s + w * 0.5f - 0.5f, v = -dx * s + dy * c + h * 0.5f - 0.5f;
        if (d.flipX) u = w - 1 - u;
        if (d.flipY) v = h - 1 - v;
        int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
        float fu = u - u0, fv = v - v0;
        float acc[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
          int uu = u0 + (k & 1), vv = v0 + (k >> 1);
          // Neighbours outside the sprite add nothing, which counts as transparent in
          // premultiplied pixels, so turned edges come out smooth.
          if (uu < 0 || vv < 0 || uu >= w || vv >= h) continue;
          float wgt = ((k & 1) ? fu : 1 - fu) * ((k >> 1) ? fv : 1 - fv);
          std::uint32_t p = (*src)[static_cast<size_t>(vv) * w + uu];
          for (int ch = 0; ch < 4; ++ch) acc[ch] += wgt * ((p >> (8 * ch)) & 255);
        }
        std::uint32_t out = 0;
        // Adding 0.5 rounds to the nearest value; the cap keeps a sum slightly above 255 from
        // spilling into the next channel.
        for (int ch = 0; ch < 4; ++ch)
          out |= static_cast<std::uint32_t>(std::min(255.f, acc[ch] + 0.5f)) << (8 * ch);
        t.pm[static_cast<size_t>(y) * t.w + x] = out;
      }
    it = turned_.insert_or_assign(key, std::move(t)).first;
  }
  const Turned& t = it->second;
  // The turned box is larger than the item's rect, so it is placed by the common centre, the point
  // the sprite turns about.
  int x = static_cast<int>(std::lround(d.x + d.w * 0.5f - t.w * 0.5f));
  int y = static_cast<int>(std::lround(d.y + d.h * 0.5f - t.h * 0.5f));
  Blend(t.pm.data(), t.w, t.h, x, y, d.color);
  return true;
}

// Makes a texture already stretched to the drawn size, for a software renderer where DirectBlit
// could not draw, so SDL only has to copy it. Null sends DrawSprite on to let SDL scale the
// original.
SDL_Texture* SdlRenderer::Scaled(int id, int w, int h) {
  const SpriteInfo* info = SpriteLibrary::Info(id);
  if (!info || id >= static_cast<int>(argb_.size()) || argb_[id].empty() || w > 1024 || h > 1024)
    return nullptr;
  std::uint64_t key = (static_cast<std::uint64_t>(id) << 32) | (static_cast<std::uint64_t>(w) << 16) |
                      static_cast<std::uint64_t>(h);
  auto it = scaled_.find(key);
  if (it != scaled_.end() && it->second.version == info->version) {
    it->second.lastFrame = frame_;
    return it->second.tex;
  }
  if (scaledMadeThisFrame_ >= kScaledBudgetPerFrame) return nullptr;
  ++scaledMadeThisFrame_;
  if (scaled_.size() >= kScaledCacheLimit) {
    // Drop what was not drawn recently.
    for (auto i = scaled_.begin(); i != scaled_.end();) {
      // Entries used in this frame or the two before it survive, even if the cache then stays
      // above its limit.
      if (frame_ - i->second.lastFrame > 2) {
        SDL_DestroyTexture(i->second.tex);
        i = scaled_.erase(i);
      } else {
        ++i;
      }
    }
  }
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(argb_[id].data(), info->width, info->height, 32,
                                                        info->width * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* tex = nullptr;
  if (src && dst && SDL_SoftStretchLinear(src, nullptr, dst, nullptr) == 0) {
    // The texture has its own copy of the pixels, so dst can be freed below.
    tex = SDL_CreateTextureFromSurface(r_, dst);
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  }
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
  if (!tex) return nullptr;
  if (it != scaled_.end() && it->second.tex) SDL_DestroyTexture(it->second.tex);
  auto& slot = scaled_[key];
  slot.tex = tex;
  slot.version = info->version;
  slot.lastFrame = frame_;
  return tex;
}

// Chooses the cheapest route that can draw the item. Unturned sliced sprites go to DirectSliced or
// nine SDL copies. Plain whole sprites in software try DirectBlit, then Scaled, then SDL's own
// scaling; turned or flipped ones try DirectBlitTurned, then SDL. Each direct route returns false
// before touching the target, so the next one starts from a clean state.
void SdlRenderer::DrawSprite(const DrawItem& d) {
  SDL_Texture* tex = Texture(d.sprite);
  if (!tex) return;
  const SpriteInfo* info = SpriteLibrary::Info(d.sprite);
  auto c8 = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  // The tint stays on the shared texture after a draw, so it is set anew for each item; 0.5
  // becomes 128.
  SDL_SetTextureColorMod(tex, c8(d.color.r), c8(d.color.g), c8(d.color.b));
  SDL_SetTextureAlphaMod(tex, c8(d.color.a));
  const float tw = static_cast<float>(info->width), th = static_cast<float>(info->height);
  if (d.sliced && d.angle == 0) {
    // Nine parts: corners keep their size (scaled by sliceScale, shrunk when the rect is small).
    float sl = static_cast<float>(info->borderLeft), sr = static_cast<float>(info->borderRight);
    float st = static_cast<float>(info->borderTop), sb = static_cast<float>(info->borderBottom);
    float k = d.sliceScale * 0.5f;
    float dl = sl * k, dr = sr * k, dt = st * k, db = sb * k;
    // Corners wider than the rect shrink together: two of 20 in a width of 30 get the factor 0.75,
    // so 15 each and no middle. The inner max avoids dividing by zero when there are no borders.
    float fx = std::min(1.f, d.w / std::max(1.f, dl + dr)), fy = std::min(1.f, d.h / std::max(1.f, dt + db));
    dl *= fx, dr *= fx, dt *= fy, db *= fy;
    float sxs[4] = {0, sl, tw - sr, tw}, sys[4] = {0, st, th - sb, th};
    float dxs[4] = {d.x, d.x + dl, d.x + d.w - dr, d.x + d.w},
          dys[4] = {d.y, d.y + dt, d.y + d.h - db, d.y + d.h};
    // Whole pixels for the seams: parts placed at fractions are rounded one by one, so neighbours would
    // overlap (a darker line where the edge is drawn twice) or leave a gap.
    for (float& v : dxs) v = std::round(v);
    for (float& v : dys) v = std::round(v);
    if (software_ && target_ && DirectSliced(d, sxs, sys, dxs, dys)) return;
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        SDL_Rect src{static_cast<int>(sxs[i]), static_cast<int>(sys[j]),
                     static_cast<int>(sxs[i + 1] - sxs[i]), static_cast<int>(sys[j + 1] - sys[j])};
        SDL_FRect dst{dxs[i], dys[j], dxs[i + 1] - dxs[i], dys[j + 1] - dys[j]};
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
        SDL_RenderCopyF(r_, tex, &src, &dst);
      }
    return;
  }
  // At least one source pixel each way, so a very thin part of a sprite still shows something.
  SDL_Rect src{static_cast<int>(std::lround(d.u0 * tw)), static_cast<int>(std::lround(d.v0 * th)),
               std::max(1, static_cast<int>(std::lround((d.u1 - d.u0) * tw))),
               std::max(1, static_cast<int>(std::lround((d.v1 - d.v0) * th)))};
  SDL_FRect dst{d.x, d.y, d.w, d.h};
  bool full = d.u0 == 0 && d.v0 == 0 && d.u1 == 1 && d.v1 == 1;
  if (d.angle == 0 && !d.flipX && !d.flipY) {
    if (software_ && full) {
      int x = static_cast<int>(std::lround(d.x)), y = static_cast<int>(std::lround(d.y));
      // The edges are rounded, not the width: x = 10.4 with width 20.4 covers 10 to 31, and a
      // neighbour starting at 30.8 also begins at 31, without a gap.
      int w = static_cast<int>(std::lround(d.x + d.w)) - x, h = static_cast<int>(std::lround(d.y + d.h)) - y;
      if (target_ && w > 0 && h > 0 && DirectBlit(d, x, y, w, h)) return;
      if (w > 0 && h > 0 && (w != info->width || h != info->height)) {
        if (SDL_Texture* st = Scaled(d.sprite, w, h)) {
          SDL_SetTextureColorMod(st, c8(d.color.r), c8(d.color.g), c8(d.color.b));
          SDL_SetTextureAlphaMod(st, c8(d.color.a));
          SDL_Rect r{x, y, w, h};
          SDL_RenderCopy(r_, st, nullptr, &r);
          return;
        }
      }
    }
    SDL_RenderCopyF(r_, tex, full ? nullptr : &src, &dst);
  } else {
    // A flip without rotation comes here too, as step 0.
    if (software_ && target_ && full && DirectBlitTurned(d)) return;
    int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(r_, tex, full ? nullptr : &src, &dst, d.angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  }
}

void SdlRenderer::Render(const RenderFrame& f) {
  auto c8 = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  SDL_RenderSetClipRect(r_, nullptr);
  SDL_SetRenderDrawColor(r_, c8(f.clearColor.r), c8(f.clearColor.g), c8(f.clearColor.b), 255);
  SDL_RenderClear(r_);
  clips_.clear();
  // Ages the scaled copies: their lastFrame is compared with this counter.
  ++frame_;
  scaledMadeThisFrame_ = 0;
  for (const DrawItem& d : f.items) {
    switch (d.kind) {
      case DrawItem::Kind::Sprite:
        DrawSprite(d);
        break;
      case DrawItem::Kind::Text:
        fonts_->Draw(d);
        break;
      case DrawItem::Kind::PushClip: {
        Clip c{static_cast<int>(std::floor(d.x)), static_cast<int>(std::floor(d.y)),
               static_cast<int>(std::ceil(d.w)), static_cast<int>(std::ceil(d.h))};
        clips_.push_back(c);
        // SDL gets no negative size; an empty clip hides what follows until it is popped.
        SDL_Rect r{c.x, c.y, std::max(0, c.w), std::max(0, c.h)};
        SDL_RenderSetClipRect(r_, &r);
        break;
      }
      case DrawItem::Kind::PopClip:
        // A pop without a push is harmless here. Otherwise the enclosing clip is handed back to
        // SDL, matching the one Blend now finds on top.
        if (!clips_.empty()) clips_.pop_back();
        if (clips_.empty()) {
          SDL_RenderSetClipRect(r_, nullptr);
        } else {
          SDL_Rect r{clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
          SDL_RenderSetClipRect(r_, &r);
        }
        break;
    }
  }
  SDL_RenderSetClipRect(r_, nullptr);
}

void SdlRenderer::RenderWorld() {
  Render(CollectFrame());
}

bool SdlRenderer::ReadPixels(int& w, int& h, std::vector<std::uint8_t>& rgba) {
  if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  // RGBA32 names the byte order in memory, red first on every machine, which is the layout
  // WritePng takes.
  return SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
}

}  // namespace qv
