#include "platform/engine/SmallBlocks.h"

#include <cstdint>
#include <new>

namespace qv::blocks {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 64;       // blocks up to 1 KiB
constexpr std::uint32_t kMaxWaiting = 4096;  // per size and thread; more go back to the allocator

struct Node {
  Node* next;
};

// Trivially destructible, so it stays usable while the thread winds down; Cleaner empties it then.
struct Lists {
  Node* head[kClasses];
  std::uint32_t count[kClasses];
  bool closed;  // the thread is ending: blocks go back to the allocator at once
};
thread_local Lists tls{};

struct Cleaner {
  ~Cleaner() {
    for (std::size_t c = 0; c < kClasses; ++c)
      while (Node* n = tls.head[c]) {
        tls.head[c] = n->next;
        ::operator delete(n);
      }
    tls.closed = true;
  }
};

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

// The thread's lists, with their cleaner registered on first use.
Lists& Mine() {
  static thread_local Cleaner cleaner;
  (void)cleaner;
  return tls;
}

}  // namespace

bool Recycling() { return kRecycle; }

void* Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (!kRecycle || c >= kClasses) return ::operator new(size);
  Lists& l = Mine();
  if (Node* n = l.head[c]) {
    l.head[c] = n->next;
    --l.count[c];
    return n;
  }
  return ::operator new((c + 1) * kGrain);
}

void Release(void* p, std::size_t size) noexcept {
  if (!p) return;
  const std::size_t c = ClassOf(size);
  if (!kRecycle || c >= kClasses || tls.closed) {
    ::operator delete(p);
    return;
  }
  Lists& l = Mine();
  if (l.closed || l.count[c] >= kMaxWaiting) {
    ::operator delete(p);
    return;
  }
  auto* n = static_cast<Node*>(p);
  n->next = l.head[c];
  l.head[c] = n;
  ++l.count[c];
}

}  // namespace qv::blocks
