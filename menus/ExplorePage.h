#pragma once
// The main menu's exploration page ("explore", GameManager.sceneNumber 0): the scrolling world map of the
// 41 regular stages (assets/stages.json) with the highest stage above them, the stage panel with the
// opponent's heroes, the rewards and the battle mode, and the mine with its reward cooldown.
//
//   BuildExplorePage(root)   the page (map, stage panel, mine); RegisterExplorePage() registers it
//   ExploreMap               keeps the map scrolled to the player's current stage
//   StageModeBanner          on the stage panel: the battle mode's name and what it changes, shown for
//                            any mode but Standard (the highest stage draws a random one on every visit)
//   MineCooldown             the mine's advertisement bonus: "ready" or the time until it is
#include "heroes/GameEnums.h"
#include "platform/engine/GameObject.h"

namespace qv {

class ExplorePanel;
class Label;
class RectTransform;
class StageController;

class ExploreMap : public Component {
 public:
  QV_CLONEABLE(ExploreMap)
  Ref<StageController> controller;
  Ref<RectTransform> content;
  float viewHeight = 700;

  // The scroll position that puts content-local height `yFromTop` in the middle of the view.
  static float ScrollFor(float yFromTop, float contentHeight, float viewHeight);
  void CenterOnCurrent();
  void LateUpdate() override;
  void OnEnable() override { pending_ = true; }

 private:
  bool pending_ = true;
};

class StageModeBanner : public Component {
 public:
  QV_CLONEABLE(StageModeBanner)
  Ref<ExplorePanel> panel;
  Ref<GameObject> banner;
  Ref<Label> modeName, modeDesc;

  void OnEnable() override;
};

class MineCooldown : public Component {
 public:
  QV_CLONEABLE(MineCooldown)
  Ref<Label> text;
  Ref<GameObject> TimerImage;

  void OnEnable() override;
  void Update() override;

 private:
  void Refresh();
  float sinceRefresh_ = 1;  // the first frame refreshes
};

void RegisterExplorePage();
void BuildExplorePage(GameObject& root);

}  // namespace qv
