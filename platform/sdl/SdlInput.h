#pragma once
// SDL events to engine Input, once per frame before World::Tick.
//
// - The left mouse button held down is also reported as touch finger 0 (Began on the press, Moved or
//   Stationary while held, Ended on release), so swipes work with a mouse on a desktop. A press and a
//   release inside one frame still give a Began frame and then an Ended frame.
// - Real touches pass through with their own finger ids (from 1 up); SDL's mouse events synthesised
//   from touches are ignored so a finger is not counted twice.
// - Keys: arrows, Space, Escape, Enter, Backspace (repeats while held, for text editing), Tab, F12, P.
// - Text input goes to Input::TypeText.
// - Positions are converted from SDL's window coordinates (y down) to render pixels with y up.
#include <cstdint>
#include <map>

#include "platform/engine/Math.h"

union SDL_Event;

namespace qv {

class SdlInput {
 public:
  // Window size in SDL coordinates and the render output size in pixels (they differ on HiDPI).
  void SetSizes(int windowW, int windowH, int outputW, int outputH);
  // Returns false when the event asks the program to quit.
  bool Handle(const SDL_Event& e);
  // Adds this frame's touches to Input (call after all events of the frame, before World::Tick).
  void EndOfEvents();
  bool resized() const { return resized_; }
  void ClearResized() { resized_ = false; }

 private:
  Vector2 ToScreen(float wx, float wy) const;
  int winW_ = 1, winH_ = 1, outW_ = 1, outH_ = 1;
  bool resized_ = false;
  // Mouse as finger 0.
  bool mouseDown_ = false, mouseBegan_ = false, mouseEnded_ = false, mouseMoved_ = false;
  Vector2 mousePos_, mouseLast_;
  struct Finger {
    int id;
    Vector2 pos, last;
    bool began = false, moved = false, ended = false;
  };
  std::map<std::int64_t, Finger> fingers_;
  int nextFinger_ = 1;
};

}  // namespace qv
