#pragma once
// Wall-clock time for the cooldown timers, in the stored form: 100-nanosecond ticks since 0001-01-01 UTC.
//
//   TimerClock::NowTicks()          the current time (the system clock, or the override below)
//   TimerClock::SetOverride(fn)     replaces the clock (tests move it by hand); nullptr restores it
//   EncodeStoredTime / DecodeStoredTime
//                                   the text kept in the device settings: a signed 64-bit decimal whose
//                                   low 62 bits are UTC ticks; the top bit marks a value taken from a
//                                   local clock, the next one a UTC clock. Both are accepted on read.
//
// Timers read the device's clock on purpose: moving the device's clock forward makes running cooldowns
// expire early, and that is accepted behaviour (the values never leave the device).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qv {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Ticks from 0001-01-01 to 1970-01-01.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

struct TimeSpan {
  std::int64_t ticks = 0;

  static constexpr TimeSpan FromSeconds(double s) { return {static_cast<std::int64_t>(s * kTicksPerSecond)}; }
  static constexpr TimeSpan FromHMS(int h, int m, int s) {
    return {(static_cast<std::int64_t>(h) * 3600 + static_cast<std::int64_t>(m) * 60 + s) * kTicksPerSecond};
  }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  // Whole seconds, truncated toward zero.
  constexpr std::int64_t WholeSeconds() const { return ticks / kTicksPerSecond; }
  constexpr TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
  constexpr TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
  constexpr bool operator==(const TimeSpan&) const = default;
  constexpr auto operator<=>(const TimeSpan&) const = default;
};

class TimerClock {
 public:
  static std::int64_t NowTicks();
  static void SetOverride(std::function<std::int64_t()> clock);
};

std::string EncodeStoredTime(std::int64_t utcTicks);
// nullopt for text that is not a stored time (logged by the caller, which names the key).
std::optional<std::int64_t> DecodeStoredTime(const std::string& text);

// "HH:MM:SS" with two digits each at least; hours are total hours (a 30-hour span shows 30:00:00).
// A negative span shows as zero.
std::string FormatRemaining(TimeSpan span);

// Ticks of a UTC calendar time (tests and tools).
std::int64_t TicksFromUtc(int year, int month, int day, int hour, int minute, int second);

}  // namespace qv
