#pragma once
// Objects and components: the tree every scene is made of.
//
// Index
//   Transform    local position (x, y, z), scale, z rotation; world values through the parent chain
//   Component    behaviour attached to an object; hooks below; owns its tasks
//   GameObject   name, tag, layer, active flag, parent/children, components
//   CloneMap     remaps references inside a cloned subtree (Component::OnCloned)
//
// Ownership: a parent owns its children and its components (unique_ptr); root objects belong to the
// World. Everyone else holds Ref<> or a raw pointer for the span of a call.
//
// Hooks (each called only when the component overrides it):
//   Awake        once, on the first activation of the object in the hierarchy
//   OnEnable     every time it becomes active and enabled
//   Start        once, before its first Update
//   Update       every frame        FixedUpdate  every fixed step     LateUpdate  after Update
//   OnDisable    when deactivated or disabled (also before OnDestroy if it was enabled)
//   OnDestroy    when the object is removed (also for every descendant removed with it)
//   OnTriggerEnter/Exit, OnCollisionEnter   reported by the physics after a fixed step
#include <algorithm>
#include <cmath>
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace qv {

class GameObject;
class Component;
class Collider2D;
class World;

class Transform {
 public:
  Vector3 localPosition{};
  Vector3 localScale{1, 1, 1};
  float localRotation = 0;  // degrees around z

  Vector3 position() const;
  void SetPosition(Vector3 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vector3 lossyScale() const;
  // Maps a point from this transform's local space to world space and back.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  // position() and lossyScale() from one walk up the chain (same values, half the pointer chasing).
  void WorldPositionAndScale(Vector3& position, Vector3& scale) const;
  void Translate(Vector3 delta) { localPosition += delta; }

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

class CloneMap {
 public:
  template <class T>
  T* Map(T* old) const {
    const Pair* p = Find(static_cast<const void*>(old));
    return p ? static_cast<T*>(const_cast<void*>(p->second)) : old;
  }
  template <class T>
  void Remap(T*& p) const { p = Map(p); }
  template <class T>
  void Remap(Ref<T>& r) const { r = Ref<T>(Map(r.get())); }
  // A later entry for the same original replaces the earlier one.
  void Add(const void* from, const void* to) {
    pairs_.emplace_back(from, to);
    sorted_ = false;
  }
  // Empties the map and keeps its storage for the next clone.
  void Clear() {
    pairs_.clear();
    sorted_ = true;
  }

 private:
  using Pair = std::pair<const void*, const void*>;
  // Most clones are a handful of objects: a flat list searched from the back; a big one is sorted once,
  // on its first lookup.
  const Pair* Find(const void* from) const;
  mutable std::vector<Pair> pairs_;
  mutable bool sorted_ = true;
};

class Component : public Lifetime {
 public:
  Component() = default;
  // Copies carry the designer-visible state only; engine bookkeeping starts afresh.
  Component(const Component& o) : Lifetime(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject* gameObject() const { return go_; }
  Transform& transform() const;
  const std::string& name() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  TaskHandle StartTask(Task t);
  void StopTask(TaskHandle& h) { h.Stop(); }
  void StopAllTasks();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider2D* other) {}
  virtual void OnTriggerExit(Collider2D* other) {}
  virtual void OnCollisionEnter(Collider2D* other) {}

  // Cloning (Instantiate of a live object or template). Components declare QV_CLONEABLE(Type) to be
  // copied; a component without it is left out of the clone and an error is logged.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  // After a subtree is cloned every new component may redirect pointers into the old subtree.
  virtual void OnCloned(const CloneMap& map) {}

  // Engine bookkeeping. Not for game code.
  struct Hooks {
    bool update = true, fixedUpdate = true, lateUpdate = true;
    bool triggerEnter = true, triggerExit = true, collisionEnter = true;
  };
  Hooks hooks_;
  bool awoken_ = false, started_ = false, enabledCalled_ = false;
  int updateSlot_ = -1, fixedSlot_ = -1, lateSlot_ = -1, startSlot_ = -1;
  std::vector<std::shared_ptr<TaskState>> tasks_;

  GameObject* go_ = nullptr;
  bool enabled_ = true;
};

#define QV_CLONEABLE(Type)                                     \
  std::unique_ptr<::qv::Component> Clone() const override {    \
    return std::make_unique<Type>(*this);                      \
  }

class GameObject : public Lifetime {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // The fields every pass reads (physics, movers, activity checks) come first, so they share cache lines.
  Transform transform;
  GameObject* parent_ = nullptr;  // engine side
  int layer = 0;
  bool activeSelf_ = true;          // engine side
  bool activeInHierarchy_ = false;  // engine side: set when attached to the world
  bool destroyPending_ = false;     // engine side
  std::uint8_t contactHooks_ = 0;   // engine side, see NoteHooks
  bool leaving_ = false;  // engine side: taken out of its parent's list by the removal batch under way
  std::string name;
  std::string tag = "Untagged";

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool IsDestroyPending() const { return destroyPending_; }
  // True while this object or an ancestor is on its way out. A removal hook (OnDisable clearing rows, say)
  // then leaves the subtree to that removal: removing parts of it at once would free objects the running
  // removal is still walking.
  bool IsBeingRemoved() const {
    for (const GameObject* a = this; a; a = a->parent())
      if (a->destroyPending_) return true;
    return false;
  }
  bool IsPersistent() const;
  bool CompareTag(const std::string& t) const { return tag == t; }

  GameObject* parent() const { return parent_; }
  // Moves this object under `p` (nullptr: a root of the world). Ownership moves with it.
  void SetParent(GameObject* p, bool worldPositionStays = false);
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int i) const { return children_.at(i).get(); }
  // Child by name, or by path "a/b/c".
  GameObject* Find(const std::string& path) const;

  template <class T, class... A>
  T* AddComponent(A&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Engine side.
  Component* AttachComponent(std::unique_ptr<Component> c, Component::Hooks hooks);
  void MarkDestroyPending() { destroyPending_ = true; }
  bool persistent_ = false;
  void PropagateActive(bool parentActive);
  size_t siblingHint_ = 0;  // index at which it joined its parent's children: its index now or above
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // Which contact hooks any component here overrides (kContactEnter | kContactExit | kContactCollision),
  // so the physics passes over objects where nobody listens without visiting their components.
  static constexpr std::uint8_t kContactEnter = 1, kContactExit = 2, kContactCollision = 4;
  // Called as a component is about to join components_; also keeps the index range of the listeners.
  void NoteHooks(const Component::Hooks& h) {
    const auto bits = static_cast<std::uint8_t>((h.triggerEnter ? kContactEnter : 0) |
                                                (h.triggerExit ? kContactExit : 0) |
                                                (h.collisionEnter ? kContactCollision : 0));
    if (!bits) return;
    contactHooks_ |= bits;
    const auto at = static_cast<std::uint32_t>(components_.size());
    if (at < contactFirst_) contactFirst_ = at;
    if (at + 1 > contactEnd_) contactEnd_ = at + 1;
  }
  std::uint32_t contactFirst_ = 0xFFFFFFFFu, contactEnd_ = 0;  // listeners sit in [first, end)
  bool removalHooksRun_ = false;  // OnDisable/OnDestroy of a removal have run for this object
};

// Asks for an object's hot fields ahead of a pass that reads them; they may reach into its second line.
inline void PrefetchObject(const GameObject* g) {
  __builtin_prefetch(g);
  __builtin_prefetch(reinterpret_cast<const char*>(g) + 64);
}

// ---- Transform, inline: the movers and the physics walk these chains every step ----

inline Transform* Transform::parent() const {
  return owner_ && owner_->parent() ? &owner_->parent()->transform : nullptr;
}

namespace detail {
// One level of the chain: scale, rotate (skipped when there is no rotation, the common case), move.
inline Vector3 ApplyLocal(const Transform& t, Vector3 v) {
  float sx = v.x * t.localScale.x, sy = v.y * t.localScale.y;
  if (t.localRotation == 0.f)
    return Vector3{sx + t.localPosition.x, sy + t.localPosition.y, v.z * t.localScale.z + t.localPosition.z};
  float r = t.localRotation * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return Vector3{sx * c - sy * s + t.localPosition.x, sx * s + sy * c + t.localPosition.y,
                 v.z * t.localScale.z + t.localPosition.z};
}
inline Vector3 UndoLocal(const Transform& t, Vector3 v) {
  Vector3 d = v - t.localPosition;
  float x = d.x, y = d.y;
  if (t.localRotation != 0.f) {
    float r = -t.localRotation * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    x = d.x * c - d.y * s;
    y = d.x * s + d.y * c;
  }
  // Unit scale (the common case) divides by nothing: x / 1 is x exactly.
  auto undo = [](float v, float scale) { return scale == 1.f ? v : scale != 0.f ? v / scale : 0.f; };
  return Vector3{undo(x, t.localScale.x), undo(y, t.localScale.y), undo(d.z, t.localScale.z)};
}
}  // namespace detail

inline Vector3 Transform::TransformPoint(Vector3 p) const {
  Vector3 v = p;
  for (const Transform* t = this; t; t = t->parent()) v = detail::ApplyLocal(*t, v);
  return v;
}

inline Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Undo the chain from the root down.
  const Transform* p = parent();
  Vector3 v = p ? p->InverseTransformPoint(world) : world;
  return detail::UndoLocal(*this, v);
}

inline Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition) : localPosition;
}

inline void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

inline void Transform::WorldPositionAndScale(Vector3& pos, Vector3& scale) const {
  Vector3 v = localPosition, s = localScale;
  for (const Transform* t = parent(); t; t = t->parent()) {
    v = detail::ApplyLocal(*t, v);
    s = Vector3{s.x * t->localScale.x, s.y * t->localScale.y, s.z * t->localScale.z};
  }
  pos = v;
  scale = s;
}

// Which hooks a type overrides, found at compile time so the engine never calls an empty one.
template <class T>
Component::Hooks HooksOf() {
  Component::Hooks h;
  h.update = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  h.fixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
  h.lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  using Contact = void (Component::*)(Collider2D*);
  h.triggerEnter = !std::is_same_v<decltype(&T::OnTriggerEnter), Contact>;
  h.triggerExit = !std::is_same_v<decltype(&T::OnTriggerExit), Contact>;
  h.collisionEnter = !std::is_same_v<decltype(&T::OnCollisionEnter), Contact>;
  return h;
}

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  return static_cast<T*>(AttachComponent(std::move(c), HooksOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* p = dynamic_cast<T*>(c.get())) return p;
  return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
  return out;
}
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* p = GetComponent<T>()) return p;
  for (auto& ch : children_)
    if (auto* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
  return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (auto* p : GetComponents<T>()) out.push_back(p);
  for (auto& ch : children_)
    for (auto* p : ch->GetComponentsInChildren<T>(includeInactive)) out.push_back(p);
  return out;
}
template <class T>
T* Component::GetComponent() const {
  return go_ ? go_->GetComponent<T>() : nullptr;
}

}  // namespace qv
