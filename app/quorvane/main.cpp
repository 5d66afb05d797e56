// quorvane: the game with its window.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/quorvane/PlaySession.h"
#include "platform/sdl/PlayDriver.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlSystem.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"
#include "scenes/Scenes.h"

namespace {
constexpr const char* kUsage =
    "usage: quorvane [--scene NAME] [--battle ranked|exploration:N|mine[+auto]] [--width W] [--height H]\n"
    "                [--screenshot FILE [--frames N]] [--play SCRIPT [--screenshot-dir DIR]]\n"
    "                [--version] [--help]\n"
    "  --scene         the first scene (default: the start of the game)\n"
    "  --battle        a battle against a bot on the embedded store; +auto lets your board play itself\n"
    "  --screenshot    render N frames (default 3) without a display and write a PNG\n"
    "  --play          drive the window from a play script (format: README, platform/sdl/PlayScript.h);\n"
    "                  exits 1 with the failing line when an expectation fails, 2 on a bad script\n"
    "  --screenshot-dir  where the script's \"shot NAME\" lines write NAME.png\n"
    "F12 saves a screenshot into the data folder's screenshots/. Detailed lines go to quorvane.log there.\n";
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  qv::AppOptions options;
  std::string error;
  if (!qv::ParseAppOptions(argc, argv, options, error) ||
      (!options.battle.empty() && !qv::RequestQuickBattle(options.battle, error))) {
    std::fprintf(stderr, "quorvane: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (options.version) {
    std::printf("quorvane %s\n", QUORVANE_VERSION);
    return 0;
  }
  qv::PlaySession play;
  if (!options.play.empty() && !play.Prepare(options.play, options.screenshotDir, error)) {
    std::fprintf(stderr, "quorvane: %s\n", error.c_str());
    return 2;
  }
  const std::string folder = qv::DataFolder().string();
  qv::Log::OpenFile((std::filesystem::path(folder) / "quorvane.log").string());
  qv::Log::Step("quorvane ", QUORVANE_VERSION, ": data folder ", folder, " (details in quorvane.log)");
  qv::InstallDesktopServices();
  qv::RegisterGameScenes();
  // A battle asked for on the command line starts from the menu once the player is loaded.
  if (!options.battle.empty()) options.scene = "Menu";
  const int code = qv::RunApp(options, play.driver());
  qv::Log::CloseFile();
  play.Finish(code);
  return code;
}
