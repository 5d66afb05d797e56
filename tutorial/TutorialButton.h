#pragma once
// TutorialButton: put beside a Button; a press opens the board tutorial ("Tutorial") again through the
// scene changer. The click is registered when the button is shown (never twice) and dropped when hidden.
#include "platform/engine/GameObject.h"

namespace qv {

class TutorialButton : public Component {
 public:
  QV_CLONEABLE(TutorialButton)
  void OnEnable() override;
  void OnDisable() override;
  static void OpenTutorial();
};

}  // namespace qv
