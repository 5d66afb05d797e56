/*
 * Checks scene names before changing scene, and routes the indirect change through the loading
 * scene.
 */
#include "battle/SceneChanger.h"

#include "platform/engine/Scene.h"
#include "platform/services/Log.h"

namespace qv {

void SceneChanger::LoadSceneAsyncByName(const std::string& name) {
  if (!SceneManager::Has(name)) {
    Log::Error("scene change: no scene named \"", name, "\"");
    return;
  }
  // Stored before the loading scene opens, because SceneLoading reads it there; a refused name
  // leaves the earlier value untouched.
  nextScene = name;
  LoadSceneByName(kLoadingScene);
}

void SceneChanger::LoadSceneByName(const std::string& name) {
  if (!SceneManager::Has(name)) {
    Log::Error("scene change: no scene named \"", name, "\"");
    return;
  }
  SceneManager::LoadScene(name);
}

SceneChanger* SceneChanger::Ensure() {
  if (auto* s = Instance()) return s;
  GameObject* go = World::Create("SceneChanger");
  return go->AddComponent<SceneChanger>();
}

}  // namespace qv
