#pragma once
// StageController: the exploration map. When shown it opens the stages up to the player's progress,
// marks the current one with the focused flag, lifts the clouds of cleared groups of six, and scrolls to
// the current stage (or to the area after the last regular stage once all are cleared).
#include <vector>

#include "platform/engine/GameObject.h"

namespace qv {

class ExploreButton;
class RectTransform;

class StageController : public Component {
 public:
  QV_CLONEABLE(StageController)

  std::vector<Ref<ExploreButton>> stages;
  std::vector<Ref<GameObject>> stageClouds;
  int stage = 0;
  Ref<GameObject> scrollRect;  // the view
  Ref<RectTransform> contentPanel;
  std::string worldMapFlags;  // sprite prefix of the flags ("" : "focusedFlag" / "normalFlag")
  Ref<GameObject> groupLastStages;
  int stageLimit = 41;
  int nGroup = 8;

  // Progress override for tools and tests; < 0: the player record's.
  int progressOverride = -1;

  void Refresh();
  void SnapTo(GameObject* target);
  void OnEnable() override { Refresh(); }
};

}  // namespace qv
