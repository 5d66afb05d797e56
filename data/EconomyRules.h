#pragma once
// The economy's pure rules: cost tables, draw thresholds, catalogue positions of drawn heroes, the enchant
// dice weights and the league-reward table. The player-data manager feeds them random numbers; tests feed
// them chosen numbers.
//
// Catalogue layout relied on: group g holds indices 6g..6g+5; slots 0-2 common, 3-4 special, 5 legendary.
#include <cstdint>
#include <vector>

#include "data/EnchantCoin.h"
#include "data/ListFormats.h"
#include "heroes/GameEnums.h"

namespace qv {

// Next upgrade from level lv: 10 * 2^lv gold and 2^((lv + 1) / 2) copies.
std::int32_t GetRequiredGolds(int lv);
std::int32_t GetRequiredCollections(int lv);

// Recruitment: r in [0, 100) picks legendary when r < L, special when r < L + S, else common.
struct DrawThresholds {
  int legend;
  int special;
};
DrawThresholds DrawOdds(bool bNobleHeroes);
HeroRarity RarityForRoll(int r, bool bNobleHeroes);

// Catalogue index for the k-th hero of a rarity over all groups (k uniform in [0, count)).
int CommonIndex(int k);   // k in [0, 3 * nGroup)
int SpecialIndex(int k);  // k in [0, 2 * nGroup)
int LegendIndex(int g);   // g in [0, nGroup)

// Enchant dice: weights after applying every coin.
struct DiceWeights {
  float legendary = 0;
  float special = 0;
  float common = 100;
  std::vector<float> groups;  // one per hero group
};
DiceWeights ComputeDiceWeights(const std::vector<EnchantCoin>& coins, int nGroup);
// r in [0, 100): legendary when r < legendary weight, special when r < legendary + special.
HeroRarity DiceRarity(const DiceWeights& w, int r);
// u in [0, 1]: the first group whose running share exceeds u; the last group when rounding leaves none.
int DiceGroup(const DiceWeights& w, float u);

// League reward for league p (0..8) and x in [0, 100]. `legendPick` / `specialPick` are the hero indices
// used when the roll lands on a hero.
LeagueRewardInfo ChooseLeagueReward(int p, float x, int legendPick, int specialPick);
// The hero rarity that roll x gives in league p; common when the roll lands on a currency.
HeroRarity LeagueRewardHeroRarity(int p, float x);

}  // namespace qv
