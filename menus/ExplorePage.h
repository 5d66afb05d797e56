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

class EnchantCoinButton;
class ExplorePanel;
class Label;
class RectTransform;
class StageController;

// The map follows the player record: it opens again whenever the record is (re)loaded. A fresh record's
// progress is 0, which would open no stage at all; the first stage is always open (progress at least 1),
// as the first battles need it.
class ExploreMap : public Component {
 public:
  QV_CLONEABLE(ExploreMap)
  Ref<StageController> controller;
  Ref<RectTransform> content;
  Ref<RectTransform> view;  // the scroll view's viewport: its height is measured when scrolling
  float viewHeight = 700;   // used while the view has no size yet

  // The progress the map opens: the record's, at least 1.
  static int MapProgress(int recordStage);
  // The scroll position that puts content-local height `yFromTop` in the middle of the view.
  static float ScrollFor(float yFromTop, float contentHeight, float viewHeight);
  void Refresh();
  void CenterOnCurrent();
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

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

// On the stage panel: the first-clear moonstone marker follows the map's progress, so that a fresh
// record (progress 0) sees it on stage 1, whose first win advances the progress and pays.
class FirstClearMarker : public Component {
 public:
  QV_CLONEABLE(FirstClearMarker)
  Ref<ExplorePanel> panel;
  void OnEnable() override;
};

// On the stage panel: the enchant coin the stage pays, as the menus' coin display with what it adds to
// the dice roll, in the player's language.
class StageRewardCoin : public Component {
 public:
  QV_CLONEABLE(StageRewardCoin)
  Ref<ExplorePanel> panel;
  Ref<EnchantCoinButton> coin;
  Ref<Label> info;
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
