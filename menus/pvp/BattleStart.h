#pragma once
// The common start of the menu's battles: the server gate, then the deck check.
//
//   if (!co_await PassGateAndDeck()) co_return;   // (awaited through WaitFor on the returned Async)
//
// The selected deck is the one GameManager holds; when it is not a full deck yet (the menu was opened
// before any deck screen chose one), it is taken from the player's deck slot selectedPlayerDeckIndex.
#include "platform/engine/Async.h"

namespace qv {

// Completes true when the gate is open and the selected deck holds six heroes. A closed gate shows its
// notice (through DBManager); a short deck is logged.
Async<bool> PassGateAndDeck();
void RefreshSelectedDeck();

}  // namespace qv
