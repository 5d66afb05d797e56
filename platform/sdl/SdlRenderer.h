#pragma once
// Draws a RenderFrame (platform/ui/DrawList.h) with an SDL_Renderer: sprite textures made once from the
// sprite library and kept, glyphs through FontSystem. Works with the accelerated renderer and with the
// software one (offscreen screenshots, benchmarks). Main thread only; owns its textures, not the
// SDL_Renderer.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/sdl/FontSystem.h"
#include "platform/ui/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace qv {

class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* r);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears to the frame's colour and draws every item (does not present).
  void Render(const RenderFrame& frame);
  // Collects the current world and renders it.
  void RenderWorld();
  // Reads the output back as RGBA rows, top first.
  bool ReadPixels(int& w, int& h, std::vector<std::uint8_t>& rgba);

  // Software rendering into a known surface (ARGB8888 or RGB888): sprites are then composited by our
  // own blending loop straight into it, which is several times faster than SDL's generic blitters.
  // The renderer must draw into `target` (a window surface or SDL_CreateSoftwareRenderer's surface).
  void SetSoftwareTarget(SDL_Surface* target);

  FontSystem& fonts() { return *fonts_; }
  SDL_Renderer* sdl() const { return r_; }
  size_t textureCount() const;

 private:
  SDL_Texture* Texture(int sprite);
  // Software renderer only: a copy of the sprite pre-scaled to w x h, so the blit needs no scaling
  // (scaled blending blits are several times slower there). nullptr when over this frame's budget.
  SDL_Texture* Scaled(int sprite, int w, int h);
  void DrawSprite(const DrawItem& d);
  SDL_Renderer* r_;
  std::unique_ptr<FontSystem> fonts_;
  struct Tex {
    SDL_Texture* tex = nullptr;
    int version = -1;
  };
  std::vector<Tex> textures_;
  bool software_ = false;
  std::vector<std::vector<std::uint32_t>> argb_;  // software: source pixels per sprite, ARGB8888
  bool DirectBlit(const DrawItem& d, int x, int y, int w, int h);
  bool DirectBlitTurned(const DrawItem& d);
  bool DirectSliced(const DrawItem& d, const float* sxs, const float* sys, const float* dxs,
                    const float* dys);
  // Composites premultiplied ARGB pixels into the software target at (x, y), clipped, tinted.
  void Blend(const std::uint32_t* pixels, int w, int h, int x, int y, Color color);
  const std::vector<std::uint32_t>* Premultiplied(int sprite, int w, int h);
  SDL_Surface* target_ = nullptr;
  struct ScaledTex {
    SDL_Texture* tex = nullptr;
    std::vector<std::uint32_t> pm;  // premultiplied ARGB for the direct path
    int version = -1;
    std::uint64_t lastFrame = 0;
  };
  std::unordered_map<std::uint64_t, ScaledTex> scaled_;
  struct Turned {
    std::vector<std::uint32_t> pm;
    int w = 0, h = 0, version = -1;
  };
  std::unordered_map<std::uint64_t, Turned> turned_;  // rotated/flipped copies, 4-degree steps
  // Nine-slice pictures composed at their drawn size: sprite, width, height and the four inner seams.
  using SlicedKey = std::array<int, 7>;
  std::map<SlicedKey, Turned> sliced_;
  std::uint64_t frame_ = 0;
  int scaledMadeThisFrame_ = 0;
  struct Clip {
    int x, y, w, h;
  };
  std::vector<Clip> clips_;
};

}  // namespace qv
