#pragma once
// The battle's pause panel and the controls that open it.
//
//   pause button, Escape, P, Space   open the panel ("PAUSED"), or close it when it is open
//   give-up button                   opens the panel asking "Give up this battle?"
//   on the panel: Resume             closes it (the battle runs on at once)
//                 Give up            the confirmation: its SurrenderButton ends the battle as a loss
//
// Showing the panel runs UIDelayedActivator (content after 0.1 s, the battle frozen at time scale 0
// 0.1 s later); closing unfreezes at once. The panel root is a ModalPanel, so while it is shown no press
// reaches the screen under it and the player's board takes no moves (see BoardInputGate).
//
// Once the battle has ended (GameManager::bGameEnded) nothing opens the panel any more and the two
// screen controls stop being pressable; a panel still open then (the end came within its delay, or by
// the confirmation) goes away without touching the time scale, so the end's slow motion stands.
// Keys are ignored while another modal panel (a result, a notice) is shown.
#include "platform/engine/GameObject.h"

namespace qv {

class Button;
class Label;
class UIDelayedActivator;

class PausePanel : public Component {
 public:
  QV_CLONEABLE(PausePanel)

  Ref<Button> pauseButton, giveUpButton;          // on the battle screen
  Ref<Button> resumeButton, confirmGiveUpButton;  // on the panel
  Ref<Label> heading, prompt;
  Ref<UIDelayedActivator> panel;

  void Open(bool askGiveUp);
  void Close();
  bool IsOpen() const;
  bool IsAskingGiveUp() const { return askingGiveUp_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  bool BattleOver() const;
  void Relabel();
  bool askingGiveUp_ = false;
  bool hideRequested_ = false;
};

// Holds the player's board still while any modal panel is shown (its swipes and arrow keys are read
// straight from the input, under every panel).
class BoardController;
class BoardInputGate : public Component {
 public:
  QV_CLONEABLE(BoardInputGate)
  Ref<BoardController> board;
  void Update() override;

 private:
  bool holding_ = false;
};

}  // namespace qv
