#include "platform/engine/GameObject.h"

#include <cmath>
#include <new>

#include "platform/engine/World.h"
#include "platform/services/Log.h"

namespace qv {

// ---- Transform ----

float Transform::rotation() const {
  float r = localRotation;
  for (const Transform* t = parent(); t; t = t->parent()) r += t->localRotation;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  const Transform* p = parent();
  localRotation = worldDegrees - (p ? p->rotation() : 0.f);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale;
  for (const Transform* t = parent(); t; t = t->parent())
    s = Vector3{s.x * t->localScale.x, s.y * t->localScale.y, s.z * t->localScale.z};
  return s;
}

// ---- CloneMap ----

const CloneMap::Pair* CloneMap::Find(const void* from) const {
  constexpr size_t kLinear = 16;
  if (pairs_.size() <= kLinear) {
    for (size_t i = pairs_.size(); i-- > 0;)
      if (pairs_[i].first == from) return &pairs_[i];
    return nullptr;
  }
  auto less = [](const Pair& a, const Pair& b) { return std::less<const void*>()(a.first, b.first); };
  if (!sorted_) {
    // Stable, so the last entry added for an original stays the last of its run.
    std::stable_sort(pairs_.begin(), pairs_.end(), less);
    sorted_ = true;
  }
  auto it = std::upper_bound(pairs_.begin(), pairs_.end(), Pair{from, nullptr}, less);
  if (it == pairs_.begin() || std::prev(it)->first != from) return nullptr;
  return &*std::prev(it);
}

// ---- Component ----

Component::~Component() {
  for (auto& t : tasks_) {
    t->owner = nullptr;
    t->DestroyFrame();
  }
}

Transform& Component::transform() const { return go_->transform; }
const std::string& Component::name() const { return go_->name; }

bool Component::isActiveAndEnabled() const { return enabled_ && go_ && go_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (go_ && go_->activeInHierarchy()) World::ComponentEnabledChanged(this, on);
}

TaskHandle Component::StartTask(Task t) {
  if (!t.Valid()) return {};
  if (!go_ || !go_->activeInHierarchy() || go_->IsDestroyPending()) {
    // Starting a task on an inactive object is refused, as players' engines do; the frame is freed.
    Log::Error("StartTask on inactive object '", go_ ? go_->name : std::string("?"), "' refused");
    return {};
  }
  auto st = std::make_shared<TaskState>();
  st->owner = this;
  st->root = t.Detach();
  st->resume = st->root;
  tasks_.push_back(st);
  World::RegisterTask(st);
  World::RunTaskNow(st.get());
  return TaskHandle(st);
}

void Component::StopAllTasks() {
  auto tasks = tasks_;
  for (auto& t : tasks) {
    TaskHandle h(t);
    h.Stop();
  }
}

// ---- GameObject ----

GameObject::GameObject(std::string n) : name(std::move(n)) { transform.owner_ = this; }

GameObject::~GameObject() {
  // Children first, then components; the world has already run the removal hooks.
  children_.clear();
  components_.clear();
}

bool GameObject::IsPersistent() const {
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->persistent_;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, Component::Hooks hooks) {
  c->go_ = this;
  c->hooks_ = hooks;
  NoteHooks(hooks);
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (activeInHierarchy_) {
    raw->awoken_ = true;
    raw->Awake();
    if (raw->enabled_ && activeInHierarchy_ && raw->go_ == this) World::ComponentEnabledChanged(raw, true);
  }
  return raw;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::PropagateActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && !destroyPending_;
  if (now == activeInHierarchy_) {
    // Children may still differ when this object's own flag did not change.
    if (now)
      for (size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateActive(true);
    return;
  }
  activeInHierarchy_ = now;
  if (now) {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (!activeInHierarchy_) return;  // Awake deactivated us
      }
      if (c->enabled_) World::ComponentEnabledChanged(c, true);
      if (!activeInHierarchy_) return;
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateActive(true);
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->enabled_) World::ComponentEnabledChanged(c, false);
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateActive(false);
  }
}

void GameObject::SetParent(GameObject* p, bool worldPositionStays) {
  if (p == parent_) return;
  for (GameObject* a = p; a; a = a->parent_)
    if (a == this) {
      Log::Error("SetParent: '", name, "' cannot become a child of its own descendant");
      return;
    }
  const Vector3 world = worldPositionStays ? transform.position() : Vector3{};
  std::unique_ptr<GameObject> self;
  if (parent_) {
    // Children only ever join at the back and leave by erasure, so an object sits at or before the
    // index it joined at. Search down from there and up from the front at once (timed effects leave
    // as the oldest, projectiles soon after they join); the rest of the list is the fallback.
    auto& sib = parent_->children_;
    const size_t n = sib.size();
    size_t at = n;
    size_t lo = 0, hi = siblingHint_ < n ? siblingHint_ + 1 : n;
    while (lo < hi) {
      if (sib[--hi].get() == this) {
        at = hi;
        break;
      }
      if (lo < hi && sib[lo].get() == this) {
        at = lo;
        break;
      }
      ++lo;
    }
    for (size_t i = siblingHint_ + 1; at == n && i < n; ++i)
      if (sib[i].get() == this) at = i;
    if (at < n) {
      self = std::move(sib[at]);
      sib.erase(sib.begin() + static_cast<std::ptrdiff_t>(at));
    }
  } else {
    self = World::TakeRoot(this);
  }
  if (!self) {
    // A detached object handed to a parent for the first time (built outside the world).
    self.reset(this);
  }
  parent_ = p;
  if (p) {
    siblingHint_ = p->children_.size();
    p->children_.push_back(std::move(self));
  } else {
    World::AddRoot(std::move(self));
  }
  if (worldPositionStays) transform.SetPosition(world);
  PropagateActive(p ? p->activeInHierarchy_ : true);
}

GameObject* GameObject::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto& c : children_)
    if (c->name == head) {
      if (slash == std::string::npos) return c.get();
      if (auto* f = c->Find(path.substr(slash + 1))) return f;
    }
  return nullptr;
}

}  // namespace qv
