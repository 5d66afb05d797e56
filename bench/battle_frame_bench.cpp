// The frame of a busy ranked battle at 720x1280 with the software renderer: the battle's tick, the
// frame collection and the drawing, measured over the same stretch of the same seeded battle.
//
//   BM_RankedBattleFrame/0   compositing as before tinted sprites had the vector loop
//   BM_RankedBattleFrame/1   the current compositing
//
// Both start a new battle with the same seed and play it (both boards by themselves) for 45 s of game
// time before measuring, so the field is full of blocks, heroes, enemies, bullets and labels.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/DBManager.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/sdl/BlendRow.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/Log.h"
#include "scenes/Scenes.h"

namespace qv {
namespace {

constexpr int kWarmFrames = 45 * 60;

void BM_RankedBattleFrame(benchmark::State& state) {
  Log::SetQuiet(true);
  const auto dir = std::filesystem::temp_directory_path() / ("qv-frame-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ::setenv("QUORVANE_DATA_DIR", dir.c_str(), 1);
  DeviceSettings::UseFile(dir / "settings.json");
  SetTintedBlendVectorised(state.range(0) != 0);
  {
    HeadlessApp app(7);
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    auto renderer = std::make_unique<SdlRenderer>(sdl);
    renderer->SetSoftwareTarget(surface);
    Screen::SetSize(720, 1280);
    RegisterGameScenes();
    std::string error;
    if (!RequestQuickBattle("ranked+auto", error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    SceneManager::LoadScene("Menu");  // the menu starts the battle asked for once the player is loaded
    auto step = [&] {
      if (auto* db = DBManager::Instance(); db && db->database) db->database->WaitIdle();
      app.Frame();
    };
    for (int i = 0; i < 3000 && SceneManager::ActiveSceneName() != "Game"; ++i) step();
    if (SceneManager::ActiveSceneName() != "Game") {
      state.SkipWithError("the ranked battle did not start");
      return;
    }
    for (int i = 0; i < kWarmFrames; ++i) step();
    renderer->RenderWorld();
    int sprites = 0;
    for (auto _ : state) {
      app.Frame();
      renderer->RenderWorld();
    }
    sprites = static_cast<int>(World::Roots().size());
    benchmark::DoNotOptimize(sprites);
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    World::Reset();
  }
  SetTintedBlendVectorised(true);
  ::unsetenv("QUORVANE_DATA_DIR");
  std::filesystem::remove_all(dir);
  Log::SetQuiet(false);
}
BENCHMARK(BM_RankedBattleFrame)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
