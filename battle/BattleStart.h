#pragma once
// The last step of every battle start, once the server status has been loaded.
#include "battle/GameManager.h"

namespace qv {

// Starts the battle against `opponent` when the server is open and the deck holds six heroes; does
// nothing otherwise. The menu page that opens after it is `sceneNumber`'s.
void StartBattleIfOpen(const GameInfo& info, const MatchEntry& opponent, int sceneNumber);

}  // namespace qv
