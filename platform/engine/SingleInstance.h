#pragma once
// Long-lived managers: the first instance becomes `Instance()`, survives scene changes, and a later copy
// removes its own object.
//
//   class DBManager : public SingleInstance<DBManager> {
//     void Awake() override { if (!ClaimInstance()) return; ... }
//   };
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace qv {

template <class T>
class SingleInstance : public Component {
 public:
  static T* Instance() { return instance_.get(); }
  void Awake() override { ClaimInstance(); }

 protected:
  // True when this object is (now) the instance; false when it removed itself as a later copy.
  bool ClaimInstance() {
    T* self = static_cast<T*>(this);
    if (instance_ && instance_.get() != self) {
      World::Destroy(gameObject());
      return false;
    }
    instance_ = Ref<T>(self);
    World::DontDestroyOnLoad(gameObject());
    return true;
  }

 private:
  static inline Ref<T> instance_;
};

}  // namespace qv
