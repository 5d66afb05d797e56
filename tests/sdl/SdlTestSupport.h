/*
 * Gives tests a renderer whose output lands in memory, where it can be read back and compared.
 * Offscreen ties a surface, an SDL software renderer and the SdlRenderer together and sets the
 * global screen size to match; ChangedPixels then compares two frames read through Pixels.
 */
#pragma once
// An offscreen software renderer drawing into a memory surface, for pixel probes.
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/sdl/SdlRenderer.h"

namespace qv::test {

class Offscreen {
 public:
  Offscreen(int w = 720, int h = 1280) : w_(w), h_(h) {
    SDL_Init(SDL_INIT_VIDEO);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    renderer = std::make_unique<SdlRenderer>(sdl_);
    renderer->SetSoftwareTarget(surface_);
    Screen::SetSize(w, h);
  }
  ~Offscreen() {
    // Torn down in reverse order of creation: the SdlRenderer uses sdl_, and sdl_ draws into
    // surface_, so each goes before what it depends on.
    renderer.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
  }
  std::vector<std::uint8_t> Pixels() {
    std::vector<std::uint8_t> out;
    int w, h;
    renderer->ReadPixels(w, h, out);
    return out;
  }
  int width() const { return w_; }
  int height() const { return h_; }
  SDL_Renderer* sdl() const { return sdl_; }
  std::unique_ptr<SdlRenderer> renderer;

 private:
  int w_, h_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
};

// Pixels inside the window rect (y down) that differ between two frames by more than `tol` per channel.
inline int ChangedPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
                         int x0, int y0, int x1, int y1, int tol = 24) {
  int n = 0;
  // Derived from the buffer size at four bytes per pixel, so both frames must have the same size
  // and the given width.
  int height = static_cast<int>(a.size() / 4 / width);
  for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
      size_t i = (static_cast<size_t>(y) * width + x) * 4;
      // Compares the three colour channels and leaves out alpha. The break counts a pixel once,
      // however many channels differ.
      for (int c = 0; c < 3; ++c)
        if (std::abs(a[i + c] - b[i + c]) > tol) {
          ++n;
          break;
        }
    }
  return n;
}

}  // namespace qv::test
