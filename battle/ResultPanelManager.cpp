/*
 * Ends a battle on screen: GameFinished hides the boards and the music, takes the game info and
 * highest block from GameManager, and opens the panel that fits the result. Start gives
 * GameManager a reference to this object, and ReturnToMenu is the way out shared with the mine and
 * win panels.
 */
#include "battle/ResultPanelManager.h"

#include "battle/GameManager.h"
#include "battle/ResultLosePanel.h"
#include "battle/ResultMinePanel.h"
#include "battle/ResultWinPanel.h"
#include "battle/SceneChanger.h"
#include "platform/engine/Scene.h"

namespace qv {

const char* MenuSceneName() {
  return SceneManager::Has("Menu") ? "Menu" : "Start";
}

void ResultPanelManager::Start() {
  if (auto* gm = GameManager::Instance()) gm->resultPanelManager = Ref<ResultPanelManager>(this);
}

void ResultPanelManager::OnEnable() {
  if (const auto* gm = GameManager::Instance()) currentGameInfo = gm->currentGameInfo;
}

void ResultPanelManager::GameFinished(bool bWin, int rValueChanged) {
  if (auto* o = PlayerBoard.get()) o->SetActive(false);
  if (auto* o = OpponentBoard.get()) o->SetActive(false);
  if (auto* o = BGMplayer.get()) o->SetActive(false);
  const auto* gm = GameManager::Instance();
  highestNum = gm ? gm->endGameHighest : 0;
  if (gm) currentGameInfo = gm->currentGameInfo;
  // Mine is tested before bWin, so a mine battle gets its own panel whether it was won or lost.
  if (currentGameInfo.gameType == GameType::Mine) {
    if (auto* p = MinePanel.get()) {
      p->UpdatePanel(highestNum);
      p->gameObject()->SetActive(true);
    }
  } else if (bWin) {
    if (auto* p = WinPanel.get()) {
      // Filling comes before showing: the win panel's OnEnable hides rewards when the result was
      // not stored, and a later UpdatePanel would show them again.
      p->UpdatePanel(rValueChanged, highestNum);
      p->gameObject()->SetActive(true);
    }
  } else if (auto* p = LosePanel.get()) {
    p->UpdatePanel(rValueChanged, highestNum);
    p->gameObject()->SetActive(true);
  }
}

void ReturnToMenu() {
  if (auto* sc = SceneChanger::Instance())
    sc->LoadSceneAsyncByName(MenuSceneName());
  else
    SceneChanger::LoadSceneByName(MenuSceneName());
}

void ResultPanelManager::GoToMenuClicked() {
  ReturnToMenu();
}

}  // namespace qv
