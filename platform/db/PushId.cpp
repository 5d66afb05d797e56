#include "platform/db/PushId.h"

#include <algorithm>
#include <chrono>

namespace qv {
namespace {
constexpr char kChars[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
}

int64_t PushIdGenerator::SystemMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

PushIdGenerator::PushIdGenerator() : PushIdGenerator(&SystemMillis, std::random_device{}()) {}

PushIdGenerator::PushIdGenerator(Clock clock, uint64_t seed) : clock_(std::move(clock)), rng_(seed) {}

void PushIdGenerator::Reset(Clock clock, uint64_t seed) {
  std::lock_guard lock(mutex_);
  clock_ = std::move(clock);
  rng_.seed(seed);
  lastTime_ = -1;
}

std::string PushIdGenerator::Next() {
  std::lock_guard lock(mutex_);
  int64_t now = std::max<int64_t>(0, clock_());
  if (now > lastTime_) {
    lastTime_ = now;
    for (int& r : random_) r = static_cast<int>(rng_() % 64);
  } else {
    // Same (or earlier) millisecond: keep the time of the previous key and count up its random part.
    int i = 11;
    while (i >= 0 && random_[i] == 63) random_[i--] = 0;
    if (i >= 0)
      ++random_[i];
    else
      ++lastTime_;  // 64^12 keys in one millisecond: move into the next one rather than repeat
  }
  std::string key(20, ' ');
  int64_t t = lastTime_;
  for (int i = 7; i >= 0; --i) {
    key[i] = kChars[t % 64];
    t /= 64;
  }
  for (int i = 0; i < 12; ++i) key[8 + i] = kChars[random_[i]];
  return key;
}

}  // namespace qv
