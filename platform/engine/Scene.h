#pragma once
// Scenes by name.
//
//   SceneManager::Register("Game", build, prepare);   build runs on the main thread and creates the
//                                                     scene's objects; prepare (optional) runs on a
//                                                     worker thread first and may only read files and
//                                                     fill data the build step then uses.
//   SceneManager::LoadScene("Game");                  at the end of the current frame (at once outside
//                                                     a frame): every non-persistent object is removed,
//                                                     then the scene is built.
//   auto op = SceneManager::LoadSceneAsync("Game");   prepare runs in the background; op->progress()
//   op->allowSceneActivation = false;                 rises to 0.9 and holds there until activation is
//                                                     allowed; then the scene switches at a frame end
//                                                     and op->isDone() turns true (progress 1).
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/Event.h"

namespace qv {

class SceneLoadOperation {
 public:
  ~SceneLoadOperation();
  float progress() const { return progress_.load(); }
  bool isDone() const { return done_.load(); }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return name_; }

  // Engine side.
  std::string name_;
  std::atomic<float> progress_{0};
  std::atomic<bool> prepared_{false};
  std::atomic<bool> done_{false};
  std::thread worker_;
};

class SceneManager {
 public:
  using Build = std::function<void()>;
  // Progress argument: the prepare step may report 0..1 of its own work.
  using Prepare = std::function<void(std::atomic<float>& progress)>;

  static void Register(const std::string& name, Build build, Prepare prepare = nullptr);
  static bool Has(const std::string& name);
  static void LoadScene(const std::string& name);
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  static const std::string& ActiveSceneName();

  // Raised after a scene is built, with its name.
  static Event<const std::string&>& sceneLoaded();

  // Engine side.
  static void Poll();
  static void ApplyPending();
  static void ResetState();
  static void ClearRegistry();
};

}  // namespace qv
