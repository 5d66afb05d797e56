/*
 * Turns a press of the button into a lost battle while the component is enabled.
 */
#include "battle/SurrenderButton.h"

#include "battle/BattleHooks.h"
#include "battle/GameManager.h"
#include "platform/ui/Selectable.h"

namespace qv {

void SurrenderButton::Press() {
  if (auto* gm = GameManager::Instance())
    gm->Surrender();
  else
    BattleHooks::EndGame(false);
}

void SurrenderButton::OnEnable() {
  if (!button) button = Ref<Button>(GetComponent<Button>());
  // The handler tests this reference before use, so it does nothing once the component is gone.
  Ref<SurrenderButton> self(this);
  if (auto* b = button.get())
    b->onClick.Add(this, [self] {
      if (self) self->Press();
    });
}

void SurrenderButton::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
}

}  // namespace qv
