/*
 * Admits a player to battle: managers, server status and deck are checked in turn, and each failed
 * check returns before the game info is stored.
 */
#include "battle/BattleStart.h"

#include "data/DBManager.h"
#include "platform/services/Log.h"

namespace qv {

void StartBattleIfOpen(const GameInfo& info, const MatchEntry& opponent, int sceneNumber) {
  auto* db = DBManager::Instance();
  auto* gm = GameManager::Instance();
  if (!db || !gm || !db->CheckServerStatus()) return;
  if (!gm->CheckReady()) {
    Log::Info("battle start: the deck does not hold six heroes");
    return;
  }
  gm->currentGameInfo = info;
  gm->StartGame(opponent, info, sceneNumber);
}

}  // namespace qv
