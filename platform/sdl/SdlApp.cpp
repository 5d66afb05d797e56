/*
 * Turns the command line into AppOptions and runs the program from SDL start to shutdown. RunApp
 * picks a window or, for a screenshot, a memory surface, then repeats one frame: the play driver
 * acts, SDL events become Input, the world ticks, the renderer draws, requested shots are saved
 * and the picture is presented. Screenshots and play scripts share a fixed time step, so their
 * runs do not depend on the speed of the machine. Input and Screen must agree on the output size,
 * which SyncSizes sees to for a window.
 */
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
#include "platform/sdl/PlayDriver.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"
#include "platform/services/SystemServices.h"
#include "platform/ui/ScreenCapture.h"

namespace qv {

bool ParseAppOptions(int argc, char** argv, AppOptions& o, std::string& error) {
  // A value may not look like an option: "--battle --frames 3" lacks the battle, it is not named
  // "--frames".
  auto value = [&](int& i, const std::string& name, std::string& out) {
    // A single dash still counts as a value: "--frames -5" gets as far as number(), which turns it
    // down for being negative. The index moves on only when a value was taken.
    if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0) {
      error = "missing value for " + name;
      return false;
    }
    out = argv[++i];
    return true;
  };
  auto number = [&](int& i, int& out, const std::string& name) {
    std::string v;
    if (!value(i, name, v)) return false;
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    // The whole text must be digits strtol accepts: "12x" leaves *end at 'x' and fails. A number
    // too long for a long is clamped by strtol to its maximum, which the upper limit then rejects.
    if (v.empty() || !end || *end || n < 0 || n > 100000) {
      error = name + ": not a usable number: " + v;
      return false;
    }
    out = static_cast<int>(n);
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    bool ok = true;
    if (a == "--version") o.version = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--scene") ok = value(i, a, o.scene);
    else if (a == "--screenshot") ok = value(i, a, o.screenshot);
    else if (a == "--battle") ok = value(i, a, o.battle);
    else if (a == "--play") ok = value(i, a, o.play);
    else if (a == "--screenshot-dir") ok = value(i, a, o.screenshotDir);
    else if (a == "--frames") ok = number(i, o.frames, a);
    else if (a == "--width") ok = number(i, o.width, a);
    else if (a == "--height") ok = number(i, o.height, a);
    else {
      error = "unknown option: " + a;
      return false;
    }
    if (!ok) return false;
  }
  // Checked after the loop, so the order of the two options on the line does not matter.
  if (!o.screenshotDir.empty() && o.play.empty()) {
    error = "--screenshot-dir goes with --play";
    return false;
  }
  if (!o.play.empty() && !o.screenshot.empty()) {
    error = "--play and --screenshot do not go together (a script takes its shots with \"shot NAME\")";
    return false;
  }
  return true;
}

// Tries the names in order, so the answer depends on the scenes registered at the time of the
// call. The last name is returned without a check.
std::string DefaultSceneName() {
  for (const char* s : {"Login", "Start"})
    if (SceneManager::Has(s)) return s;
  return "Showcase";
}

namespace {

// Input needs both sizes to convert positions, Screen only the output size. On a HiDPI display a
// 720x1280 window may have a 1440x2560 output; when the renderer cannot tell, the window size
// stands in for it.
void SyncSizes(SDL_Window* win, SDL_Renderer* ren, SdlInput& input) {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(win, &ww, &wh);
  if (SDL_GetRendererOutputSize(ren, &ow, &oh) != 0 || ow <= 0) ow = ww, oh = wh;
  input.SetSizes(ww, wh, ow, oh);
  Screen::SetSize(ow, oh);
}

// Must run before SDL_RenderPresent, after which the contents of the back buffer are no longer
// defined.
bool SaveShot(SdlRenderer& r, const std::string& path) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  if (!r.ReadPixels(w, h, px)) {
    Log::Error("screenshot: cannot read the frame back: ", SDL_GetError());
    return false;
  }
  // Index 3 is the first alpha byte. Making the picture opaque keeps leftover alpha from blending
  // out of the PNG.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return WritePng(path, w, h, px);
}

}  // namespace

int RunApp(const AppOptions& o, PlayDriver* driver) {
  const bool shot = !o.screenshot.empty();
  const bool fixedFrames = shot || driver;
  // SDL's translation between touch and mouse is off in both directions, else one finger would
  // arrive as a touch and as a click.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  const char* videoDriver = SDL_getenv("SDL_VIDEODRIVER");
  bool offscreen = videoDriver && std::string(videoDriver) == "offscreen";
  // The hint only affects renderers created after it, so it comes before SDL_CreateRenderer.
  if (shot || offscreen) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("window: SDL_Init failed: ", SDL_GetError());
    return 1;
  }
  int w = o.width > 0 ? o.width : (fixedFrames ? 720 : 540);
  int h = o.height > 0 ? o.height : (fixedFrames ? 1280 : 960);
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
    // The inner scope destroys the renderer wrapper and the audio before SDL_DestroyRenderer and
    // SDL_Quit: their textures and mixer must be released while SDL still runs.
    auto renderer = std::make_unique<SdlRenderer>(ren);
    auto audio = std::make_unique<SdlAudio>();
    Audio::Set(audio.get());
    SdlInput input;
    if (win) {
      // The sizes are in place before the scene loads, so a scene that asks Screen at once gets
      // the real ones.
      SyncSizes(win, ren, input);
      renderer->SetSoftwareTarget(SDL_GetWindowSurface(win));
    } else {
      input.SetSizes(w, h, w, h);
      Screen::SetSize(w, h);
      renderer->SetSoftwareTarget(canvas);
    }
    SDL_StartTextInput();
    if (driver) driver->SetFonts(&renderer->fonts());

    std::string scene = o.scene.empty() ? DefaultSceneName() : o.scene;
    if (!SceneManager::Has(scene)) {
      Log::Error("no scene named \"", scene, "\"; showing \"", DefaultSceneName(), "\"");
      scene = DefaultSceneName();
    }
    SceneManager::LoadScene(scene);

    // -1 means no limit; a play run ends through finished() instead. An explicit "--frames 0" is
    // kept as 0 and does not become the default 3.
    const int frames = driver ? -1 : o.frames >= 0 ? o.frames : (shot ? 3 : -1);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const auto minFrame = std::chrono::microseconds(16667);
    bool running = true;
    for (int n = 0; running && (frames < 0 || n < frames); ++n) {
      auto frameStart = Clock::now();
      if (driver) {
        PlayWindow pw;
        if (win) SDL_GetWindowSize(win, &pw.windowW, &pw.windowH);
        pw.outputW = Screen::width(), pw.outputH = Screen::height();
        driver->BeforeEvents(pw);
        if (driver->finished()) {
          code = driver->exitCode();
          break;
        }
        if (driver->TakeRestart()) {
          // A second start of the program on the same data folder.
          Log::Step("play: restarting the game");
          // The old world is dropped before the starting scene is loaded again. The continue skips
          // this pass's tick and drawing, so the next pass begins with the driver.
          World::Reset();
          SceneManager::ResetState();
          Input::Reset();
          SceneManager::LoadScene(scene);
          continue;
        }
      }
      SDL_Event e;
      while (SDL_PollEvent(&e))
        if (!input.Handle(e)) running = false;
      if (Application::QuitRequested()) running = false;
      if (input.resized() && win) {
        // A resize invalidates the surface SDL gave out for the window, so the renderer must fetch
        // the new one before it writes pixels again.
        SyncSizes(win, ren, input);
        renderer->SetSoftwareTarget(SDL_GetWindowSurface(win));
        input.ClearResized();
      }
      // Comes after the last event and before the tick: it turns what Handle gathered into this
      // frame's touches.
      input.EndOfEvents();
      if (Input::GetKeyDown(Key::F12)) ScreenCapture::Request(ScreenshotFileName(DataFolder().string()));
      double dt;
      if (fixedFrames) {
        dt = 1.0 / 60;
      } else {
        auto now = Clock::now();
        dt = std::chrono::duration<double>(now - last).count();
        last = now;
      }
      World::Tick(dt);
      renderer->RenderWorld();
      for (auto& path : ScreenCapture::TakeRequests())
        if (SaveShot(*renderer, path)) Log::Step("screenshot saved: ", path);
      // With 3 frames this is the pass where n is 2.
      if (shot && n == frames - 1 && !SaveShot(*renderer, o.screenshot)) code = 1;
      SDL_RenderPresent(ren);
      if (!fixedFrames) {
        // A frame that took 5 ms sleeps for about 11.7 ms more; a slow one does not sleep.
        auto spent = Clock::now() - frameStart;
        if (spent < minFrame) std::this_thread::sleep_for(minFrame - spent);
      }
    }
    // With no frames the loop body never ran, so the canvas is saved as it stands.
    if (shot && frames == 0 && !SaveShot(*renderer, o.screenshot)) code = 1;
    KeepLibrariesLoadedForLeakCheck();  // sanitizer builds: the drivers SDL unloads stay scanned
    World::Reset();
    // Clears the shared pointer before the audio object goes at the end of the scope.
    Audio::Set(nullptr);
  }
  SDL_DestroyRenderer(ren);
  if (win) SDL_DestroyWindow(win);
  if (canvas) SDL_FreeSurface(canvas);
  SDL_Quit();
  return code;
}

}  // namespace qv
