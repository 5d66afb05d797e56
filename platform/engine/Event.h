#pragma once
// Multicast events without ownership.
//
//   Event<int> OnDeath;
//   OnDeath.Add(this, [this](int wave) { ... });   // keyed by owner: adding twice keeps one handler
//   OnDeath.Remove(this);                            // remove every handler of that owner
//   OnDeath.Invoke(3);
//
// Handlers added or removed during Invoke take effect for the next Invoke; a handler removed during an
// Invoke is not called afterwards in that Invoke. Main thread only.
#include <functional>
#include <vector>

namespace qv {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void Add(const void* owner, Handler fn) {
    for (auto& h : handlers_)
      if (h.owner == owner && h.live) {
        h.fn = std::move(fn);
        return;
      }
    handlers_.push_back({owner, std::move(fn), true});
  }
  void Remove(const void* owner) {
    for (auto& h : handlers_)
      if (h.owner == owner) h.live = false;
    if (depth_ == 0) Compact();
  }
  bool Has(const void* owner) const {
    for (auto& h : handlers_)
      if (h.owner == owner && h.live) return true;
    return false;
  }
  void Invoke(Args... args) {
    ++depth_;
    const size_t n = handlers_.size();
    for (size_t i = 0; i < n; ++i) {
      if (!handlers_[i].live) continue;
      Handler fn = handlers_[i].fn;  // copy: the handler may remove itself
      fn(args...);
    }
    if (--depth_ == 0) Compact();
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& h : handlers_) n += h.live ? 1 : 0;
    return n;
  }
  void Clear() {
    for (auto& h : handlers_) h.live = false;
    if (depth_ == 0) handlers_.clear();
  }

 private:
  struct Entry {
    const void* owner;
    Handler fn;
    bool live;
  };
  void Compact() {
    std::erase_if(handlers_, [](const Entry& e) { return !e.live; });
  }
  std::vector<Entry> handlers_;
  int depth_ = 0;
};

}  // namespace qv
