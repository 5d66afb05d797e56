#include "platform/sdl/SdlApp.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/sdl/LeakCheckSupport.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/services/Log.h"
#include "platform/ui/ScreenCapture.h"

namespace qv {

bool ParseAppOptions(int argc, char** argv, AppOptions& o, std::string& error) {
  auto number = [&](int& i, int& out, const char* name) {
    if (i + 1 >= argc) {
      error = std::string(name) + " needs a number";
      return false;
    }
    char* end = nullptr;
    long v = std::strtol(argv[++i], &end, 10);
    if (!end || *end || v < 0 || v > 100000) {
      error = std::string(name) + ": not a usable number: " + argv[i];
      return false;
    }
    out = static_cast<int>(v);
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--version") {
      o.version = true;
    } else if (a == "--scene" || a == "--screenshot") {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      (a == "--scene" ? o.scene : o.screenshot) = argv[++i];
    } else if (a == "--frames") {
      if (!number(i, o.frames, "--frames")) return false;
    } else if (a == "--width") {
      if (!number(i, o.width, "--width")) return false;
    } else if (a == "--height") {
      if (!number(i, o.height, "--height")) return false;
    } else {
      error = "unknown option: " + a;
      return false;
    }
  }
  return true;
}

std::string DefaultSceneName() {
  for (const char* s : {"Login", "Start"})
    if (SceneManager::Has(s)) return s;
  return "Showcase";
}

namespace {

void SyncSizes(SDL_Window* win, SDL_Renderer* ren, SdlInput& input) {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(win, &ww, &wh);
  if (SDL_GetRendererOutputSize(ren, &ow, &oh) != 0 || ow <= 0) ow = ww, oh = wh;
  input.SetSizes(ww, wh, ow, oh);
  Screen::SetSize(ow, oh);
}

bool SaveShot(SdlRenderer& r, const std::string& path) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  if (!r.ReadPixels(w, h, px)) {
    Log::Error("screenshot: cannot read the frame back: ", SDL_GetError());
    return false;
  }
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return WritePng(path, w, h, px);
}

}  // namespace

int RunApp(const AppOptions& o) {
  const bool shot = !o.screenshot.empty();
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  bool offscreen = driver && std::string(driver) == "offscreen";
  if (shot || offscreen) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("window: SDL_Init failed: ", SDL_GetError());
    return 1;
  }
  int w = o.width > 0 ? o.width : (shot ? 720 : 540);
  int h = o.height > 0 ? o.height : (shot ? 1280 : 960);
  // Screenshots draw into a memory surface: no window, so no display and no GL stack is loaded.
  SDL_Window* win = nullptr;
  SDL_Surface* canvas = nullptr;
  SDL_Renderer* ren = nullptr;
  if (shot) {
    canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas) ren = SDL_CreateSoftwareRenderer(canvas);
  } else {
    win = SDL_CreateWindow("Quorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                           SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) {
      Log::Error("window: cannot create the window: ", SDL_GetError());
      SDL_Quit();
      return 1;
    }
    ren = SDL_CreateRenderer(win, -1, offscreen ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    if (!ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!ren) {
    Log::Error("window: no renderer: ", SDL_GetError());
    if (win) SDL_DestroyWindow(win);
    if (canvas) SDL_FreeSurface(canvas);
    SDL_Quit();
    return 1;
  }
  int code = 0;
  {
    auto renderer = std::make_unique<SdlRenderer>(ren);
    auto audio = std::make_unique<SdlAudio>();
    Audio::Set(audio.get());
    SdlInput input;
    if (win) {
      SyncSizes(win, ren, input);
      renderer->SetSoftwareTarget(SDL_GetWindowSurface(win));
    } else {
      input.SetSizes(w, h, w, h);
      Screen::SetSize(w, h);
      renderer->SetSoftwareTarget(canvas);
    }
    SDL_StartTextInput();

    std::string scene = o.scene.empty() ? DefaultSceneName() : o.scene;
    if (!SceneManager::Has(scene)) {
      Log::Error("no scene named \"", scene, "\"; showing \"", DefaultSceneName(), "\"");
      scene = DefaultSceneName();
    }
    SceneManager::LoadScene(scene);

    const int frames = o.frames >= 0 ? o.frames : (shot ? 3 : -1);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const auto minFrame = std::chrono::microseconds(16667);
    bool running = true;
    for (int n = 0; running && (frames < 0 || n < frames); ++n) {
      auto frameStart = Clock::now();
      SDL_Event e;
      while (SDL_PollEvent(&e))
        if (!input.Handle(e)) running = false;
      if (input.resized() && win) {
        SyncSizes(win, ren, input);
        renderer->SetSoftwareTarget(SDL_GetWindowSurface(win));
        input.ClearResized();
      }
      input.EndOfEvents();
      double dt;
      if (shot) {
        dt = 1.0 / 60;
      } else {
        auto now = Clock::now();
        dt = std::chrono::duration<double>(now - last).count();
        last = now;
      }
      World::Tick(dt);
      renderer->RenderWorld();
      for (auto& path : ScreenCapture::TakeRequests()) SaveShot(*renderer, path);
      if (shot && n == frames - 1 && !SaveShot(*renderer, o.screenshot)) code = 1;
      SDL_RenderPresent(ren);
      if (!shot) {
        auto spent = Clock::now() - frameStart;
        if (spent < minFrame) std::this_thread::sleep_for(minFrame - spent);
      }
    }
    if (shot && frames == 0 && !SaveShot(*renderer, o.screenshot)) code = 1;
    KeepLibrariesLoadedForLeakCheck();  // sanitizer builds: the drivers SDL unloads stay scanned
    World::Reset();
    Audio::Set(nullptr);
  }
  SDL_DestroyRenderer(ren);
  if (win) SDL_DestroyWindow(win);
  if (canvas) SDL_FreeSurface(canvas);
  SDL_Quit();
  return code;
}

}  // namespace qv
