#pragma once
// One stage of the exploration map, and the highest-stage button that stands after the last regular
// stage (a random mode and a newly generated bot deck every time it is shown).
#include <string>

#include "battle/GameInfo.h"
#include "battle/StageCatalogue.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Button;
class Image;
class ExplorePanel;
class StageController;

class ExploreButton : public Component {
 public:
  QV_CLONEABLE(ExploreButton)

  Ref<Image> FlagOBJ;
  int stage = 1;
  std::string title;
  ExploreGroup stageGroup = ExploreGroup::None;
  std::string exploreSprite;
  Ref<ExplorePanel> explorePanel;
  Ref<StageController> stageController;
  float stageDifficulty = 1.0f;
  GameInfo gameInfo;
  std::string opTeam;
  Ref<Button> button;  // default: the Button on the same object

  // Takes a stage of the map data.
  void Configure(const StageEntry& entry);
  virtual void MakeGameInfo();
  void TaskOnClick();

  void OnEnable() override;
  void OnDisable() override;
};

class MaxExploreButton : public ExploreButton {
 public:
  QV_CLONEABLE(MaxExploreButton)
  static constexpr int kBotGrade = 13;
  void MakeGameInfo() override;
};

}  // namespace qv
