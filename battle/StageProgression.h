#pragma once
// StageProgression: a simulated new player going through the exploration stages in order, earning what
// an exploration win pays and spending it on the deck as a careful beginner would. quorvane-sim
// progression runs many of them; the balance tests run a few.
//
//   StageProgressionPlayer p(catalogue, ProgressionPrices::FromGame(goods), seed);
//   p.PlayStages(stages, 41, 10, [&](const SimOptions& o) { return BattleSimulation::Run(o, ...); });
//
// The player starts as a new record does: heroes 0-5 at level 1 in the deck, two spare Civilian cards,
// the starting coins and the welcome mail's moonstones. After every battle the rewards are credited
// through the economy rules (CollectionPlan): a first clear pays moonstones, every win pays the stage's
// exploration coin while the list holds at most three coins, and a watched advertisement adds its
// moonstones and one grade on the coin. Exploration pays no gold. Then the player spends:
//   1. four coins: the enchant dice (one hero copy);
//   2. the deck hero whose next level is cheapest in moonstones (missing cards at the compose price,
//      missing gold bought with the shop's smallest moonstone-to-gold exchange) is upgraded, as long as
//      the moonstones reach; the lowest level first when prices tie.
// A lost stage is retried (up to `maxAttempts` battles); a player who cannot clear a stage stops there.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleSimulation.h"
#include "battle/StageCatalogue.h"
#include "data/CollectionPlan.h"
#include "data/GoodsData.h"
#include "heroes/HeroesListData.h"

namespace qv {

// What the win panel pays for an exploration win.
inline constexpr std::int32_t kFirstClearMoonstones = 10;
inline constexpr std::int32_t kFirstClearAdsMoonstones = 20;
inline constexpr int kMaxBattleCoins = 3;  // a win adds its coin only while the list holds at most this

// Battle options for exploration stage `entry` fought with `playerDeck`: the stage's bot deck, its
// difficulty and a progress of the stage number (named bosses use their skills from there on).
SimOptions StageBattleOptions(const StageEntry& entry, const std::string& playerDeck, std::uint64_t seed);

// Prices a beginner meets besides the economy rules: the shop's cheapest gold exchange and the compose
// price per missing card of each rarity.
struct ProgressionPrices {
  std::int32_t exchangeMoonstones = 0;         // moonstones per exchange (0: none in the shop)
  std::int32_t exchangeGold = 0;               // gold it gives
  std::int32_t composePerCard[3] = {0, 0, 0};  // by HeroRarity: legendary, special, common

  // The exchange from the shop's articles and the compose prices from the hero screen.
  static ProgressionPrices FromGame(const GoodsListData& goods);
};

// One battle of the run.
struct ProgressionBattle {
  int stage = 0;
  int attempt = 0;  // 1 for the first battle of the stage
  bool won = false;
  double seconds = 0;
  std::vector<int> deckLevels;  // the deck's levels in this battle
};

// The ledger: everything earned and spent, for the checks and the report.
struct ProgressionLedger {
  std::int64_t moonstonesEarned = 0, moonstonesSpent = 0;
  std::int64_t goldEarned = 0, goldSpent = 0;
  int coinsWon = 0, coinsUpgraded = 0, diceRolls = 0, upgrades = 0, composes = 0, exchanges = 0;
  bool balanceWentNegative = false;
};

class StageProgressionPlayer {
 public:
  using BattleRunner = std::function<SimResult(const SimOptions&)>;

  StageProgressionPlayer(const HeroesListData& catalogue, ProgressionPrices prices, std::uint64_t seed,
                         bool watchesAds = true);

  // False: the player collects but never spends (the comparison for what upgrades are worth).
  bool spends = true;

  // Plays stages 1..maxStage in order; returns the highest stage cleared (0: none).
  int PlayStages(const StageCatalogue& stages, int maxStage, int maxAttempts, const BattleRunner& battle);

  // The steps PlayStages is made of, open for tests.
  void CreditWin(const StageEntry& stage, bool firstClear);
  void SpendSensibly();

  std::string DeckText() const;
  std::vector<int> DeckLevels() const;

  CollectionPlan wallet;
  std::vector<int> deck;  // catalogue indices
  int progress = 1;       // the highest stage the player may play
  ProgressionLedger ledger;
  std::vector<ProgressionBattle> battles;

 private:
  // Moonstones the next level of deck hero `idx` costs in all (-1: cannot be bought).
  std::int64_t UpgradePrice(int idx) const;
  bool BuyUpgrade(int idx);
  void CheckBalance();

  std::vector<HeroRarity> rarity_;
  ProgressionPrices prices_;
  std::uint64_t seed_;
  bool watchesAds_;
};

}  // namespace qv
