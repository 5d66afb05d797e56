/*
 * Gates the start of a menu battle. PassGateAndDeck waits for the server status, then has
 * RefreshSelectedDeck fill in a deck if none is ready, and reports the outcome through an
 * AsyncSource. The chosen deck is left in GameManager for the caller, not returned.
 */
#include "menus/pvp/BattleStart.h"

#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "platform/services/Log.h"

namespace qv {

void RefreshSelectedDeck() {
  auto* gm = GameManager::Instance();
  const auto* db = DBManager::Instance();
  if (!gm || !db || gm->CheckReady()) return;
  // The modulo keeps the index within playerDecks: an index equal to kDeckSlots lands on slot 0.
  const auto slot = static_cast<std::size_t>(gm->selectedPlayerDeckIndex) % kDeckSlots;
  gm->selectedPlayerDeck = db->playerDecks[slot];
  if (gm->totalHeroes.Count() == 0) gm->totalHeroes = db->totalHeroes;
}

Async<bool> PassGateAndDeck() {
  auto* db = DBManager::Instance();
  if (!db) {
    Log::Error("battle start: no player-data manager");
    return Async<bool>::FromResult(false);
  }
  AsyncSource<bool> done;
  db->LoadServerStatus().Then([done](const Async<Unit>&) mutable {
    // Both managers are looked up again, because this may run long after the outer check.
    auto* db = DBManager::Instance();
    auto* gm = GameManager::Instance();
    if (!db || !gm || !db->CheckServerStatus()) {
      done.SetResult(false);
      return;
    }
    RefreshSelectedDeck();
    if (!gm->CheckReady()) {
      Log::Info("battle start: the selected deck does not hold six heroes");
      done.SetResult(false);
      return;
    }
    done.SetResult(true);
  });
  return done.GetAsync();
}

}  // namespace qv
