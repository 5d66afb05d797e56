/*
 * Two components lead the player into the mine battle: one click shows the panel object, the next
 * starts a task with the game info and opponent entry that the panel filled in when it was
 * enabled. Each adds its click handler in OnEnable, keyed by its own address, and removes it by
 * that key in OnDisable.
 */
#include "battle/MinePanel.h"

#include "battle/ExplorePanel.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace qv {

void MineButton::TaskOnClick() {
  if (auto* p = minePanel.get()) p->gameObject()->SetActive(true);
}

void MineButton::OnEnable() {
  if (!button) button = Ref<Button>(GetComponent<Button>());
  Ref<MineButton> self(this);
  if (auto* b = button.get())
    b->onClick.Add(this, [self] {
      if (self) self->TaskOnClick();
    });
}

void MineButton::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
}

void MinePanel::OnEnable() {
  mineGameInfo = GameInfo(GameType::Mine, PlayType::Solo, GameMode::Standard);
  opInfo = MatchEntry(std::string(kBotPlayerID), "MINE", 1000, kMineDeck);
  if (auto* t = title.get()) t->text = "MINE";
  if (auto* b = StartButton.get()) {
    b->interactable = true;
    // The handler holds a Ref and tests it at click time, not a bare pointer.
    Ref<MinePanel> self(this);
    b->onClick.Add(this, [self] {
      if (self) self->TaskOnClick();
    });
  }
}

void MinePanel::OnDisable() {
  if (auto* b = StartButton.get()) b->onClick.Remove(this);
}

void MinePanel::TaskOnClick() {
  StartTask(ExplorePanel::StartWhenOpen(StartButton, mineGameInfo, opInfo));
}

}  // namespace qv
