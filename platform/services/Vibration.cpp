/*
 * Sends a pulse to the installed device, or gathers pulses into occasional log lines when there is
 * none.
 */
#include "platform/services/Vibration.h"

#include <chrono>

#include "platform/services/DeviceSettings.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

struct State {
  std::function<void()> device;
  int pulses = 0;
  int sinceLog = 0;
  std::chrono::steady_clock::time_point lastLog{};
};

State& S() {
  static State s;
  return s;
}

}  // namespace

bool Vibration::Enabled() {
  // The stored key has exactly this spelling; changing it would lose the player's saved choice.
  return DeviceSettings::GetInt("vibateToggle", 1) != 0;
}

void Vibration::Pulse() {
  if (!Enabled()) return;
  State& s = S();
  ++s.pulses;
  if (s.device) {
    s.device();
    return;
  }
  ++s.sinceLog;
  const auto now = std::chrono::steady_clock::now();
  // After a line at 0 s, pulses at 0.3, 0.6 and 1.2 s give one line, "3 pulses", at 1.2 s. Later
  // pulses wait for the next one that is due.
  if (now - s.lastLog >= std::chrono::seconds(1)) {
    Log::Info("vibration: ", s.sinceLog, s.sinceLog == 1 ? " pulse" : " pulses");
    s.sinceLog = 0;
    s.lastLog = now;
  }
}

void Vibration::SetDevice(std::function<void()> device) {
  S().device = std::move(device);
}
int Vibration::PulseCount() {
  return S().pulses;
}
void Vibration::ResetCount() {
  S().pulses = 0;
}

}  // namespace qv
