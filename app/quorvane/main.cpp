// quorvane: the game with its window.
#include <cstdio>
#include <string>
#include <vector>

#include "data/PlayerDatabase.h"
#include "platform/sdl/SdlApp.h"
#include "scenes/Scenes.h"

namespace {
constexpr const char* kUsage =
    "usage: quorvane [--scene NAME] [--screenshot FILE] [--frames N] [--width W] [--height H] [--version]\n"
    "                [--battle ranked|exploration:N|mine[+auto]] [--server URL|--server embedded]\n"
    "  --battle        a battle against a bot on the embedded store; +auto lets your board play itself\n"
    "  --screenshot    render N frames without a display and write a PNG\n"
    "  --server        play on a shared quorvane-server (remembered); \"embedded\" goes back to the local "
    "store\n";
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  qv::AppOptions options;
  std::string error;
  // --battle WHAT starts a battle from the start screen (until the menus exist).
  std::string battle, server;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--battle" && i + 1 < argc)
      battle = argv[++i];
    else if (std::string(argv[i]) == "--server" && i + 1 < argc)
      server = argv[++i];
    else
      args.push_back(argv[i]);
  }
  if (!qv::ParseAppOptions(static_cast<int>(args.size()), args.data(), options, error) ||
      (!battle.empty() && !qv::RequestQuickBattle(battle, error))) {
    std::fprintf(stderr, "quorvane: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (options.version) {
    std::printf("quorvane %s\n", QUORVANE_VERSION);
    return 0;
  }
  if (!server.empty() && server != "embedded" && server.rfind("http://", 0) != 0 &&
      server.rfind("https://", 0) != 0) {
    std::fprintf(stderr, "quorvane: --server takes a URL (http://host:port) or \"embedded\"\n%s", kUsage);
    return 2;
  }
  if (!server.empty()) qv::ChooseServer(server == "embedded" ? "" : server);
  qv::RegisterGameScenes();
  if (!battle.empty()) options.scene = "Start";
  return qv::RunApp(options);
}
