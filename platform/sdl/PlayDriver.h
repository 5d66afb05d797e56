#pragma once
// Runs a play script (PlayScript.h) against the real window: each frame, before SDL's events are
// polled, the driver pushes the events of its current step (mouse presses and moves, keys, typed text)
// into SDL's queue, so they travel the same road as a player's; expectations read the UI query
// (platform/ui/UiQuery.h) and the active scene.
//
//   PlayDriver d(script, "shots/");
//   each frame:  d.BeforeEvents(sizes);  poll + tick + draw;  (d.restartRequested() -> restart the game)
//   when d.finished():  exit with d.exitCode()
//
// Contracts:
// - Frames under a script are exactly 1/60 s of game time (the front end steps them so).
// - A failed step prints "file:line: what was expected; what was seen" to stderr, finishes the run and
//   sets exit code 1. A passed script prints one summary line and gives 0.
// - Screenshots go through ScreenCapture (written by the front end after the next frame is drawn).
#include <chrono>
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/sdl/PlayScript.h"

namespace qv {

struct PlayWindow {
  int windowW = 720, windowH = 1280;  // SDL window coordinates
  int outputW = 720, outputH = 1280;  // render pixels (Screen)
};

class FontSystem;

class PlayDriver {
 public:
  PlayDriver(PlayScript script, std::string screenshotDir);
  // The fonts the window draws with (expect-fit measures with them, expect-glyphs reads their count).
  void SetFonts(FontSystem* fonts) { fonts_ = fonts; }
  // What `progress N` does (the game sets the signed-in player's progress); false with a reason when it
  // cannot. Without a hook the command fails.
  using ProgressHook = std::function<bool(int stage, std::string& why)>;
  static void SetProgressHook(ProgressHook hook) { ProgressHookRef() = std::move(hook); }

  void BeforeEvents(const PlayWindow& window);
  bool finished() const { return finished_; }
  int exitCode() const { return exitCode_; }
  // True once after a `restart` step: the front end rebuilds the game, then calls BeforeEvents again.
  bool TakeRestart();
  // How many steps ran (the summary line and tests).
  size_t stepsDone() const { return index_; }

 private:
  static ProgressHook& ProgressHookRef() {
    static ProgressHook hook;
    return hook;
  }
  using Clock = std::chrono::steady_clock;
  // Runs the current step for this frame; true when it is complete and the next may start this frame.
  bool Run(const PlayStep& s);
  void Next();
  void Fail(const PlayStep& s, const std::string& what);
  bool TimedOut() const;
  Vector2 FromScript(float x, float y) const;  // script coordinates -> window coordinates
  void Press(Vector2 w, bool down);
  void Move(Vector2 w);

  PlayScript script_;
  FontSystem* fonts_ = nullptr;
  std::string shotDir_;
  PlayWindow win_;
  size_t index_ = 0;
  int phase_ = 0;      // frames the current step has run
  int tapPhase_ = -1;  // frames into the tap of a tap / tap-text step, -1 before it
  long frames_ = 0;
  const void* candidate_ = nullptr;  // tap-text: the control found the frame before (compared only)
  Vector2 tapAt_;
  double timeout_ = 10;
  Clock::time_point stepStart_, started_;
  bool finished_ = false, restart_ = false;
  int exitCode_ = 0;
};

}  // namespace qv
