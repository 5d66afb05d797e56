#include "battle/ResultLosePanel.h"

#include "battle/GameManager.h"
#include "battle/ResultPanelManager.h"
#include "battle/SceneChanger.h"
#include "platform/ui/Selectable.h"

namespace qv {

void ResultLosePanel::UpdatePanel(int rValueChanged, int highest) {
  const auto* gm = GameManager::Instance();
  if (gm && gm->currentGameInfo.gameType == GameType::Ranked)
    league.Show(rValueChanged);
  else if (auto* p = league.RankChangedPanel.get())
    p->SetActive(false);
}

void ResultLosePanel::OnEnable() {
  if (auto* b = goToMenuButton.get())
    b->onClick.Add(this, [] {
      if (auto* sc = SceneChanger::Instance())
        sc->LoadSceneAsyncByName(MenuSceneName());
      else
        SceneChanger::LoadSceneByName(MenuSceneName());
    });
}

void ResultLosePanel::OnDisable() {
  if (auto* b = goToMenuButton.get()) b->onClick.Remove(this);
}

}  // namespace qv
