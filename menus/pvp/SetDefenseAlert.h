#pragma once
// SetDefenseAlert: the reminder that plays while the defence deck (deck slot 3) is still the starting
// deck, with or without the tutorial's upgrade of the first hero. When shown it fires the animator
// trigger "alert" and shows `reminder` (the visible line), or hides the reminder otherwise.
#include "platform/engine/GameObject.h"

namespace qv {

class Animator;

class SetDefenseAlert : public Component {
 public:
  QV_CLONEABLE(SetDefenseAlert)
  Ref<Animator> animator;  // default: the Animator on the same object
  Ref<GameObject> reminder;

  // Whether the player's defence deck is one of the two starting decks.
  static bool ShouldRemind();
  void OnEnable() override;
};

}  // namespace qv
