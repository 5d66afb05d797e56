#pragma once
// The world: every object of the running scene, the frame loop and the safe points where the tree
// changes. One world per process; tests reset it through HeadlessApp.
//
// One frame, World::Tick(realSeconds):
//   1. clocks advance (a real frame longer than maximumDeltaTime is clamped; the rest is dropped)
//   2. work posted from other threads runs (Dispatcher)
//   3. fixed steps while the scaled accumulator allows, each: pending Starts, FixedUpdate,
//      NextFixedStep tasks, physics contacts, removals
//   4. pending Starts, Update, tasks (time, predicate, next frame, async), LateUpdate
//   5. removals due now (deferred and delayed Destroy), then a requested scene change
//
// Safety: objects created during a pass are not called by that pass; objects destroyed during a pass
// stay until the next safe point but are skipped by the remaining callbacks of the pass.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace qv {

class World {
 public:
  // Creates a new active root object (or a child of `parent`).
  static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
  // Clones `original` with its components and children. The clone is named "<name>(Clone)", keeps the
  // original's active flag (templates are inactive: fill the clone in, then SetActive(true)).
  static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
  static GameObject* Instantiate(const GameObject* original, Vector3 worldPos, GameObject* parent);
  // Removal: at the next safe point, after `delay` scaled seconds, or at once.
  static void Destroy(GameObject* obj, float delay = 0);
  static void DestroyImmediate(GameObject* obj);
  // Marks a root object to survive scene changes.
  static void DontDestroyOnLoad(GameObject* obj);

  // Lookup among active objects.
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
  template <class T>
  static T* FindObjectOfType();
  static const std::vector<std::unique_ptr<GameObject>>& Roots();

  // The loop.
  static void Tick(double realSeconds);
  // Runs one fixed step now, outside the frame accounting (tests and the simulator).
  static void StepFixed();
  static bool InTick();
  // Systems below the game (physics) run after each fixed step's FixedUpdate pass.
  static void AddFixedStepSystem(void* key, std::function<void()> step, std::function<void()> reset);

  // Removes every object (persistent ones too), tasks and clocks. Tests and program exit.
  static void Reset();
  static size_t ObjectCount();
  static size_t TaskCount();

  // Engine side.
  static void ComponentEnabledChanged(Component* c, bool on);
  static void RegisterTask(std::shared_ptr<TaskState> t);
  static void RunTaskNow(TaskState* t);
  static void RemoveAllNonPersistent();
  static void OnObjectAttached(GameObject* obj);
  static std::unique_ptr<GameObject> TakeRoot(GameObject* obj);
  static void AddRoot(std::unique_ptr<GameObject> obj);
  static void SetAfterFrameAction(std::function<void()> fn);
};

// Short forms as game code uses them.
inline GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr) {
  return World::Instantiate(original, parent);
}
inline void Destroy(GameObject* obj, float delay = 0) { World::Destroy(obj, delay); }
inline void DestroyImmediate(GameObject* obj) { World::DestroyImmediate(obj); }

template <class T>
T* World::FindObjectOfType() {
  for (auto& r : Roots())
    if (auto* p = r->GetComponentInChildren<T>(false)) return p;
  return nullptr;
}

}  // namespace qv
