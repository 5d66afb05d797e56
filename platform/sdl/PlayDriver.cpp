/*
 * Plays a parsed script frame by frame, pushing synthetic SDL events and checking what the game
 * shows. BeforeEvents holds the loop: it hands the current step to Run, which uses phase_, the
 * number of frames the step has already had, to choose what to push or whether to wait. A step
 * that returns true gives way to the next within the same frame; one that returns false ends the
 * frame. Fail ends the whole run, while a restart step pauses it until TakeRestart clears the
 * flag.
 */
#include "platform/sdl/PlayDriver.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/engine/Scene.h"
#include "platform/sdl/FontSystem.h"
#include "platform/services/Localization.h"
#include "platform/services/Log.h"
#include "platform/ui/ScreenCapture.h"
#include "platform/ui/UiQuery.h"

namespace qv {
namespace {

// Moves between the press and the release of a swipe. The press is phase 0, the moves are 1 to 6,
// the release is 7, and the step completes at phase 8.
constexpr int kSwipeFrames = 6;
constexpr int kSceneSettleFrames = 3;  // frames a `scene` switch must hold

// Compares names exactly, so this table must hold the same lower-case names as PlayKeyNames(),
// which the parser checks against. A name added only there would be pushed as SDLK_UNKNOWN.
SDL_Keycode KeyCode(const std::string& name) {
  static const std::pair<const char*, SDL_Keycode> keys[] = {
      {"left", SDLK_LEFT},   {"right", SDLK_RIGHT},   {"up", SDLK_UP},        {"down", SDLK_DOWN},
      {"space", SDLK_SPACE}, {"escape", SDLK_ESCAPE}, {"enter", SDLK_RETURN}, {"backspace", SDLK_BACKSPACE},
      {"tab", SDLK_TAB},     {"f12", SDLK_F12},       {"p", SDLK_p}};
  for (auto& [n, k] : keys)
    if (name == n) return k;
  return SDLK_UNKNOWN;
}

void PushKey(SDL_Keycode k, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = k;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
  // SDL copies the event into its queue, so a local is enough here and in the other push helpers.
  SDL_PushEvent(&e);
}

// SDL carries at most 31 bytes of text per event: split at code-point boundaries.
void PushText(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    size_t end = i;
    while (end < text.size()) {
      // Steps over one whole character: its first byte, then the continuation bytes (10xxxxxx)
      // after it.
      size_t cp = end + 1;
      while (cp < text.size() && (static_cast<unsigned char>(text[cp]) & 0xC0) == 0x80) ++cp;
      // The last byte of the array stays zero as the terminator. Twenty 3-byte characters (60
      // bytes) go out as two events of 30 bytes, because an eleventh character would make 33.
      if (cp - i > sizeof(SDL_TextInputEvent::text) - 1) break;
      end = cp;
    }
    if (end == i) break;  // a broken sequence longer than an event: drop the rest
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, text.data() + i, end - i);
    SDL_PushEvent(&e);
    i = end;
  }
}

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// Lists what is shown for a failure message, from the end of the list backwards and at most 16
// texts: with 20 shown, 16 are quoted and "and 4 more" follows.
std::string SeenTexts() {
  auto shown = ShownTexts();
  if (shown.empty()) return "no text is shown";
  std::string out = "shown:";
  size_t n = 0;
  for (size_t i = shown.size(); i-- > 0 && n < 16; ++n) out += (n ? ", " : " ") + Quoted(shown[i].text);
  if (shown.size() > n) out += " and " + std::to_string(shown.size() - n) + " more";
  return out;
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g s", s);
  return buf;
}

}  // namespace

PlayDriver::PlayDriver(PlayScript script, std::string screenshotDir)
    : script_(std::move(script)), shotDir_(std::move(screenshotDir)), started_(Clock::now()) {}

bool PlayDriver::TakeRestart() {
  bool r = restart_;
  restart_ = false;
  return r;
}

// Scripts are written for a 720x1280 screen with y growing downwards, as in SDL, so scaling is
// enough. In a 360x640 window the script point (360, 640) becomes (180, 320).
Vector2 PlayDriver::FromScript(float x, float y) const {
  return {x * win_.windowW / 720.0f, y * win_.windowH / 1280.0f};
}

void PlayDriver::Move(Vector2 w) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<int>(std::lround(w.x));
  e.motion.y = static_cast<int>(std::lround(w.y));
  SDL_PushEvent(&e);
}

void PlayDriver::Press(Vector2 w, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<int>(std::lround(w.x));
  e.button.y = static_cast<int>(std::lround(w.y));
  SDL_PushEvent(&e);
}

// Setting finished_ makes BeforeEvents return before Next(), so index_ stays on the failed step
// and stepsDone() does not count it.
void PlayDriver::Fail(const PlayStep& s, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n  the line: %s\n", s.Where().c_str(), what.c_str(), s.source.c_str());
  finished_ = true;
  exitCode_ = 1;
}

// Both clocks must run out. Frames can pass much faster than real time, which would starve work
// that takes real time, or much slower, which would leave the game too few frames. With a timeout
// of 10 that means at least 600 frames and at least 10 seconds.
bool PlayDriver::TimedOut() const {
  const double game = phase_ / 60.0;
  const double real = std::chrono::duration<double>(Clock::now() - stepStart_).count();
  return game >= timeout_ && real >= timeout_;
}

// Clears all per-step state. A candidate_ left over from an earlier tap-text would let the next
// one tap after a single sighting.
void PlayDriver::Next() {
  ++index_;
  phase_ = 0;
  tapPhase_ = -1;
  candidate_ = nullptr;
}

void PlayDriver::BeforeEvents(const PlayWindow& window) {
  win_ = window;
  // Steps that need no frame run back to back: a timeout, an expectation already met and the press
  // of a tap can all happen in one call.
  while (!finished_ && !restart_ && index_ < script_.steps.size()) {
    const PlayStep& s = script_.steps[index_];
    if (phase_ == 0) stepStart_ = Clock::now();
    const bool done = Run(s);
    if (finished_) return;
    if (!done) {
      ++phase_;
      ++frames_;
      return;
    }
    Next();
  }
  // Also reached by a script without steps, on the first call. When restart is the last step, the
  // pass is reported by the first call after TakeRestart, once the game has been rebuilt.
  if (!finished_ && !restart_ && index_ >= script_.steps.size()) {
    finished_ = true;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
    Log::Step("play: passed, ", script_.steps.size(), " steps in ", frames_, " frames, ", static_cast<long>(ms),
              " ms");
  }
}

bool PlayDriver::Run(const PlayStep& s) {
  using Op = PlayStep::Op;
  // A tap at tapAt_ (window coordinates): press, release the next frame, then one frame for the click.
  auto tap = [&](int& p) {
    if (p == 0) {
      Move(tapAt_);
      Press(tapAt_, true);
    } else if (p == 1) {
      Press(tapAt_, false);
    }
    // Tests the old value, then counts: the calls see 0, 1 and 2, and the third returns true, so
    // the step after a tap starts two frames after the press.
    return p++ >= 2;
  };
  switch (s.op) {
    case Op::Tap: {
      if (phase_ == 0) {
        tapAt_ = FromScript(s.x1, s.y1);
        tapPhase_ = 0;
      }
      return tap(tapPhase_);
    }
    case Op::Swipe: {
      const Vector2 a = FromScript(s.x1, s.y1), b = FromScript(s.x2, s.y2);
      if (phase_ == 0) {
        Move(a);
        Press(a, true);
      } else if (phase_ <= kSwipeFrames) {
        // Runs from 1/6 to 1, so the last move lands exactly on b before the release. Swiping x
        // from 100 to 700, phase 3 gives k = 0.5 and x = 400.
        const float k = static_cast<float>(phase_) / kSwipeFrames;
        Move({a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k});
      } else if (phase_ == kSwipeFrames + 1) {
        Press(b, false);
      }
      return phase_ >= kSwipeFrames + 2;
    }
    case Op::Key:
      // Down on phase 0, up on phase 1, so the game has one whole frame with the key held.
      if (phase_ < 2) PushKey(KeyCode(s.text), phase_ == 0);
      return phase_ >= 2;
    case Op::Type:
      if (phase_ == 0) PushText(s.text);
      return phase_ >= 1;
    case Op::Wait:
      // Uses the fixed 1/60 s frame: "wait 0.5" holds for 30 frames, and "wait 0" passes at once.
      return phase_ >= static_cast<int>(std::lround(s.seconds * 60));
    case Op::Frames:
      return phase_ >= s.count;
    case Op::Shot:
      if (shotDir_.empty()) {
        if (phase_ == 0) Log::Info("play: ", s.Where(), ": no --screenshot-dir; shot ", s.text, " skipped");
        return true;
      }
      if (phase_ == 0) ScreenCapture::Request((std::filesystem::path(shotDir_) / (s.text + ".png")).string());
      // Holds the script for one frame, so that the picture is taken before the next step can push
      // input.
      return phase_ >= 1;
    case Op::Timeout:
      timeout_ = s.seconds;
      return true;
    case Op::Scene:
      if (phase_ == 0) {
        if (!SceneManager::Has(s.text)) {
          Fail(s, "there is no scene named " + Quoted(s.text));
          return false;
        }
        SceneManager::LoadScene(s.text);
        // The frames after this one let the new scene run before its name is compared, on phase 3.
        return false;
      }
      // A scene that sends the player on at once (the menu sends a signed-out player to the name
      // entry) would leave the rest of the journey checking another screen.
      if (phase_ < kSceneSettleFrames) return false;
      if (SceneManager::ActiveSceneName() == s.text) return true;
      Fail(s, "switched to the scene " + Quoted(s.text) + ", but the game went on to " +
                  Quoted(SceneManager::ActiveSceneName()) + " at once");
      return false;
    case Op::Restart:
      // Returning true moves index_ past this step before the loop stops; otherwise the script
      // would restart the game again after each rebuild.
      restart_ = true;
      return true;
    case Op::Progress: {
      std::string why = "the game installed no progress hook";
      // The hook may replace the default reason, which stands when no hook is installed.
      if (ProgressHookRef() && ProgressHookRef()(s.count, why)) return true;
      Fail(s, "could not set the progress: " + why);
      return false;
    }
    case Op::Locale:
      // The parser stored the locale's index in count; text holds its code, used only in the
      // message.
      if (!Localization::Instance().Select(s.count)) {
        Fail(s, "the locale " + Quoted(s.text) + " cannot be selected (see the log)");
        return false;
      }
      return true;
    case Op::ExpectFit: {
      if (!fonts_) return true;
      std::string over;
      int n = 0;
      for (const ShownText& t : ShownTexts()) {
        if (t.item.w <= 0 || t.item.h <= 0) continue;  // world texts have no box
        const FontSystem::TextFit f = fonts_->Fit(t.item);
        if (!f.Overflows(t.item.w, t.item.h)) continue;
        // Every overflowing label is counted, but only the first 12 are described, to keep the
        // message readable.
        if (n++ < 12) {
          char buf[96];
          std::snprintf(buf, sizeof buf, " needs %.0fx%.0f px in a %.0fx%.0f box", f.widest, f.height,
                        t.item.w, t.item.h);
          over += (over.empty() ? "" : "; ") + Quoted(t.text) + buf;
        }
      }
      if (n == 0) return true;
      Fail(s, std::to_string(n) + " shown label(s) overflow their box: " + over);
      return false;
    }
    case Op::ExpectGlyphs: {
      if (!fonts_ || fonts_->missingGlyphs() == 0) return true;
      std::string cps;
      for (std::uint32_t cp : fonts_->missingCodepoints()) {
        char buf[16];
        std::snprintf(buf, sizeof buf, " U+%04X", cp);
        cps += buf;
      }
      Fail(s,
           std::to_string(fonts_->missingGlyphs()) + " drawn character(s) had no glyph in any font:" + cps);
      // The counts build up over all drawing since the last reset, not just this frame, so a
      // character drawn several screens ago still fails the step.
      fonts_->ResetMissing();
      return false;
    }
    case Op::ExpectScene:
      if (SceneManager::ActiveSceneName() == s.text) return true;
      if (TimedOut())
        Fail(s, "expected the scene " + Quoted(s.text) + " within " + Seconds(timeout_) + "; the scene is " +
                    Quoted(SceneManager::ActiveSceneName()));
      return false;
    case Op::ExpectText: {
      auto shown = ShownTexts();
      if (FindShownText(shown, s.text)) return true;
      if (TimedOut())
        Fail(s,
             "expected a shown text " + Quoted(s.text) + " within " + Seconds(timeout_) + "; " + SeenTexts());
      return false;
    }
    case Op::ExpectNoText: {
      auto shown = ShownTexts();
      const ShownText* t = FindShownText(shown, s.text);
      if (!t) return true;
      if (TimedOut())
        Fail(s, "expected no shown text " + Quoted(s.text) + " within " + Seconds(timeout_) + "; " +
                    Quoted(t->text) + " is still shown");
      return false;
    }
    case Op::TapText: {
      // Once the press is out, the tap is finished without looking the text up again, since the
      // press itself may change or hide the label.
      if (tapPhase_ >= 0) return tap(tapPhase_);
      auto shown = ShownTexts();
      const ShownText* t = FindShownText(shown, s.text, true);
      // The control must be there two frames in a row: a screen that has not run its first frame
      // yet may still switch its buttons off.
      GameObject* seen = t ? t->control : nullptr;
      const bool steady = seen && seen == candidate_;
      candidate_ = seen;
      if (steady) {
        // Tap points are in render pixels with y growing upwards, SDL's in window units growing
        // downwards. With a 720x1280 output in a 360x640 window, (200, 1000) becomes (100, 140).
        const float sx = static_cast<float>(win_.windowW) / std::max(1, win_.outputW);
        const float sy = static_cast<float>(win_.windowH) / std::max(1, win_.outputH);
        tapAt_ = {t->tapPoint.x * sx, (win_.outputH - t->tapPoint.y) * sy};
        tapPhase_ = 0;
        return tap(tapPhase_);
      }
      if (!TimedOut()) return false;
      std::string why;
      // Searches again without the tappable restriction, so a text that is shown but cannot be
      // tapped gets its own reason instead of the list of shown texts.
      if ((t = FindShownText(shown, s.text))) {
        why = !t->control        ? "it labels no control"
              : !t->interactable ? "its control takes no input"
                                 : "its control is covered by another widget";
        why = Quoted(t->text) + " is shown but " + why;
      } else {
        why = SeenTexts();
      }
      Fail(s, "expected a control showing " + Quoted(s.text) + " to tap within " + Seconds(timeout_) + "; " +
                  why);
      return false;
    }
  }
  return true;
}

}  // namespace qv
