#pragma once
// BattleSimulation: whole battles without a window, played on both sides by the opponent's controller
// rules. The simulator command, the benchmarks and the balance checks use it.
//
//   SimOptions o;  o.playerDeck = "1,5|8,5|15,5|21,5|28,5|35,5|";  o.seed = 7;
//   SimResult r = BattleSimulation::Run(o, catalogue, balance);
//
// A battle runs in scene "Game" with both lanes, both boards, the hero templates and synergies, until the
// first end of battle (a base falls or a block reaches 2048) or `maxSeconds` of game time (a draw). The
// same options (seed included) give the same battle. Runs reset the world: never call it inside a frame.
#include <cstdint>
#include <string>

#include "battle/BalanceSettings.h"
#include "heroes/GameEnums.h"
#include "heroes/HeroesListData.h"

namespace qv {

struct SimOptions {
  std::string playerDeck = "1,5|8,5|15,5|21,5|28,5|35,5|";
  std::string opDeck;  // empty: the player's deck (a mirror match)
  GameMode mode = GameMode::Standard;
  float difficulty = 1.0f;  // attack speed factor of the opponent's heroes
  float playerRank = -1;    // controller pace; < 0: from the deck's level (the non-ranked rule)
  float opRank = -1;
  // The player's exploration progress: named bosses use their skills above 3 (iron twice above 4).
  int progress = 0;
  std::uint64_t seed = 1;
  double maxSeconds = 1800;  // game seconds before the battle counts as a draw
  double frameSeconds = 0.04;
  double traceEvery = 0;  // > 0: a progress line on standard error every this many game seconds
};

struct SimResult {
  int winner = 0;               // 1 the player's side, -1 the opponent's, 0 none (time ran out)
  std::string end = "timeout";  // "base", "2048" or "timeout"
  double seconds = 0;           // game seconds until the end
  int waves[2] = {0, 0};        // [player, opponent]
  int highest[2] = {0, 0};
  int baseHP[2] = {0, 0};
  long long fixedSteps = 0;

  std::string ToJson(int index, std::uint64_t seed) const;
};

class BattleSimulation {
 public:
  // `catalogue` gives the hero definitions (levels come from the deck texts). Decks that are not
  // playable are reported in `error` and give a default result.
  static SimResult Run(const SimOptions& options, const HeroesListData& catalogue,
                       const BalanceSettings& balance, std::string* error = nullptr);
};

}  // namespace qv
