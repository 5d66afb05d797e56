#pragma once
// The player's sacrifice control: offered (pulsing) once the player's board is stuck; pressing it
// sacrifices the board's highest block for energy.
//
//   ChangeState(bOn)   pressable = bOn; off restores the dim text colour
//   Press()            what a tap on the control does: Sacrifice() of the player's board when pressable
//
// The press is reached through Press(); the screen's button widget binds to it when the control is shown
// and unbinds when it is hidden.
#include "battle/BoardText.h"
#include "platform/engine/GameObject.h"

namespace qv {

class SacrificeButton : public Component {
 public:
  QV_CLONEABLE(SacrificeButton)

  static constexpr Color kDimText{1, 1, 1, 0.2f};

  // ---- fields, in their declared order ----
  Ref<BoardText> sacrificeText;
  bool bActivated = false;

  bool interactable = false;

  void ChangeState(bool bOn);
  void Press();

  void OnEnable() override;
  void FixedUpdate() override;

  // The text colour of the pulse at game time `t`: white blended toward the dim colour by a triangle
  // wave rising 0 -> 0.5 over 0.5 s and falling back over the next 0.5 s.
  static Color PulseColor(double t);
};

}  // namespace qv
