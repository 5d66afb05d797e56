// quorvane: the game with its window.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/quorvane/PlaySession.h"
#include "data/PlayerDatabase.h"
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
    "                [--server URL|embedded] [--version] [--help]\n"
    "  --scene         the first scene (default: the start of the game)\n"
    "  --battle        a battle against a bot on the embedded store; +auto lets your board play itself\n"
    "  --screenshot    render N frames (default 3) without a display and write a PNG\n"
    "  --play          drive the window from a play script (format: README, platform/sdl/PlayScript.h);\n"
    "                  exits 1 with the failing line when an expectation fails, 2 on a bad script\n"
    "  --screenshot-dir  where the script's \"shot NAME\" lines write NAME.png\n"
    "  --server URL    play on a shared quorvane-server (remembered); \"--server embedded\" goes back to\n"
    "                  the local store\n"
    "F12 saves a screenshot into the data folder's screenshots/. Detailed lines go to quorvane.log there.\n";
}  // namespace

int main(int argc, char** argv) {
  // Help is looked for before anything else is parsed, so it is printed even beside an invalid
  // option.
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  qv::AppOptions options;
  std::string error;
  // --server URL chooses the shared database; the other options are the window's.
  std::string server;
  std::vector<char*> args;
  // Starts at 0 to keep the program name in args, since the list stands in for argv in
  // ParseAppOptions. A --server without a value stays in the list and is left to that parser; when
  // the option is repeated, the last value wins.
  for (int i = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--server" && i + 1 < argc)
      server = argv[++i];
    else
      args.push_back(argv[i]);
  }
  // The battle text is examined only after the options have parsed, because the left side of the
  // || fills options.battle. Either failure leaves its reason in error.
  if (!qv::ParseAppOptions(static_cast<int>(args.size()), args.data(), options, error) ||
      (!options.battle.empty() && !qv::RequestQuickBattle(options.battle, error))) {
    std::fprintf(stderr, "quorvane: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  // Answered before a play folder is created or the log is opened, so asking for the version
  // leaves no files behind.
  if (options.version) {
    std::printf("quorvane %s\n", QUORVANE_VERSION);
    return 0;
  }
  if (!server.empty() && server != "embedded" && server.rfind("http://", 0) != 0 &&
      server.rfind("https://", 0) != 0) {
    std::fprintf(stderr, "quorvane: --server takes a URL (http://host:port) or \"embedded\"\n%s", kUsage);
    return 2;
  }
  qv::PlaySession play;
  // Must run before the data folder is looked up below, because it may set QUORVANE_DATA_DIR for
  // this process.
  if (!options.play.empty() && !play.Prepare(options.play, options.screenshotDir, error)) {
    std::fprintf(stderr, "quorvane: %s\n", error.c_str());
    return 2;
  }
  const std::string folder = qv::DataFolder().string();
  qv::Log::OpenFile((std::filesystem::path(folder) / "quorvane.log").string());
  qv::Log::Step("quorvane ", QUORVANE_VERSION, ": data folder ", folder, " (details in quorvane.log)");
  qv::InstallDesktopServices();
  // Without --server no choice is made here; "embedded" is passed on as an empty address.
  if (!server.empty()) qv::ChooseServer(server == "embedded" ? "" : server);
  qv::InstallServerSignIn();
  qv::RegisterGameScenes();
  // A battle asked for on the command line starts from the menu once the player is loaded.
  if (!options.battle.empty()) options.scene = "Menu";
  // The driver is null when no script was given. The session keeps ownership, so play has to
  // outlive RunApp.
  const int code = qv::RunApp(options, play.driver());
  // The log lies in the data folder, which Finish may remove, so it is closed first. A run
  // returning 0 loses its temporary folder; any other code keeps it.
  qv::Log::CloseFile();
  play.Finish(code);
  return code;
}
