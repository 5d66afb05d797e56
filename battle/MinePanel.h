#pragma once
// The mine's entry: MineButton opens MinePanel; the panel starts a solo battle against the board that
// never moves ("MINE").
#include "battle/GameInfo.h"
#include "data/MatchEntry.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Button;
class Label;
class MinePanel;

inline constexpr const char* kMineDeck = "6,1|6,1|6,1|6,1|6,1|6,1|";

class MineButton : public Component {
 public:
  QV_CLONEABLE(MineButton)
  Ref<MinePanel> minePanel;
  Ref<Button> button;  // default: the Button on the same object

  void TaskOnClick();
  void OnEnable() override;
  void OnDisable() override;
};

class MinePanel : public Component {
 public:
  QV_CLONEABLE(MinePanel)
  GameInfo mineGameInfo{GameType::Mine, PlayType::Solo, GameMode::Standard};
  MatchEntry opInfo;
  Ref<Label> title;
  Ref<Button> StartButton;

  void TaskOnClick();
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace qv
