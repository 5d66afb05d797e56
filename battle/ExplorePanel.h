#pragma once
// The exploration stage panel: the chosen stage's picture, name, the opponent's six heroes with their
// levels ("M" for level 11), the reward markers, and the start button.
//
//   UpdatePanel(button)   fills the panel from a stage button
//   TaskOnClick()         start: passes the server gate, checks the deck, then starts the battle against
//                         the stage's bot; the start button stays unpressable until the panel is shown anew
//
// StartWhenOpen is the shared start of the map's and the mine's panels.
#include <array>
#include <string>

#include "battle/GameInfo.h"
#include "data/MatchEntry.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Button;
class Image;
class Label;
class ExploreButton;

class ExplorePanel : public Component {
 public:
  QV_CLONEABLE(ExplorePanel)

  Ref<Image> exploreImage;
  std::string coinAtlas = "Coin-";  // coin sprites by grade
  std::string groupAtlas;           // group icons are named after the group
  Ref<Label> title;
  Ref<Label> stageInfo;
  Ref<GameObject> RewardMsOBJ, RewardCoinOBJ;
  Ref<Label> rewardGoldText;
  Ref<Label> rewardCoinButton;  // the coin display
  Ref<Button> StartButton;
  GameInfo gameInfo;
  std::string opTeam;
  std::array<Ref<Image>, 6> opTeamHeroes;
  std::array<Ref<Label>, 6> opHeroesLV;

  void UpdatePanel(const ExploreButton& button);
  void TaskOnClick();

  void OnEnable() override;
  void OnDisable() override;

  // The level as the panel shows it: "M" for the top level 11.
  static std::string LevelText(int level);
  // Passes the gate and the deck check, then starts the battle; `start` stays unpressable.
  static Task StartWhenOpen(Ref<Button> start, GameInfo info, MatchEntry opponent);
};

}  // namespace qv
