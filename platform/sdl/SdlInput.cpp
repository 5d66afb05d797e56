/*
 * Translates SDL events into engine Input in two stages. Handle passes keys, text, mouse position
 * and buttons on at once, but only notes pointer changes in the mouse flags and fingers_.
 * EndOfEvents then makes one Touch per pointer from those notes, however many motions the frame
 * had. It must run once per frame after the last Handle, since it also clears the flags and moves
 * the last positions on.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include "platform/engine/Input.h"

namespace qv {

void SdlInput::SetSizes(int ww, int wh, int ow, int oh) {
  // At least 1, so ToScreen never divides by zero.
  winW_ = ww > 0 ? ww : 1;
  winH_ = wh > 0 ? wh : 1;
  outW_ = ow > 0 ? ow : 1;
  outH_ = oh > 0 ? oh : 1;
}

Vector2 SdlInput::ToScreen(float wx, float wy) const {
  // With a 720x1280 window and a 1440x2560 output both factors are 2: the window point (100, 200)
  // becomes (200, 2160), counted from the bottom.
  float sx = static_cast<float>(outW_) / winW_, sy = static_cast<float>(outH_) / winH_;
  return {wx * sx, outH_ - wy * sy};
}

namespace {
bool MapKey(SDL_Keycode k, Key& out) {
  switch (k) {
    case SDLK_LEFT: out = Key::Left; return true;
    case SDLK_RIGHT: out = Key::Right; return true;
    case SDLK_UP: out = Key::Up; return true;
    case SDLK_DOWN: out = Key::Down; return true;
    case SDLK_SPACE: out = Key::Space; return true;
    case SDLK_ESCAPE: out = Key::Escape; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = Key::Enter; return true;
    case SDLK_BACKSPACE: out = Key::Backspace; return true;
    case SDLK_TAB: out = Key::Tab; return true;
    case SDLK_F12: out = Key::F12; return true;
    case SDLK_p: out = Key::P; return true;
    default: return false;
  }
}
}  // namespace

bool SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
        resized_ = true;
      break;
    case SDL_KEYDOWN: {
      Key k;
      if (!MapKey(e.key.keysym.sym, k)) break;
      // The key is still down during auto-repeat; releasing it first makes the repeat a new press,
      // so holding Backspace goes on deleting.
      if (e.key.repeat && k == Key::Backspace) Input::ReleaseKey(k);
      Input::PressKey(k);
      break;
    }
    case SDL_KEYUP: {
      Key k;
      if (MapKey(e.key.keysym.sym, k)) Input::ReleaseKey(k);
      break;
    }
    case SDL_TEXTINPUT: Input::TypeText(e.text.text); break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mousePos_ = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      Input::SetMouse(mousePos_);
      if (mouseDown_) mouseMoved_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Left is 0, right is 1, and the other buttons share 2.
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      mousePos_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      Input::SetMouse(mousePos_);
      Input::MouseButton(b, down);
      if (b == 0) {
        if (down && !mouseDown_) {
          mouseDown_ = true;
          mouseBegan_ = true;
          mouseLast_ = mousePos_;
        } else if (!down && mouseDown_) {
          // mouseDown_ stays set until EndOfEvents has reported the end; clearing it here would
          // lose the Ended touch.
          mouseEnded_ = true;
        }
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      std::int64_t key = static_cast<std::int64_t>(e.tfinger.fingerId);
      // Finger positions come as fractions of the window: (0.25, 0.25) on a 720x1280 output is
      // (180, 960) with y up.
      Vector2 p{e.tfinger.x * outW_, outH_ - e.tfinger.y * outH_};
      if (e.type == SDL_FINGERDOWN) {
        // Ids count up and are not reused; 0 belongs to the mouse.
        Finger f{nextFinger_++, p, p};
        f.began = true;
        fingers_[key] = f;
      } else {
        auto it = fingers_.find(key);
        // Motion or release of a finger whose press was not seen is dropped.
        if (it == fingers_.end()) break;
        it->second.pos = p;
        if (e.type == SDL_FINGERMOTION) it->second.moved = true;
        else it->second.ended = true;
      }
      break;
    }
    default: break;
  }
  return true;
}

void SdlInput::EndOfEvents() {
  if (mouseDown_) {
    Touch t;
    t.fingerId = 0;
    t.position = mousePos_;
    t.deltaPosition = mouseBegan_ ? Vector2{} : mousePos_ - mouseLast_;
    if (mouseBegan_) {
      t.phase = TouchPhase::Began;
      mouseBegan_ = false;  // an end in the same frame is reported next frame
    } else if (mouseEnded_) {
      t.phase = TouchPhase::Ended;
      mouseDown_ = mouseEnded_ = false;
    } else {
      t.phase = mouseMoved_ ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    mouseMoved_ = false;
    mouseLast_ = mousePos_;
    Input::AddTouch(t);
  }
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    Finger& f = it->second;
    Touch t;
    t.fingerId = f.id;
    t.position = f.pos;
    t.deltaPosition = f.began ? Vector2{} : f.pos - f.last;
    // Began is tested before ended, so a tap within one frame gives Began now and Ended on the
    // next call, when the entry is erased.
    if (f.began) {
      t.phase = TouchPhase::Began;
      f.began = false;
    } else if (f.ended) {
      t.phase = TouchPhase::Ended;
    } else {
      t.phase = f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    f.moved = false;
    f.last = f.pos;
    Input::AddTouch(t);
    if (t.phase == TouchPhase::Ended) it = fingers_.erase(it);
    else ++it;
  }
}

}  // namespace qv
