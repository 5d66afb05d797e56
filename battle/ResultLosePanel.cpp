/*
 * Fills the lose panel from the GameManager's state: the reason for the loss, the league line for
 * ranked battles and a notice when the settlement failed. With no GameManager it gives the
 * fallen-base reason and hides the other two.
 */
#include "battle/ResultLosePanel.h"

#include "battle/BattleTexts.h"
#include "battle/GameManager.h"
#include "battle/ResultPanelManager.h"
#include "platform/services/Localization.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace qv {

void ResultLosePanel::UpdatePanel(int rValueChanged, int highest) {
  const auto* gm = GameManager::Instance();
  if (auto* l = reasonText.get()) l->text = GameText(gm && gm->bSurrendered ? "YouGaveUp" : "BaseFallen");
  if (gm && gm->currentGameInfo.gameType == GameType::Ranked)
    league.Show(rValueChanged);
  else if (auto* p = league.RankChangedPanel.get())
    p->SetActive(false);
  // A result that could not be stored changed nothing; the player is told so.
  const bool failed = gm && gm->lastSettlement.failed;
  // Text and visibility are both set on each call, so a notice from an earlier failure does not
  // linger after a stored result.
  if (auto* l = saveProblemText.get()) {
    l->text = failed ? Localization::Instance().Text("Game", "ResultNotSaved") : std::string();
    l->gameObject()->SetActive(failed);
  }
}

void ResultLosePanel::OnEnable() {
  if (auto* b = goToMenuButton.get())
    b->onClick.Add(this, [] { ReturnToMenu(); });
}

void ResultLosePanel::OnDisable() {
  if (auto* b = goToMenuButton.get()) b->onClick.Remove(this);
}

}  // namespace qv
