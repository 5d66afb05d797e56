#pragma once
// SurrenderButton: the battle's give-up control. While shown, its button's press ends the battle as a
// loss by surrender (GameManager::Surrender, or EndGame(false) through the hooks when there is no
// manager); the binding is made on showing and removed on hiding, so it is never doubled. The battle
// screen puts it on the pause panel's confirmation button, so giving up always takes a second press.
#include "platform/engine/GameObject.h"

namespace qv {

class Button;

class SurrenderButton : public Component {
 public:
  QV_CLONEABLE(SurrenderButton)
  Ref<Button> button;  // default: the Button on the same object

  void Press();
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace qv
