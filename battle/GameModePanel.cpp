/*
 * Fills the banner from the running game's mode, or hides it for Standard. Refresh reads the mode
 * from GameManager and uses its enum name as the key for picture, description and localised name.
 */
#include "battle/GameModePanel.h"

#include "battle/BattleTexts.h"
#include "battle/GameManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteLibrary.h"

namespace qv {

std::string GameModePanel::Describe(GameMode mode) {
  if (mode == GameMode::Standard) return "";
  return GameText(std::string(EnumName(mode)) + "Desc");
}

void GameModePanel::Refresh() {
  const auto* gm = GameManager::Instance();
  // With no GameManager the mode counts as Standard, so the banner hides.
  gameMode = gm ? gm->currentGameInfo.gameMode : GameMode::Standard;
  if (gameMode == GameMode::Standard) {
    gameObject()->SetActive(false);
    return;
  }
  const std::string key(EnumName(gameMode));
  if (auto* icon = gameModeIcon.get()) {
    const std::string name = gameModeAtals + key;
    // Tries "Mode-" plus the key, then the bare key, then "Star".
    icon->sprite = SpriteLibrary::Has(name) ? name : (SpriteLibrary::Has(key) ? key : "Star");
  }
  if (auto* d = gameModeDesc.get()) d->text = Describe(gameMode);
  Ref<Label> text = gameModeText;
  if (Localize) {
    // Captures the label reference by value, not the panel, so a late answer can test whether the
    // label still exists.
    Localize("Game", key, [text](const std::string& s) {
      if (auto* t = text.get()) t->text = s;
    });
  } else if (auto* t = text.get()) {
    t->text = key;
  }
}

}  // namespace qv
