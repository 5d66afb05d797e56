#pragma once
// The game window's size, remembered between starts in the device settings ("windowWidth",
// "windowHeight", window pixels).
//
//   WindowSize s = RememberedWindowSize(540, 960);   // the stored size, or the default
//   RememberWindowSize(w, h);                          // after the player resized the window
//
// A stored size outside 320..8192 (a broken or hand-edited settings file) is ignored with one logged
// error, and the default is used. Main thread only.
namespace qv {

struct WindowSize {
  int width = 0, height = 0;
};

inline constexpr int kMinWindowSide = 320;
inline constexpr int kMaxWindowSide = 8192;

WindowSize RememberedWindowSize(int defaultWidth, int defaultHeight);
void RememberWindowSize(int width, int height);

}  // namespace qv
