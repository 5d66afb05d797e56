#pragma once
// The window front end: opens SDL, runs the frame loop, renders the object tree, takes screenshots.
//
//   AppOptions o;  std::string err;
//   if (!ParseAppOptions(argc, argv, o, err)) ...
//   return RunApp(o);
//
// Options: --scene NAME, --screenshot FILE, --frames N, --width W, --height H, --version, --help,
// --battle WHAT, --play SCRIPT, --screenshot-dir DIR. An option without its value fails with
// "missing value for --NAME" (a following "--word" is not taken as a value); --help anywhere wins over
// every other problem of the line (the caller checks `help` first when parsing fails too).
// The loop: events -> Input, World::Tick(real seconds, at most 60 frames per second), draw, present.
// With --screenshot the loop runs N frames (default 3) of exactly 1/60 s each, writes the last frame as
// a PNG and exits; under SDL_VIDEODRIVER=offscreen this needs no display. Screenshots requested by game
// code (ScreenCapture::Request) are written after the frame that asked; F12 asks for one in the data
// folder's screenshots/ (ScreenshotFileName). Escape does not quit (screens use it); closing the window
// does.
#include <string>

namespace qv {

class PlayDriver;

struct AppOptions {
  std::string scene;       // empty: the default scene
  std::string screenshot;  // empty: interactive
  int frames = -1;         // -1: unlimited (interactive) or 3 (screenshot)
  int width = 0, height = 0;
  bool version = false;
  bool help = false;           // --help / -h, anywhere on the line
  std::string battle;          // --battle WHAT (the game reads it)
  std::string play;            // --play SCRIPT
  std::string screenshotDir;   // --screenshot-dir DIR (with --play)
};

bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error);
// Runs the program; returns the process exit code.
// With a play driver the frames are exactly 1/60 s, run as fast as they can, the window defaults to
// 720x1280, --frames is ignored and the run ends when the script does (its exit code is returned).
int RunApp(const AppOptions& options, PlayDriver* driver = nullptr);
// The scene shown when none is asked for: "Login" once the game registers it, else "Showcase".
std::string DefaultSceneName();

}  // namespace qv
