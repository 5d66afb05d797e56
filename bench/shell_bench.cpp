// Start-up of a returning player: from building the sign-in screen to the menu taking input, on the
// embedded SQLite store, frames run back to back (the work itself, without the 60 Hz pacing; the game
// logs the paced figure as "menu: ready N ms after start").
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "data/DBManager.h"
#include "data/EmbeddedStore.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/Log.h"
#include "platform/services/SignIn.h"
#include "platform/ui/Graphic.h"
#include "scenes/Scenes.h"

namespace qv {
namespace {

void BM_ReturningPlayerToMenu(benchmark::State& state) {
  Log::SetQuiet(true);
  const auto dir = std::filesystem::temp_directory_path() / ("qvbench-start-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ::setenv("QUORVANE_DATA_DIR", dir.c_str(), 1);
  DeviceSettings::UseFile(dir / "settings.json");
  RegisterGameScenes();
  {
    // The first start names the player.
    HeadlessApp app(1);
    Auth::ResetDefault();
    EnsureBattleManagers();
    auto* db = DBManager::Instance();
    db->SetSignedInUser(DeviceAccountAuth::kLocalUserID);
    db->CreateNewUserDB("Benchmark");
    for (int i = 0; i < 10; ++i) {
      db->database->WaitIdle();
      app.Frame();
    }
  }
  int frames = 0;
  for (auto _ : state) {
    HeadlessApp app(1);
    Auth::ResetDefault();
    SceneManager::LoadScene("Login");
    frames = 0;
    while (SceneManager::ActiveSceneName() != "Menu" || !World::Find("PlayerName") ||
           World::Find("PlayerName")->GetComponent<Label>()->text != "Benchmark") {
      // A paced frame would give the store's worker its 16 ms; here the frame waits for it instead.
      if (auto* db = DBManager::Instance(); db && db->database) db->database->WaitIdle();
      app.Frame();
      if (++frames > 600) {
        state.SkipWithError("the menu did not open");
        break;
      }
    }
    app.Frame();  // the menu's first frame: its handlers are bound and it takes input
  }
  state.counters["frames"] = frames;
  ::unsetenv("QUORVANE_DATA_DIR");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReturningPlayerToMenu)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace qv
