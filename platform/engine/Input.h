#pragma once
// What the player did this frame. The front end (or a test) feeds it before World::Tick; the world
// clears the "this frame" parts at the end of the tick.
//
//   Input::GetKeyDown(Key::Left)   pressed this frame        Input::GetKey(Key::Left)  held
//   Input::touchCount(), GetTouch(i)                          touches with their phases
//   Input::GetMouseButtonDown(0) / GetMouseButton(0) / GetMouseButtonUp(0), mousePosition()
//   Input::inputString()           text typed this frame (UTF-8)
//   Screen::width(), height()      the window in pixels (portrait reference size when headless)
//
// Positions are in screen pixels with y growing upward from the bottom edge, as touch rules expect.
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace qv {

enum class Key { Left, Right, Up, Down, Space, Escape, Enter, Backspace, Tab, F12, P, Count };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static bool GetKeyDown(Key k);
  static bool GetKey(Key k);
  static bool GetKeyUp(Key k);
  static int touchCount();
  static Touch GetTouch(int i);
  static bool GetMouseButtonDown(int b);
  static bool GetMouseButton(int b);
  static bool GetMouseButtonUp(int b);
  static Vector2 mousePosition();
  static const std::string& inputString();

  // Feeding (front end and tests).
  static void PressKey(Key k);
  static void ReleaseKey(Key k);
  static void AddTouch(const Touch& t);
  static void SetMouse(Vector2 pos);
  static void MouseButton(int b, bool down);
  static void TypeText(const std::string& utf8);
  static void EndFrame();
  static void Reset();
};

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int w, int h);
};

}  // namespace qv
