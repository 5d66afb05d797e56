/*
 * Restores and stores the window size, applying the same side limits both ways, so a size refused
 * on reading is not written either.
 */
#include "platform/sdl/WindowSize.h"

#include "platform/services/DeviceSettings.h"
#include "platform/services/Log.h"

namespace qv {
namespace {
bool Usable(int v) {
  return v >= kMinWindowSide && v <= kMaxWindowSide;
}
}  // namespace

WindowSize RememberedWindowSize(int defaultWidth, int defaultHeight) {
  // A half-stored size counts as none and gives the default without logging.
  if (!DeviceSettings::HasKey("windowWidth") || !DeviceSettings::HasKey("windowHeight"))
    return {defaultWidth, defaultHeight};
  const int w = DeviceSettings::GetInt("windowWidth", defaultWidth);
  const int h = DeviceSettings::GetInt("windowHeight", defaultHeight);
  if (!Usable(w) || !Usable(h)) {
    Log::Error("window: the remembered size ", w, "x", h, " is not usable; opening at ", defaultWidth, "x",
               defaultHeight);
    return {defaultWidth, defaultHeight};
  }
  return {w, h};
}

void RememberWindowSize(int width, int height) {
  if (!Usable(width) || !Usable(height)) return;
  // Skips needless writes; a missing key reads as 0, which can't match a size that passed Usable.
  if (DeviceSettings::GetInt("windowWidth", 0) == width &&
      DeviceSettings::GetInt("windowHeight", 0) == height)
    return;
  DeviceSettings::SetInt("windowWidth", width);
  DeviceSettings::SetInt("windowHeight", height);
}

}  // namespace qv
