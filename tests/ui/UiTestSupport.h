#pragma once
// Shared set-up for widget tests: a 720x1280 screen, a canvas, an event system, and pointer helpers
// that feed Input the way the front end does and then run one frame.
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Input.h"
#include "platform/ui/UiFactory.h"
#include "tests/support/TouchFrame.h"

namespace qv::test {

class UiFixture {
 public:
  explicit UiFixture(int w = 720, int h = 1280) : app_(7) {
    Screen::SetSize(w, h);
    events = ui::CreateEventSystem();
    canvas = ui::CreateCanvas("Canvas");
  }
  ~UiFixture() { Screen::SetSize(720, 1280); }

  // One frame with finger 0 in the given phase at a screen position (y up).
  void Touch(Vector2 p, TouchPhase phase) { TouchFrame(app_, p, phase); }
  void Tap(Vector2 p) {
    Touch(p, TouchPhase::Began);
    Touch(p, TouchPhase::Ended);
  }
  void Drag(Vector2 from, Vector2 to, int steps = 4) {
    Touch(from, TouchPhase::Began);
    for (int i = 1; i <= steps; ++i) Touch(from + (to - from) * (static_cast<float>(i) / steps), TouchPhase::Moved);
    Touch(to, TouchPhase::Ended);
  }
  void Frames(int n) { app_.Frames(n); }

  // A widget at an explicit rect (reference pixels from the canvas's bottom-left corner).
  GameObject* Box(const std::string& name, Rect r, GameObject* parent = nullptr) {
    GameObject* g = World::Create(name, parent ? parent : canvas);
    RectOf(g)->SetRect(r.x, r.y, r.w, r.h);
    g->AddComponent<Image>("White");
    return g;
  }

  EventSystem* events = nullptr;
  GameObject* canvas = nullptr;

 private:
  HeadlessApp app_;
};

}  // namespace qv::test
