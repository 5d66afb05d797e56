#pragma once
// The common start of the menu's battles: the server gate, then the deck check.
//
//   if (!co_await PassGateAndDeck()) co_return;   // (awaited through WaitFor on the returned Async)
//
// The selected deck is the one GameManager holds; when it is not a full deck yet (the menu was opened
// before any deck screen chose one), it is taken from the player's deck slot selectedPlayerDeckIndex.
#include "platform/engine/Async.h"
#include "platform/engine/GameObject.h"

namespace qv {

// Completes true when the gate is open and the selected deck holds six heroes. A closed gate shows its
// notice (through DBManager); a short deck is logged.
Async<bool> PassGateAndDeck();
void RefreshSelectedDeck();

// On a menu page: takes the selected deck from the player's slots whenever the page is shown, so the
// battle starts of the page find it (the stage and mine panels check it themselves).
class SelectedDeckGuard : public Component {
 public:
  QV_CLONEABLE(SelectedDeckGuard)
  void OnEnable() override { RefreshSelectedDeck(); }
};

}  // namespace qv
