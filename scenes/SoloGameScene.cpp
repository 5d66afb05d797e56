// The scene "SoloGame": the mine. The same battle as "Game" (the opponent's board stands beside but,
// without energy in this scene, never moves; the player's lane sends a wave whenever the player's moves
// run out), built by the battle scene builder.
#include "scenes/Scenes.h"

namespace qv {

void BuildSoloGameScene() {
  BuildBattleScene(true);
}

}  // namespace qv
