#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Dispatcher.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

struct DelayedDestroy {
  Ref<GameObject> obj;
  double at;
  bool due = false;
};

struct FixedSystem {
  void* key;
  std::function<void()> step, reset;
};

// A list of components called by one pass; holes left by removal are compacted after the pass.
struct CallList {
  std::vector<Component*> items;
  int depth = 0;
  size_t holes = 0;
  void Add(Component* c, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(items.size());
    items.push_back(c);
  }
  void Remove(int& slot) {
    if (slot < 0) return;
    items[slot] = nullptr;
    slot = -1;
    ++holes;
  }
  // Holes are skipped by Run and squeezed out once they are a quarter of the list, so removing many
  // objects costs no pass over the whole list each.
  template <class SlotOf>
  void Compact(SlotOf slotOf) {
    if (holes == 0 || holes * 4 < items.size()) return;
    size_t w = 0;
    for (size_t r = 0; r < items.size(); ++r)
      if (items[r]) items[w++] = items[r];
    items.resize(w);
    holes = 0;
    Reindex();
  }
  void Reindex();
  int* (*slotOf)(Component*) = nullptr;
  template <class F>
  void Run(F call) {
    ++depth;
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
      // Components and their objects lie all over the heap: ask for them a few calls ahead. Live entries
      // are never dangling (a removed component leaves a hole at once).
      if (i + 8 < n && items[i + 8]) __builtin_prefetch(items[i + 8]);
      if (i + 4 < n && items[i + 4]) PrefetchObject(items[i + 4]->gameObject());
      Component* c = items[i];
      if (c && !c->gameObject()->IsDestroyPending()) call(c);
    }
    --depth;
    if (depth == 0) Compact(nullptr);
  }
};

void CallList::Reindex() {
  for (size_t i = 0; i < items.size(); ++i) *slotOf(items[i]) = static_cast<int>(i);
}

struct WorldState {
  std::vector<std::unique_ptr<GameObject>> roots;
  CallList updates, fixed, late, starts;
  std::vector<std::shared_ptr<TaskState>> tasks;
  std::vector<Ref<GameObject>> pendingDestroy;
  std::vector<DelayedDestroy> delayed;
  std::vector<FixedSystem> systems;
  std::function<void()> afterFrame;
  double accumulator = 0;
  bool inTick = false;
  TaskState* currentTask = nullptr;

  WorldState() {
    updates.slotOf = [](Component* c) { return &c->updateSlot_; };
    fixed.slotOf = [](Component* c) { return &c->fixedSlot_; };
    late.slotOf = [](Component* c) { return &c->lateSlot_; };
    starts.slotOf = [](Component* c) { return &c->startSlot_; };
  }
};

WorldState& W() {
  static WorldState w;
  return w;
}

void StopTaskState(const std::shared_ptr<TaskState>& t) {
  if (t->done) return;
  t->done = true;
  if (t->running) {
    t->stopRequested = true;  // destroyed when it next suspends
    return;
  }
  t->DestroyFrame();
}

void DetachTasksOf(Component* c) {
  for (auto& t : c->tasks_) {
    t->owner = nullptr;
    StopTaskState(t);
  }
  c->tasks_.clear();
}

void CollectSubtree(GameObject* g, std::vector<GameObject*>& out) {
  out.push_back(g);
  for (auto& ch : g->children()) CollectSubtree(ch.get(), out);
}

}  // namespace

// ---- tasks ----

void TaskState::DestroyFrame() {
  if (running) {
    stopRequested = true;
    done = true;
    return;
  }
  if (root) {
    auto r = root;
    root = nullptr;
    resume = nullptr;
    r.destroy();
  }
  done = true;
  pred = nullptr;
  async.reset();
}

TaskState* CurrentTask() { return W().currentTask; }

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (auto c = h.promise().continuation) return c;
  if (auto* t = CurrentTask()) {
    t->done = true;
    t->kind = WaitKind::None;
  }
  return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("task failed: ", e.what());
  } catch (...) {
    Log::Error("task failed with an unknown exception");
  }
  if (auto* t = CurrentTask()) t->done = true;
}

static TaskState& Current(const char* what) {
  TaskState* t = CurrentTask();
  if (!t) {
    // Awaiting outside a started task has nobody to resume it; fail loudly in the log.
    Log::Error(what, " awaited outside a task started by StartTask");
    static TaskState dummy;
    return dummy;
  }
  return *t;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
  auto& t = Current("WaitForSeconds");
  t.resume = h;
  t.kind = WaitKind::Scaled;
  t.until = Time::state().time + seconds;
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
  auto& t = Current("WaitForSecondsRealtime");
  t.resume = h;
  t.kind = WaitKind::Realtime;
  t.until = Time::unscaledTime() + seconds;
}
void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
  auto& t = Current("WaitUntil");
  t.resume = h;
  t.kind = WaitKind::Predicate;
  t.pred = pred;
  t.predValue = want;
}
void NextFrame::await_suspend(std::coroutine_handle<> h) const {
  auto& t = Current("NextFrame");
  t.resume = h;
  t.kind = WaitKind::NextFrame;
  t.frame = Time::frameCount();
}
void NextFixedStep::await_suspend(std::coroutine_handle<> h) const {
  auto& t = Current("NextFixedStep");
  t.resume = h;
  t.kind = WaitKind::NextFixedStep;
  t.frame = Time::fixedStepCount();
}
void SuspendOnAsync(std::coroutine_handle<> h, std::shared_ptr<const AsyncStateBase> s) {
  auto& t = Current("WaitFor");
  t.resume = h;
  t.kind = WaitKind::Async;
  t.async = std::move(s);
}

bool TaskHandle::IsRunning() const {
  auto s = s_.lock();
  return s && !s->done;
}
void TaskHandle::Stop() {
  if (auto s = s_.lock()) StopTaskState(s);
}

void World::RegisterTask(std::shared_ptr<TaskState> t) { W().tasks.push_back(std::move(t)); }

void World::RunTaskNow(TaskState* t) {
  if (t->done || !t->resume) return;
  auto& w = W();
  TaskState* saved = w.currentTask;
  w.currentTask = t;
  t->running = true;
  t->kind = WaitKind::None;
  auto h = t->resume;
  h.resume();
  t->running = false;
  w.currentTask = saved;
  if (t->stopRequested || t->done) {
    t->stopRequested = false;
    t->done = false;  // let DestroyFrame run now that the frame is suspended
    t->DestroyFrame();
  }
}

static bool TaskReady(const TaskState& t, bool fixedPhase) {
  switch (t.kind) {
    case WaitKind::NextFixedStep: return fixedPhase && Time::fixedStepCount() > t.frame;
    case WaitKind::Scaled: return !fixedPhase && Time::state().time + 1e-9 >= t.until;
    case WaitKind::Realtime: return !fixedPhase && Time::unscaledTime() + 1e-9 >= t.until;
    case WaitKind::NextFrame: return !fixedPhase && Time::frameCount() > t.frame;
    case WaitKind::Predicate: return !fixedPhase && t.pred && t.pred() == t.predValue;
    case WaitKind::Async: return !fixedPhase && (!t.async || t.async->completed);
    case WaitKind::None: return false;
  }
  return false;
}

static void ResumeTasks(bool fixedPhase) {
  auto& w = W();
  const size_t n = w.tasks.size();
  for (size_t i = 0; i < n; ++i) {
    auto t = w.tasks[i];
    if (t->done || !t->owner) continue;
    if (t->owner->gameObject()->IsDestroyPending()) continue;
    if (TaskReady(*t, fixedPhase)) World::RunTaskNow(t.get());
  }
  std::erase_if(w.tasks, [](const std::shared_ptr<TaskState>& t) {
    if (!t->done) return false;
    if (t->owner) std::erase(t->owner->tasks_, t);
    return true;
  });
}

// ---- activation ----

void World::ComponentEnabledChanged(Component* c, bool on) {
  auto& w = W();
  if (on) {
    if (c->enabledCalled_) return;
    c->enabledCalled_ = true;
    if (!c->started_) w.starts.Add(c, c->startSlot_);
    if (c->hooks_.update) w.updates.Add(c, c->updateSlot_);
    if (c->hooks_.fixedUpdate) w.fixed.Add(c, c->fixedSlot_);
    if (c->hooks_.lateUpdate) w.late.Add(c, c->lateSlot_);
    c->OnEnable();
  } else {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    w.updates.Remove(c->updateSlot_);
    w.fixed.Remove(c->fixedSlot_);
    w.late.Remove(c->lateSlot_);
    w.starts.Remove(c->startSlot_);
    // Tasks stop with deactivation of the object, not with disabling the component alone.
    if (!c->gameObject()->activeInHierarchy()) DetachTasksOf(c);
    c->OnDisable();
  }
}

static void RunStarts() {
  auto& w = W();
  if (w.starts.items.empty()) return;
  // Starts may enable more components; they join the next round.
  std::vector<Component*> batch;
  batch.swap(w.starts.items);
  for (auto* c : batch)
    if (c) c->startSlot_ = -1;
  w.starts.holes = 0;
  for (auto* c : batch) {
    if (!c || c->started_ || !c->isActiveAndEnabled() || c->gameObject()->IsDestroyPending()) continue;
    c->started_ = true;
    c->Start();
  }
}

// ---- removal ----

// The removal hooks of obj's subtree: OnDisable for what was active, then OnDestroy, each once.
static void RunRemovalHooks(GameObject* obj) {
  obj->MarkDestroyPending();
  // Deactivate first so OnDisable runs and lists forget the components. The subtree list is kept between
  // calls; a removal from inside a hook gets its own.
  static thread_local std::vector<GameObject*> shared;
  static thread_local bool busy = false;
  std::vector<GameObject*> local;
  std::vector<GameObject*>& all = busy ? local : shared;
  const bool owner = !busy;
  busy = true;
  all.clear();
  if (obj->activeInHierarchy()) {
    CollectSubtree(obj, all);
    for (auto* g : all)
      for (auto& c : g->components())
        if (c->enabledCalled_) World::ComponentEnabledChanged(c.get(), false);
  }
  // The hooks may have changed the subtree: collect it again (into the same buffer).
  all.clear();
  CollectSubtree(obj, all);
  for (auto* g : all) {
    g->MarkDestroyPending();
    if (g->removalHooksRun_) continue;  // an object of this batch already gone through, with an ancestor
    g->removalHooksRun_ = true;
    for (auto& c : g->components()) {
      DetachTasksOf(c.get());
      if (c->awoken_) c->OnDestroy();
    }
  }
  if (owner) busy = false;
}

// Takes the leaving objects out of `list` in one pass, keeping the order of the rest.
static void TakeLeaving(std::vector<std::unique_ptr<GameObject>>& list,
                        std::vector<std::unique_ptr<GameObject>>& owned) {
  size_t out = 0;
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    // Long lists (a pool of projectiles and their effects) are bound by fetching each child's flag.
    if (i + 8 < n) __builtin_prefetch(&list[i + 8]->leaving_);
    if (list[i]->leaving_) {
      owned.push_back(std::move(list[i]));
      continue;
    }
    // The hints of those that stay remain upper bounds of their indices, which only fall; leaving them
    // spares a second line of every child.
    if (out != i) list[out] = std::move(list[i]);
    ++out;
  }
  list.resize(out);
}

// Removes a batch of objects: all removal hooks first, then each parent's list (or the roots) is swept once
// for the objects leaving it, and the objects are freed with their subtrees. An object whose ancestor
// leaves in the same batch goes with that ancestor.
//
// A hook may remove other objects at once, parts of the subtree under way included (a list clearing its
// rows in OnDisable). Such a nested removal runs its hooks and takes its objects out of the tree at once,
// so loops over a parent's children end, but the objects are freed only when the outermost removal is
// done: the walks above it still hold them.
static void RemoveBatch(const std::vector<Ref<GameObject>>& batch) {
  static thread_local int depth = 0;
  static thread_local std::vector<std::unique_ptr<GameObject>> graveyard;
  struct Depth {
    Depth() { ++depth; }
    ~Depth() { --depth; }
  } nesting;
  for (auto& r : batch)
    if (r) RunRemovalHooks(r.get());
  // Hooks may have re-parented things or removed objects at once: look at the tree as it is now.
  std::vector<GameObject*> leaving;
  leaving.reserve(batch.size());
  for (auto& r : batch)
    if (r && !r->leaving_) {
      r->leaving_ = true;
      leaving.push_back(r.get());
    }
  std::vector<GameObject*> lists;  // parents to sweep; nullptr stands for the roots
  bool rootsToo = false;
  for (GameObject* g : leaving) {
    bool underLeaving = false;
    for (GameObject* a = g->parent(); a && !underLeaving; a = a->parent()) underLeaving = a->leaving_;
    if (underLeaving) continue;  // freed with that ancestor
    if (g->parent()) lists.push_back(g->parent());
    else rootsToo = true;
  }
  std::sort(lists.begin(), lists.end());
  lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
  std::vector<std::unique_ptr<GameObject>> owned;
  owned.reserve(leaving.size());
  for (GameObject* p : lists) TakeLeaving(p->children_, owned);
  if (rootsToo) TakeLeaving(W().roots, owned);
  if (depth > 1) {
    for (auto& g : owned) graveyard.push_back(std::move(g));
    return;
  }
  owned.clear();
  // Freeing runs no hooks, so the graveyard does not grow while it is emptied.
  graveyard.clear();
}

static void RemoveNow(GameObject* obj) {
  if (!obj) return;
  RemoveBatch({Ref<GameObject>(obj)});
}

static void ProcessRemovals() {
  auto& w = W();
  // Due delayed removals join the pending list.
  const double now = Time::state().time;
  // Only due entries are looked at: asking a reference whether its object lives touches that object's
  // token, and hundreds of timed effects wait here. An entry whose object went another way stays until
  // its time, then leaves like the rest.
  bool anyDue = false;
  for (auto& d : w.delayed)
    if (now + 1e-9 >= d.at) {
      if (d.obj) w.pendingDestroy.push_back(d.obj);
      d.obj.reset();
      d.due = true;
      anyDue = true;
    }
  if (anyDue) std::erase_if(w.delayed, [](const DelayedDestroy& d) { return d.due; });
  while (!w.pendingDestroy.empty()) {
    auto batch = std::move(w.pendingDestroy);
    w.pendingDestroy.clear();
    RemoveBatch(batch);
  }
}

void World::Destroy(GameObject* obj, float delay) {
  if (!obj) return;
  if (delay > 0) {
    W().delayed.push_back({Ref<GameObject>(obj), Time::state().time + delay});
    return;
  }
  if (obj->IsDestroyPending()) return;
  obj->MarkDestroyPending();
  W().pendingDestroy.push_back(Ref<GameObject>(obj));
}

void World::DestroyImmediate(GameObject* obj) { RemoveNow(obj); }

// ---- tree ----

// Puts a detached object into the tree (under `parent`, or as a root); activation runs here.
static GameObject* Attach(std::unique_ptr<GameObject> obj, GameObject* parent) {
  GameObject* raw = obj.get();
  if (parent) {
    // Hand ownership to the parent through SetParent's detached path.
    obj.release();
    raw->SetParent(parent);
  } else {
    World::AddRoot(std::move(obj));
    raw->PropagateActive(true);
  }
  return raw;
}

GameObject* World::Create(const std::string& name, GameObject* parent) {
  return Attach(std::make_unique<GameObject>(name), parent);
}

static std::unique_ptr<GameObject> CloneTree(const GameObject* src, CloneMap& map,
                                             std::vector<std::pair<Component*, Component::Hooks>>& comps,
                                             std::string name) {
  auto g = std::make_unique<GameObject>(std::move(name));
  map.Add(src, g.get());
  g->tag = src->tag;
  g->layer = src->layer;
  g->transform.localPosition = src->transform.localPosition;
  g->transform.localScale = src->transform.localScale;
  g->transform.localRotation = src->transform.localRotation;
  g->activeSelf_ = src->activeSelf();
  g->components_.reserve(src->components().size());
  g->children_.reserve(src->children().size());
  for (auto& c : src->components()) {
    auto copy = c->Clone();
    if (!copy) {
      Log::Error("Instantiate: component ", typeid(*c).name(), " on '", src->name, "' cannot be cloned");
      continue;
    }
    map.Add(c.get(), copy.get());
    copy->go_ = g.get();
    copy->hooks_ = c->hooks_;
    g->NoteHooks(c->hooks_);
    comps.push_back({copy.get(), c->hooks_});
    g->components_.push_back(std::move(copy));
  }
  for (auto& ch : src->children()) {
    auto cc = CloneTree(ch.get(), map, comps, ch->name);
    cc->parent_ = g.get();
    cc->siblingHint_ = g->children_.size();
    g->children_.push_back(std::move(cc));
  }
  return g;
}

namespace {

// The map and component list of one clone, kept between clones so projectiles and effects allocate only
// the objects themselves. A clone made from inside OnCloned gets a fresh pair.
struct CloneScratch {
  CloneMap map;
  std::vector<std::pair<Component*, Component::Hooks>> comps;
  bool busy = false;
};

std::unique_ptr<GameObject> CloneWithRefs(const GameObject* original) {
  static thread_local CloneScratch shared;
  CloneScratch local;
  CloneScratch& s = shared.busy ? local : shared;
  s.busy = true;
  s.map.Clear();
  s.comps.clear();
  std::string name;
  name.reserve(original->name.size() + 7);
  name.append(original->name).append("(Clone)");
  auto clone = CloneTree(original, s.map, s.comps, std::move(name));
  for (auto& [c, h] : s.comps) c->OnCloned(s.map);
  s.busy = false;
  return clone;
}

}  // namespace

GameObject* World::Instantiate(const GameObject* original, GameObject* parent) {
  if (!original) {
    Log::Error("Instantiate of a missing template");
    return nullptr;
  }
  return Attach(CloneWithRefs(original), parent);
}

GameObject* World::Instantiate(const GameObject* original, Vector3 worldPos, GameObject* parent) {
  if (!original) return Instantiate(original, parent);
  // Place before activation so set-up code sees its final position.
  auto clone = CloneWithRefs(original);
  bool was = clone->activeSelf_;
  clone->activeSelf_ = false;
  GameObject* raw = Attach(std::move(clone), parent);
  raw->transform.SetPosition(worldPos);
  raw->SetActive(was);
  return raw;
}

void World::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  if (obj->parent()) obj->SetParent(nullptr, true);
  obj->persistent_ = true;
}

static GameObject* FindIn(GameObject* g, const std::function<bool(GameObject*)>& pred) {
  if (!g->activeInHierarchy() || g->IsDestroyPending()) return nullptr;
  if (pred(g)) return g;
  for (auto& c : g->children())
    if (auto* f = FindIn(c.get(), pred)) return f;
  return nullptr;
}
static void FindAllIn(GameObject* g, const std::function<bool(GameObject*)>& pred, std::vector<GameObject*>& out) {
  if (!g->activeInHierarchy() || g->IsDestroyPending()) return;
  if (pred(g)) out.push_back(g);
  for (auto& c : g->children()) FindAllIn(c.get(), pred, out);
}

GameObject* World::Find(const std::string& name) {
  for (auto& r : W().roots)
    if (auto* f = FindIn(r.get(), [&](GameObject* g) { return g->name == name; })) return f;
  return nullptr;
}
GameObject* World::FindWithTag(const std::string& tag) {
  for (auto& r : W().roots)
    if (auto* f = FindIn(r.get(), [&](GameObject* g) { return g->tag == tag; })) return f;
  return nullptr;
}
std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (auto& r : W().roots) FindAllIn(r.get(), [&](GameObject* g) { return g->tag == tag; }, out);
  return out;
}

const std::vector<std::unique_ptr<GameObject>>& World::Roots() { return W().roots; }

std::unique_ptr<GameObject> World::TakeRoot(GameObject* obj) {
  auto& roots = W().roots;
  for (auto it = roots.begin(); it != roots.end(); ++it)
    if (it->get() == obj) {
      auto o = std::move(*it);
      roots.erase(it);
      return o;
    }
  return nullptr;
}
void World::AddRoot(std::unique_ptr<GameObject> obj) {
  obj->parent_ = nullptr;
  W().roots.push_back(std::move(obj));
}

void World::RemoveAllNonPersistent() {
  std::vector<GameObject*> doomed;
  for (auto& r : W().roots)
    if (!r->persistent_) doomed.push_back(r.get());
  for (auto* g : doomed) RemoveNow(g);
}

void World::OnObjectAttached(GameObject* obj) {}

// ---- loop ----

void World::AddFixedStepSystem(void* key, std::function<void()> step, std::function<void()> reset) {
  for (auto& s : W().systems)
    if (s.key == key) return;
  W().systems.push_back({key, std::move(step), std::move(reset)});
}

void World::StepFixed() {
  auto& w = W();
  auto& ts = Time::state();
  ts.inFixedStep = true;
  ts.fixedTime += ts.fixedDeltaTime;
  ++ts.fixedSteps;
  RunStarts();
  w.fixed.Run([](Component* c) { c->FixedUpdate(); });
  ResumeTasks(true);
  for (size_t i = 0; i < w.systems.size(); ++i) w.systems[i].step();
  ts.inFixedStep = false;
  ProcessRemovals();
}

void World::Tick(double realSeconds) {
  auto& w = W();
  auto& ts = Time::state();
  w.inTick = true;
  double real = std::clamp(realSeconds, 0.0, static_cast<double>(ts.maximumDeltaTime));
  ++ts.frameCount;
  ts.unscaledDeltaTime = static_cast<float>(real);
  ts.deltaTime = static_cast<float>(real * ts.timeScale);
  ts.unscaledTime += real;
  ts.time += real * ts.timeScale;

  Dispatcher::Drain();
  SceneManager::Poll();

  w.accumulator += real * ts.timeScale;
  // The clamp above bounds the catch-up: at most maximumDeltaTime / fixedDeltaTime steps per frame.
  const double fdt = ts.fixedDeltaTime;
  while (w.accumulator + 1e-9 >= fdt) {
    w.accumulator -= fdt;
    StepFixed();
  }
  if (w.accumulator < 0) w.accumulator = 0;

  RunStarts();
  w.updates.Run([](Component* c) { c->Update(); });
  ResumeTasks(false);
  w.late.Run([](Component* c) { c->LateUpdate(); });
  ProcessRemovals();
  Input::EndFrame();
  w.inTick = false;
  SceneManager::ApplyPending();
  if (w.afterFrame) {
    auto fn = std::move(w.afterFrame);
    w.afterFrame = nullptr;
    fn();
  }
}

void World::SetAfterFrameAction(std::function<void()> fn) { W().afterFrame = std::move(fn); }

bool World::InTick() { return W().inTick; }

void World::Reset() {
  auto& w = W();
  std::vector<GameObject*> all;
  for (auto& r : w.roots) all.push_back(r.get());
  for (auto* g : all) RemoveNow(g);
  w.roots.clear();
  for (auto& t : w.tasks) t->DestroyFrame();
  w.tasks.clear();
  w.updates.items.clear();
  w.fixed.items.clear();
  w.late.items.clear();
  w.starts.items.clear();
  w.pendingDestroy.clear();
  w.delayed.clear();
  w.accumulator = 0;
  w.afterFrame = nullptr;
  for (auto& s : w.systems)
    if (s.reset) s.reset();
  Time::Reset();
  Input::Reset();
  SceneManager::ResetState();
  Dispatcher::Drain();
}

size_t World::ObjectCount() {
  size_t n = 0;
  std::function<void(GameObject*)> count = [&](GameObject* g) {
    ++n;
    for (auto& c : g->children()) count(c.get());
  };
  for (auto& r : W().roots) count(r.get());
  return n;
}
size_t World::TaskCount() {
  size_t n = 0;
  for (auto& t : W().tasks) n += t->done ? 0 : 1;
  return n;
}

}  // namespace qv
