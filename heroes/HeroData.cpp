/*
 * Derives a hero's combat figures from its rarity and level. Load fixes the base damage, then
 * SetAbility turns the level into attack damage and, through the promotion tier, picks the skill
 * value and skill chance from their tables. UpgradeHero and SetLevel both end in SetAbility, so
 * the figures follow the level.
 */
#include "heroes/HeroData.h"

#include "platform/services/Log.h"

namespace qv {

int HeroBalance::AtkDamageBase(HeroRarity rarity) const {
  switch (rarity) {
    case HeroRarity::special: return atkDamageBaseSpecial;
    case HeroRarity::common: return atkDamageBaseCommon;
    default: return atkDamageBaseLegendary;
  }
}

int PromotionTier(int level) {
  if (level == kMaxHeroLevel) return 3;
  if (level >= 7) return 2;
  if (level >= 3) return 1;
  return 0;
}

std::string JoinNamedSkills(const std::vector<NamedSkill>& skills) {
  std::string out;
  for (NamedSkill s : skills) {
    if (!out.empty()) out += ", ";
    out += EnumName(s);
  }
  return out;
}

void HeroData::Load(const HeroBalance& balance) {
  atkSpeed = balance.atkSpeed;
  // Must come before SetAbility, which adds the level to this base.
  atkDamageBase = balance.AtkDamageBase(heroRarity);
  SetAbility();
  namedSkillStr = JoinNamedSkills(namedSkill);
}

int HeroData::CheckPromoted() const { return PromotionTier(level); }

namespace {
// The tier indexes the table directly, so a short table must not be read past its end.
void TakeTier(const std::vector<float>& table, int tier, float& out, const HeroData& hero,
              const char* field) {
  // A hero without a table keeps its current value, and nothing is logged.
  if (table.empty()) return;
  if (table.size() != static_cast<std::size_t>(kPromotionTiers)) {
    Log::Error("hero \"", hero.heroName, "\" (index ", hero.index, "): ", field, " has ", table.size(),
               " entries, expected 0 or ", kPromotionTiers, "; value left at ", out);
    return;
  }
  out = table[static_cast<std::size_t>(tier)];
}
}  // namespace

void HeroData::SetAbility() {
  // Level 1 adds nothing and each further level adds one point: with a base of 10, level 7 gives
  // 16, and its tier 2 selects the third table entry.
  atkDamage = atkDamageBase + level - 1;
  const int tier = CheckPromoted();
  TakeTier(skillValues, tier, skillValue, *this, "skillValues");
  TakeTier(skillRates, tier, skillRate, *this, "skillRates");
}

void HeroData::UpgradeHero() {
  level += 1;
  SetAbility();
}

void HeroData::SetLevel(int newLevel) {
  level = newLevel;
  SetAbility();
}

void HeroData::CopyFrom(const HeroData& other) {
  if (this == &other) return;
  *this = other;
}

}  // namespace qv
