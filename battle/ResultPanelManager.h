#pragma once
// The result screen of the battle scenes: when the battle manager has settled a battle it hides both
// boards and the music and shows the win, lose or mine panel.
//
//   GameFinished(bWin, rValueChanged)   rValueChanged: the player's rank point change (0 outside ranked)
//   GoToMenuClicked()                   back to the menu through the loading scene
//
// The manager registers itself with GameManager when the scene starts (Start). The menu scene is "Menu";
// while a build has no menu scene, the start screen ("Start") takes its place.
#include "battle/GameInfo.h"
#include "platform/engine/GameObject.h"

namespace qv {

class ResultWinPanel;
class ResultLosePanel;
class ResultMinePanel;

// The scene the result screens return to.
const char* MenuSceneName();
// Back to that scene through "Loading" (directly when no scene changer exists).
void ReturnToMenu();

class ResultPanelManager : public Component {
 public:
  QV_CLONEABLE(ResultPanelManager)

  Ref<ResultWinPanel> WinPanel;
  Ref<ResultLosePanel> LosePanel;
  Ref<ResultMinePanel> MinePanel;
  Ref<GameObject> PlayerBoard, OpponentBoard;
  Ref<GameObject> BGMplayer;
  GameInfo currentGameInfo;
  int highestNum = 0;

  void GameFinished(bool bWin, int rValueChanged);
  void GoToMenuClicked();

  void Start() override;
  void OnEnable() override;
};

}  // namespace qv
