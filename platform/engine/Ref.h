#pragma once
// A non-owning reference that turns null when its target is removed.
//
//   Ref<Enemy> target = enemy;      // from any object derived from Lifetime
//   if (target) target->TakeDamage(3);
//
// The engine owns every GameObject and Component; game code keeps Ref<> (or a raw pointer for the span
// of one call) and never deletes.
#include <cstddef>
#include <memory>

#include "platform/engine/SmallBlocks.h"

namespace qv {

// Base of everything a Ref can point at: a token that expires with the object.
// The token is made on the first Ref taken to the object: most components are never referenced, and an
// allocation per object and per component is a large part of creating and removing them. Objects are
// referenced on the main thread only, so the lazy creation needs no lock.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  virtual ~Lifetime() = default;
  // Objects and components come and go by the dozen every step: their memory is recycled.
  static void* operator new(std::size_t size) { return blocks::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { blocks::Release(p, size); }
  std::weak_ptr<char> LifeToken() const {
    if (!token_) token_ = std::make_shared<char>(0);
    return token_;
  }

 private:
  mutable std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : p_(p) {
    if (p) life_ = static_cast<const Lifetime*>(p)->LifeToken();
  }
  template <class U>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
  T* get() const { return (p_ && !life_.expired()) ? p_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() { p_ = nullptr; life_.reset(); }

 private:
  T* p_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace qv
