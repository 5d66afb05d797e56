#pragma once
// Push keys: 20 characters from "-0-9A-Z_a-z" (ASCII order), 8 for the creation time in milliseconds and
// 12 random. Keys made in the same millisecond (or while the clock stands still or steps back) reuse the
// previous random part plus one, so byte order of keys is creation order within one generator.
// Thread-safe.
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>

namespace qv {

class PushIdGenerator {
 public:
  using Clock = std::function<int64_t()>;  // milliseconds since 1970
  PushIdGenerator();                       // system clock, random seed
  PushIdGenerator(Clock clock, uint64_t seed);

  std::string Next();
  void Reset(Clock clock, uint64_t seed);

  static int64_t SystemMillis();

 private:
  std::mutex mutex_;
  Clock clock_;
  std::mt19937_64 rng_;
  int64_t lastTime_ = -1;
  int random_[12] = {};
};

}  // namespace qv
