#pragma once
// SceneLoading: the scene "Loading". When shown it reloads the player record; once that has loaded it
// waits for the server status, loads SceneChanger's `nextScene` in the background and shows it only when
// the server check passes (otherwise the loading screen stays, the notice overlay says why).
//
// Without a player-data manager or a signed-in player (tools, the very first start) the record step is
// skipped. The gate is read once per load: the check consumes the status it read. The wait after the
// check is in real time, so a frozen battle time scale cannot hold the screen.
#include <memory>

#include "platform/engine/GameObject.h"

namespace qv {

class Label;
class SceneLoadOperation;

class SceneLoading : public Component {
 public:
  QV_CLONEABLE(SceneLoading)
  static constexpr float kShowDelaySeconds = 2.0f;

  bool bWaitingLoad = false;
  bool bLoading = false;
  Ref<Label> tipText;
  Ref<Label> progressText;  // optional: "Loading 75%"

  void OnEnable() override;
  void OnDisable() override;

  // The record has loaded (the database manager's event, or the reload's completion).
  void PlayerLoaded();

 private:
  Task LoadNext();
  std::shared_ptr<SceneLoadOperation> op_;
};

}  // namespace qv
