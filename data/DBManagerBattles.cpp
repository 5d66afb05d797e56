// Ranked battles recorded for the shared server.
#include "data/DBManager.h"
#include "data/StorePaths.h"
#include "platform/services/Log.h"

namespace qv {

Async<Unit> DBManager::RecordRankedBattle(const MatchEntry& op) {
  // The embedded store and bot opponents report success with nothing written, so the caller sees
  // no error for a battle that leaves no shared record.
  if (bEmbeddedStore || op.IsBot()) return Async<Unit>::FromResult({});
  if (!HasUser("RecordRankedBattle")) return Async<Unit>::FromError("no player");
  if (!IsValidUserID(op.playerID) || op.playerID == PlayerInfo.userID) {
    Log::Error(kDbTag, "RecordRankedBattle: not a valid opponent; nothing recorded");
    return Async<Unit>::FromError("not a valid opponent");
  }
  // The key is the pair of player and opponent, so a repeated battle overwrites the same entry.
  return FDBref.Child("battles")
      .Child(PlayerInfo.userID)
      .Child(op.playerID)
      .SetValue(nlohmann::json{{"start", true}});
}

}  // namespace qv
