// quorvane: the game with its window.
#include <cstdio>
#include <string>

#include "platform/sdl/SdlApp.h"
#include "scenes/Scenes.h"

int main(int argc, char** argv) {
  qv::AppOptions options;
  std::string error;
  if (!qv::ParseAppOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "quorvane: %s\nusage: quorvane [--scene NAME] [--screenshot FILE] [--frames N] "
                         "[--width W] [--height H] [--version]\n", error.c_str());
    return 2;
  }
  if (options.version) {
    std::printf("quorvane %s\n", QUORVANE_VERSION);
    return 0;
  }
  qv::RegisterGameScenes();
  return qv::RunApp(options);
}
