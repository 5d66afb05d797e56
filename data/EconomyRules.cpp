/*
 * Turns levels, coins and random numbers handed in by the caller into costs, rarities, catalogue
 * indices and rewards, keeping no state between calls. For the dice, ComputeDiceWeights builds the
 * weights that DiceRarity and DiceGroup then read rolls against. ChooseLeagueReward moves on to
 * currencies only when LeagueRewardHeroRarity answers common.
 */
#include "data/EconomyRules.h"

namespace qv {

std::int32_t GetRequiredGolds(int lv) {
  if (lv < 0) lv = 0;
  if (lv > 26) lv = 26;  // beyond any real level; keeps the shift inside 32 bits
  return 10 * (std::int32_t{1} << lv);
}

std::int32_t GetRequiredCollections(int lv) {
  if (lv < 0) lv = 0;
  if (lv > 58) lv = 58;
  // Integer division doubles the cost on every second level: levels 0 to 4 need 1, 2, 2, 4 and 4
  // copies.
  return std::int32_t{1} << ((lv + 1) / 2);
}

DrawThresholds DrawOdds(bool bNobleHeroes) {
  return bNobleHeroes ? DrawThresholds{4, 24} : DrawThresholds{1, 9};
}

HeroRarity RarityForRoll(int r, bool bNobleHeroes) {
  const DrawThresholds t = DrawOdds(bNobleHeroes);
  if (r < t.legend) return HeroRarity::legendary;
  if (r < t.legend + t.special) return HeroRarity::special;
  return HeroRarity::common;
}

int CommonIndex(int k) {
  return 6 * (k / 3) + (k % 3);
}
int SpecialIndex(int k) {
  return 6 * (k / 2) + 3 + (k % 2);
}
int LegendIndex(int g) {
  return 6 * g + 5;
}

DiceWeights ComputeDiceWeights(const std::vector<EnchantCoin>& coins, int nGroup) {
  DiceWeights w;
  if (nGroup < 1) nGroup = 1;
  w.groups.assign(static_cast<size_t>(nGroup), 100.0f / static_cast<float>(nGroup));
  for (const EnchantCoin& c : coins) {
    const int step = c.coinGrade + 1;
    if (c.IsRarityCoin()) {
      if (step <= 2)
        w.special += 2.0f * step;
      else
        w.legendary += 1.0f;
      // Common drops by the full amount even when legendary gains only 1, so the three weights
      // need not total 100. DiceRarity does not read common; it gives common for whatever the
      // other two leave.
      w.common -= 2.0f * step;
    } else if (c.coinIdx >= 0 && c.coinIdx < nGroup) {
      // With four groups, a grade 1 coin lifts its group from 25 to 29 of 104; DiceGroup divides
      // by the sum to allow for that.
      w.groups[static_cast<size_t>(c.coinIdx)] += 2.0f * step;
    }
  }
  return w;
}

HeroRarity DiceRarity(const DiceWeights& w, int r) {
  if (r < w.legendary) return HeroRarity::legendary;
  if (r < w.legendary + w.special) return HeroRarity::special;
  return HeroRarity::common;
}

int DiceGroup(const DiceWeights& w, float u) {
  float sum = 0;
  for (float g : w.groups) sum += g;
  if (sum <= 0 || w.groups.empty()) return 0;
  float running = 0;
  for (size_t i = 0; i < w.groups.size(); ++i) {
    running += w.groups[i] / sum;
    if (running > u) return static_cast<int>(i);
  }
  return static_cast<int>(w.groups.size()) - 1;
}

HeroRarity LeagueRewardHeroRarity(int p, float x) {
  const float pf = static_cast<float>(p);
  if (x <= 1.0f + 0.25f * pf) return HeroRarity::legendary;
  if (x <= 5.0f + 1.25f * pf) return HeroRarity::special;
  return HeroRarity::common;
}

LeagueRewardInfo ChooseLeagueReward(int p, float x, int legendPick, int specialPick) {
  const float pf = static_cast<float>(p);
  switch (LeagueRewardHeroRarity(p, x)) {
    case HeroRarity::legendary:
      return {EnumValue(RewardType::Hero), 1, legendPick};
    case HeroRarity::special:
      return {EnumValue(RewardType::Hero), 1, specialPick};
    default:
      break;
  }
  // For p = 3 this covers x above 8.75 up to 20 and pays 5 + 5 * 1 = 10, since 1.5 truncates to 1.
  if (x <= 20.0f) return {EnumValue(RewardType::Moonstone), 5 + 5 * static_cast<int>(0.5f * pf), -1};
  if (x <= 30.0f) return {EnumValue(RewardType::Gold), 50 + 20 * p, -1};
  return {EnumValue(RewardType::Gold), 20 + 10 * p, -1};
}

}  // namespace qv
