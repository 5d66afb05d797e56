#pragma once
// A touch fed the way the front end feeds one, then one frame.
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Input.h"

namespace qv::test {

// One frame with finger 0 in `phase` at screen position `p` (y up).
inline void TouchFrame(HeadlessApp& app, Vector2 p, TouchPhase phase) {
  Touch t;
  t.fingerId = 0;
  t.position = p;
  t.phase = phase;
  Input::AddTouch(t);
  app.Frame();
}

}  // namespace qv::test
