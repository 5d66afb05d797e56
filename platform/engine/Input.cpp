/*
 * Keeps one shared record of keys, touches, mouse, typed text and window size behind the static
 * Input and Screen calls. Feeding calls compare each new key or button state with the held one and
 * record down or up edges, which queries can read until EndFrame clears them. Held states and the
 * mouse position carry over to the next frame.
 */
#include "platform/engine/Input.h"

#include <array>

namespace qv {
namespace {
struct InputState {
  std::array<bool, static_cast<int>(Key::Count)> held{}, down{}, up{};
  std::vector<Touch> touches;
  std::array<bool, 3> mheld{}, mdown{}, mup{};
  Vector2 mouse;
  std::string text;
  int width = 720, height = 1280;
};
InputState& I() {
  static InputState s;
  return s;
}
int K(Key k) { return static_cast<int>(k); }
bool ValidButton(int b) { return b >= 0 && b < 3; }
}  // namespace

bool Input::GetKeyDown(Key k) { return I().down[K(k)]; }
bool Input::GetKey(Key k) { return I().held[K(k)]; }
bool Input::GetKeyUp(Key k) { return I().up[K(k)]; }
int Input::touchCount() { return static_cast<int>(I().touches.size()); }
Touch Input::GetTouch(int i) {
  // An index out of range yields a default Touch, whose phase is Began, so check touchCount first.
  if (i < 0 || i >= touchCount()) return {};
  return I().touches[i];
}
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && I().mdown[b]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && I().mheld[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && I().mup[b]; }
Vector2 Input::mousePosition() { return I().mouse; }
const std::string& Input::inputString() { return I().text; }

void Input::PressKey(Key k) {
  // The edge is set only while the key is not yet held, so a repeated press adds none; held must
  // therefore be written second. Press and release within one frame leave down and up both true.
  if (!I().held[K(k)]) I().down[K(k)] = true;
  I().held[K(k)] = true;
}
void Input::ReleaseKey(Key k) {
  if (I().held[K(k)]) I().up[K(k)] = true;
  I().held[K(k)] = false;
}
void Input::AddTouch(const Touch& t) { I().touches.push_back(t); }
void Input::SetMouse(Vector2 pos) { I().mouse = pos; }
void Input::MouseButton(int b, bool down) {
  if (!ValidButton(b)) return;
  auto& s = I();
  if (down && !s.mheld[b]) s.mdown[b] = true;
  if (!down && s.mheld[b]) s.mup[b] = true;
  s.mheld[b] = down;
}
void Input::TypeText(const std::string& utf8) { I().text += utf8; }

void Input::EndFrame() {
  auto& s = I();
  s.down.fill(false);
  s.up.fill(false);
  s.mdown.fill(false);
  s.mup.fill(false);
  s.touches.clear();
  s.text.clear();
}
// Keeps the window size, which Screen reports from the same record.
void Input::Reset() {
  int w = I().width, h = I().height;
  I() = InputState{};
  I().width = w;
  I().height = h;
}

int Screen::width() { return I().width; }
int Screen::height() { return I().height; }
void Screen::SetSize(int w, int h) {
  if (w > 0 && h > 0) {
    I().width = w;
    I().height = h;
  }
}

}  // namespace qv
