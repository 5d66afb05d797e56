#pragma once
// SceneChanger: every scene change of the game goes through the scene "Loading", which reloads the player
// record and checks the server before it shows `nextScene`. One instance survives scene changes.
//
//   SceneChanger::Instance()->LoadSceneAsyncByName("Menu");   nextScene = "Menu", open "Loading" now
//   SceneChanger::LoadSceneByName("Login");                    open a scene directly
//
// A name that is not a registered scene is refused with a logged error (the current scene stays).
#include <string>

#include "platform/engine/SingleInstance.h"

namespace qv {

inline constexpr const char* kLoadingScene = "Loading";

class SceneChanger : public SingleInstance<SceneChanger> {
 public:
  std::string nextScene;

  void LoadSceneAsyncByName(const std::string& name);
  static void LoadSceneByName(const std::string& name);

  // The instance, created on an object of its own when no scene made one.
  static SceneChanger* Ensure();
};

}  // namespace qv
