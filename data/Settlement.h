#pragma once
// What one battle result (or one watched advertisement) pays, written as a single update of the
// player's record so that it is stored whole or not at all.
//
// Rank points are shared with other players and change only by transaction on rank/<uid>; a ranked
// settlement therefore also records its change under users/<uid>/settlement, in the same update as the
// rewards, and the rank record remembers the last settlement it applied ("settled"). Whatever stops the
// game between the two writes, the next rank refresh (every load) applies a recorded change exactly once.
#include <cstdint>
#include <optional>
#include <string>

#include "data/EnchantCoin.h"

namespace qv {

struct BattleSettlement {
  std::int32_t gold = 0;
  std::int32_t moonstone = 0;
  std::optional<EnchantCoin> coin;    // appended while the list holds fewer than five
  bool upgradeLastCoin = false;       // the coin won in this result gains a grade (advertisement)
  std::optional<std::int32_t> stage;  // new exploration progress
  bool ranked = false;
  std::int32_t rankPointChange = 0;
};

struct SettlementResult {
  bool coinAdded = false;
  std::int32_t rankPointChange = 0;  // as applied (the floor may cut a loss short)
  bool rankPending = false;          // recorded, applied at the next rank refresh
};

// The change a ranked settlement recorded for the player's own rank points.
struct PendingRankChange {
  std::string key;  // a push key, so later settlements sort after earlier ones
  std::int32_t change = 0;
  bool empty() const { return key.empty(); }
};

}  // namespace qv
