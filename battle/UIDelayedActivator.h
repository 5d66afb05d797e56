#pragma once
// UIDelayedActivator: the pause panel of the battle scenes. Showing the panel object starts
// UIActivate(0.1): after the delay its `content` appears, and after the same delay again the battle
// freezes (time scale 0). UIDeactivate(t) unfreezes at once and hides the panel object after t.
//
// The waits are in real time, so they run while the battle is frozen. Hiding the panel object stops its
// pending steps (the tasks die with it). Freezing and unfreezing happen only in the battle scenes
// ("Game", "SoloGame"); elsewhere the panel only shows and hides.
#include "platform/engine/GameObject.h"

namespace qv {

class UIDelayedActivator : public Component {
 public:
  QV_CLONEABLE(UIDelayedActivator)
  Ref<GameObject> content;  // made visible after the delay; hidden whenever the panel is shown anew

  void UIActivate(float time);
  void UIDeactivate(float time);
  // Stops the pending steps (a freeze still to come) and leaves the time scale alone.
  void CancelPending() { pending_.Stop(); }

  void OnEnable() override;
  void OnCloned(const CloneMap& map) override { map.Remap(content); }

 private:
  Task Activate(float time);
  Task Deactivate(float time);
  TaskHandle pending_;
};

bool IsBattleScene();

}  // namespace qv
