#pragma once
// Device vibration: one short pulse, honouring the player's setting ("vibateToggle" in the device
// settings: 0 off, anything else or missing on).
//
//   Vibration::Pulse();                       // nothing when the player switched vibration off
//   Vibration::SetDevice([] { ... });         // the front end's motor; nullptr: the desktop stand-in
//   Vibration::PulseCount();                  // pulses that reached the device (tests)
//
// Desktops have no motor: the stand-in writes one log line per burst of pulses (at most one a second),
// so a merge streak does not flood the log. Main thread only.
#include <functional>

namespace qv {

class Vibration {
 public:
  static void Pulse();
  static bool Enabled();
  static void SetDevice(std::function<void()> device);
  static int PulseCount();
  static void ResetCount();
};

}  // namespace qv
