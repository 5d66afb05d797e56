/*
 * Builds a stage's battle description whenever its button is enabled, and hands it with the
 * opponent's deck to the stage panel on a click. Configure has to run before the button is
 * enabled, since MakeGameInfo copies the fields it sets.
 */
#include "battle/ExploreButton.h"

#include "battle/ExplorePanel.h"
#include "battle/StageController.h"
#include "data/DBManager.h"
#include "platform/engine/Random.h"
#include "platform/ui/Selectable.h"

namespace qv {

void ExploreButton::Configure(const StageEntry& e) {
  stage = e.stage;
  title = e.title;
  stageGroup = e.stageGroup;
  exploreSprite = e.picture;
  stageDifficulty = e.stageDifficulty;
  opTeam = e.opTeam;
}

void ExploreButton::MakeGameInfo() {
  gameInfo = GameInfo(GameType::Exploration, PlayType::PVP, GameMode::Standard, stage, title, stageGroup,
                      stageDifficulty);
}

void MaxExploreButton::MakeGameInfo() {
  const auto mode = static_cast<GameMode>(Random::Range(0, 4));
  gameInfo = GameInfo(GameType::Exploration, PlayType::PVP, mode, stage, title, stageGroup, 1.0f);
  if (auto* db = DBManager::Instance()) {
    const int groupIndex = Random::Range(-1, db->nGroup - 1);
    opTeam = db->MakeBotDeckInfo(groupIndex, kBotGrade);
  }
}

void ExploreButton::OnEnable() {
  MakeGameInfo();
  if (!button) button = Ref<Button>(GetComponent<Button>());
  Ref<ExploreButton> self(this);
  if (auto* b = button.get())
    b->onClick.Add(this, [self] {
      if (self) self->TaskOnClick();
    });
}

// Removes the handler by the same owner that OnEnable registered, so showing the button repeatedly
// doesn't pile up clicks.
void ExploreButton::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
}

void ExploreButton::TaskOnClick() {
  if (auto* sc = stageController.get()) sc->SnapTo(gameObject());
  ExplorePanel* panel = explorePanel.get();
  if (!panel) return;
  // Switching an open panel off first lets its OnDisable hide the reward markers before
  // UpdatePanel sets them, and its OnEnable make the start button pressable again.
  if (panel->gameObject()->activeSelf()) panel->gameObject()->SetActive(false);
  panel->UpdatePanel(*this);
  panel->gameObject()->SetActive(true);
}

}  // namespace qv
