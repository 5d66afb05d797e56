/*
 * Keeps a registry of named scene builders and switches scenes by removing the world's
 * non-persistent objects, then running the chosen builder. All state sits in one function-local
 * static. A load requested during a tick is only recorded, and an async load may prepare on its
 * own thread; ApplyPending, which World::Tick calls once its tick flag is down, carries out both.
 */
#include "platform/engine/Scene.h"

#include <map>

#include "platform/engine/World.h"
#include "platform/services/Log.h"

namespace qv {
namespace {
struct SceneDef {
  SceneManager::Build build;
  SceneManager::Prepare prepare;
};
struct SceneState {
  std::map<std::string, SceneDef> registry;
  std::string active;
  std::string pending;
  std::shared_ptr<SceneLoadOperation> op;
  Event<const std::string&> loaded;
};
SceneState& S() {
  static SceneState s;
  return s;
}

void BuildNow(const std::string& name) {
  auto it = S().registry.find(name);
  if (it == S().registry.end()) {
    Log::Error("LoadScene: no scene named '", name, "'");
    return;
  }
  World::RemoveAllNonPersistent();
  // Set after the removals, so their hooks still see the old name, and before the build, which
  // sees the new one.
  S().active = name;
  Log::Step("scene '", name, "' loaded");
  if (it->second.build) it->second.build();
  S().loaded.Invoke(name);
}
}  // namespace

SceneLoadOperation::~SceneLoadOperation() {
  if (worker_.joinable()) worker_.join();
}

void SceneManager::Register(const std::string& name, Build build, Prepare prepare) {
  S().registry[name] = SceneDef{std::move(build), std::move(prepare)};
}
bool SceneManager::Has(const std::string& name) { return S().registry.count(name) > 0; }
const std::string& SceneManager::ActiveSceneName() { return S().active; }
Event<const std::string&>& SceneManager::sceneLoaded() { return S().loaded; }

void SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) {
    Log::Error("LoadScene: no scene named '", name, "'");
    return;
  }
  // The last request in a tick wins: "A" then "B" builds only B.
  if (World::InTick()) S().pending = name;
  else BuildNow(name);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->name_ = name;
  auto it = S().registry.find(name);
  if (it == S().registry.end()) {
    Log::Error("LoadSceneAsync: no scene named '", name, "'");
    op->done_ = true;
    return op;
  }
  if (S().op && !S().op->isDone()) {
    Log::Error("LoadSceneAsync: '", S().op->sceneName(), "' is still loading; '", name, "' refused");
    // A refused load comes back done with progress still 0, so waiting on it ends at once.
    op->done_ = true;
    return op;
  }
  if (auto prep = it->second.prepare) {
    // A raw pointer is enough because the destructor joins the worker; a shared one could be
    // released last on the worker, which would then join itself.
    SceneLoadOperation* raw = op.get();
    op->worker_ = std::thread([raw, prep] {
      std::atomic<float> local{0};
      prep(local);
      raw->progress_ = 0.9f;
      raw->prepared_ = true;
    });
  } else {
    op->progress_ = 0.9f;
    op->prepared_ = true;
  }
  S().op = op;
  return op;
}

void SceneManager::Poll() {}

void SceneManager::ApplyPending() {
  auto& s = S();
  if (s.op && s.op->prepared_ && s.op->allowSceneActivation && !s.op->isDone()) {
    auto op = s.op;
    if (op->worker_.joinable()) op->worker_.join();
    BuildNow(op->name_);
    op->progress_ = 1.f;
    op->done_ = true;
    s.op.reset();
  }
  // Comes after the async switch, so when both are due the plain LoadScene is built last.
  if (!s.pending.empty()) {
    std::string name = std::move(s.pending);
    s.pending.clear();
    BuildNow(name);
  }
}

void SceneManager::ResetState() {
  auto& s = S();
  // Waits for a running prepare to return. The registry is kept, so scenes can be loaded again.
  if (s.op && s.op->worker_.joinable()) s.op->worker_.join();
  s.op.reset();
  s.pending.clear();
  s.active.clear();
  s.loaded.Clear();
}

void SceneManager::ClearRegistry() { S().registry.clear(); }

}  // namespace qv
