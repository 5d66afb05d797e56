#pragma once
// GameModePanel: the battle's mode banner. Shown only for a mode other than Standard, with the mode's
// picture and its localised name (table "Game", keyed by the mode's name). Refreshed each time it is
// shown.
//
// `Localize` is the lookup the localisation service installs: (table, key, done(text)); until one is
// installed the key itself is shown. `done` may run later; a banner gone by then ignores it.
#include <functional>
#include <string>

#include "heroes/GameEnums.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Image;
class Label;

class GameModePanel : public Component {
 public:
  QV_CLONEABLE(GameModePanel)

  std::string gameModeAtals = "Mode-";  // prefix of the mode pictures
  Ref<Image> gameModeIcon;
  Ref<Label> gameModeText;
  Ref<Label> gameModeDesc;
  GameMode gameMode = GameMode::Standard;

  using LookupDone = std::function<void(const std::string&)>;
  static inline std::function<void(const std::string& table, const std::string& key, LookupDone done)>
      Localize;

  void Refresh();
  void OnEnable() override { Refresh(); }
  // One line on what the mode changes.
  static std::string Describe(GameMode mode);
};

}  // namespace qv
