/*
 * Turns wall-clock time into 100-nanosecond ticks, into the text kept in settings, and into a
 * countdown for display. The current time comes from a replaceable function if one is set, else
 * from the system clock. Encoding puts a mark above the 62 tick bits and decoding strips both
 * possible marks, so a non-negative tick value below 2^62 survives the round trip.
 */
#include "services/TimerClock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace qv {
namespace {

std::function<std::int64_t()>& Override() {
  static std::function<std::int64_t()> fn;
  return fn;
}

constexpr std::uint64_t kLocalBit = 1ULL << 63;
constexpr std::uint64_t kUtcBit = 1ULL << 62;
// One less than bit 62 sets bits 0 to 61, so a single AND removes both clock marks.
constexpr std::uint64_t kTicksMask = kUtcBit - 1;

}  // namespace

std::int64_t TimerClock::NowTicks() {
  if (Override()) return Override()();
  using namespace std::chrono;
  // Microseconds since 1970 times 10 are ticks; the epoch offset then moves the origin to year 1.
  auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  return kUnixEpochTicks + static_cast<std::int64_t>(since) * 10;
}

void TimerClock::SetOverride(std::function<std::int64_t()> clock) {
  Override() = std::move(clock);
}

std::string EncodeStoredTime(std::int64_t utcTicks) {
  // Marked as taken from the local clock, the form other builds of the game have always written.
  std::uint64_t bits = (static_cast<std::uint64_t>(utcTicks) & kTicksMask) | kLocalBit;
  // With bit 63 set the signed value is negative, so the text starts with a minus sign.
  return std::to_string(static_cast<std::int64_t>(bits));
}

std::optional<std::int64_t> DecodeStoredTime(const std::string& text) {
  // The longest signed 64-bit decimal, sign included, has 20 characters.
  if (text.empty() || text.size() > 20) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // Rejects, in order, a number out of range, text without digits, and text left over after the
  // number.
  if (errno != 0 || end == text.c_str() || *end != '\0') return std::nullopt;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(v) & kTicksMask);
}

std::string FormatRemaining(TimeSpan span) {
  // Part seconds are dropped: 3725.9 s gives 3725, shown as 01:02:05.
  std::int64_t s = span.ticks > 0 ? span.WholeSeconds() : 0;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>((s / 60) % 60), static_cast<long long>(s % 60));
  return buf;
}

std::int64_t TicksFromUtc(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  sys_days d = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
  std::int64_t secs = d.time_since_epoch().count() * 86400LL + hour * 3600LL + minute * 60LL + second;
  return kUnixEpochTicks + secs * kTicksPerSecond;
}

}  // namespace qv
