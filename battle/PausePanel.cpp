/*
 * Buttons and keys open, relabel and close the pause panel, and a second component pauses the
 * board while a modal panel is shown. The panel goes away by two routes: Close uses the
 * activator's UIDeactivate, while the give-up confirmation and the battle's end cancel pending
 * work and set a flag that LateUpdate turns into a plain hide.
 */
#include "battle/PausePanel.h"

#include "battle/BattleTexts.h"
#include "battle/BoardController.h"
#include "battle/GameManager.h"
#include "battle/HeroesManager.h"
#include "battle/UIDelayedActivator.h"
#include "platform/engine/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/Selectable.h"

namespace qv {

bool PausePanel::BattleOver() const {
  const auto* gm = GameManager::Instance();
  return gm && gm->bGameEnded;
}

bool PausePanel::IsOpen() const {
  const UIDelayedActivator* p = panel.get();
  // A requested hide already counts as closed, so Close cannot start UIDeactivate between the
  // request and LateUpdate.
  return p && p->gameObject()->activeSelf() && !hideRequested_;
}

void PausePanel::Relabel() {
  if (auto* l = heading.get()) l->text = GameText(askingGiveUp_ ? "GiveUpQuestion" : "Paused");
  if (auto* l = prompt.get()) l->text = GameText(askingGiveUp_ ? "GiveUpWarning" : "HowToWin");
}

void PausePanel::Open(bool askGiveUp) {
  UIDelayedActivator* p = panel.get();
  if (!p || BattleOver()) return;
  // Set before Relabel, which picks its texts by this flag. A panel that is already active only
  // changes its texts, so the give-up question can replace the pause text in place.
  askingGiveUp_ = askGiveUp;
  Relabel();
  if (!p->gameObject()->activeSelf()) p->gameObject()->SetActive(true);  // shows, then freezes
}

void PausePanel::Close() {
  if (UIDelayedActivator* p = panel.get(); p && IsOpen()) p->UIDeactivate(0.1f);
}

void PausePanel::OnEnable() {
  Ref<PausePanel> self(this);
  if (auto* b = pauseButton.get())
    b->onClick.Add(this, [self] {
      if (self) self->Open(false);
    });
  if (auto* b = giveUpButton.get())
    b->onClick.Add(this, [self] {
      if (self) self->Open(true);
    });
  if (auto* b = resumeButton.get())
    b->onClick.Add(this, [self] {
      if (self) self->Close();
    });
  // The surrender itself is the SurrenderButton's; here the panel only steps aside without unfreezing
  // (the end sets its own slow motion), and its pending freeze must not come after it.
  if (auto* b = confirmGiveUpButton.get())
    b->onClick.Add(this, [self] {
      if (!self) return;
      if (auto* p = self->panel.get()) p->CancelPending();
      // Only a flag is set, so this handler does not deactivate the panel in the middle of its own
      // button's click.
      self->hideRequested_ = true;
    });
}

void PausePanel::OnDisable() {
  for (const Ref<Button>* b : {&pauseButton, &giveUpButton, &resumeButton, &confirmGiveUpButton})
    if (auto* button = b->get()) button->onClick.Remove(this);
}

void PausePanel::Update() {
  const bool over = BattleOver();
  if (auto* b = pauseButton.get()) b->interactable = !over;
  if (auto* b = giveUpButton.get()) b->interactable = !over;
  if (over) {
    // IsOpen turns false as soon as the flag is set, so the cancel and the request happen once per
    // showing, not in each frame after the end.
    if (IsOpen()) {
      if (auto* p = panel.get()) p->CancelPending();
      hideRequested_ = true;
    }
    return;
  }
  const bool key =
      Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::P) || Input::GetKeyDown(Key::Space);
  if (!key) return;
  // The panel is itself a modal panel, so its own state is tested before AnyOpen; in the other
  // order a key could not close it.
  if (IsOpen()) {
    Close();
  } else if (!ModalPanel::AnyOpen()) {
    Open(false);
  }
}

void PausePanel::LateUpdate() {
  if (!hideRequested_) return;
  hideRequested_ = false;
  if (auto* p = panel.get()) p->gameObject()->SetActive(false);
}

void BoardInputGate::Update() {
  BoardController* b = board.get();
  if (!b) return;
  const bool covered = ModalPanel::AnyOpen();
  // Only undo a pause of its own: another owner of the board's pause (a tutorial step) keeps its say.
  if (covered && !holding_) {
    // The flag pairs the calls: one Pause when the first panel appears and one Resume when none is
    // left, however many frames or panels lie between.
    holding_ = true;
    b->Pause();
  } else if (!covered && holding_) {
    holding_ = false;
    b->Resume();
  }
}

}  // namespace qv
