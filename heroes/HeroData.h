#pragma once
// HeroData: one hero's designer-made definition together with the player's ownership of it (level, cards)
// and the combat figures derived from the level.
//
//   Load(balance)     the set-up run whenever a definition is loaded: attack speed, base damage by rarity,
//                     derived figures, the named-skill line.
//   SetAbility()      recomputes atkDamage, skillValue, skillRate from level (call after writing `level`).
//   CheckPromoted()   promotion tier 0..3 of the current level.
//   UpgradeHero()     level + 1, then SetAbility.
//   SetLevel(n)       level = n, then SetAbility.
//   CopyFrom(other)   overwrites every stored field; the caller then sets the level it wants.
//
// Contracts:
//   - Catalogue records are owned by HeroCatalogue and never move, so decks may hold plain pointers.
//   - Writing `level` or `quantity` directly recomputes nothing; that is deliberate (the stored-collection
//     loader writes many records and then calls SetAbility on each).
//   - A skill table holds 0 or 4 entries. A table of any other size (only possible for a record built in
//     code; the loader refuses such files) is reported once per SetAbility and leaves the value untouched.
//   - Plain value type: copyable, no engine objects; the battle template is referred to by name.
#include <string>
#include <vector>

#include "heroes/GameEnums.h"

namespace qv {

inline constexpr int kMaxHeroLevel = 11;
inline constexpr int kPromotionTiers = 4;

// Figures every hero shares at load. Designers tune them in the catalogue file's "combat" section; the
// defaults are the standard game values.
struct HeroBalance {
  float atkSpeed = 0.5f;
  int atkDamageBaseLegendary = 14;
  int atkDamageBaseSpecial = 12;
  int atkDamageBaseCommon = 10;
  float range = 30.0f;        // reach of the closest-enemy search of a battle hero
  float bulletSpeed = 40.0f;  // projectile flight speed, world units per second

  // Any rarity other than special and common (a corrupt value included) gets the legendary figure.
  int AtkDamageBase(HeroRarity rarity) const;
};

class HeroData {
 public:
  // ---- stored fields (the designer's data plus the player's level and cards) ----
  int index = 0;               // position in the catalogue; decks and stored collections use it
  std::string heroObject;      // name of the battle template the hero is created from
  std::string heroClass;       // behaviour class carried by that template (see HeroClasses.h)
  std::string bullet;          // projectile class the hero fires
  std::string heroSprite;      // portrait sprite name
  std::string heroName;        // internal name and key of every text of the hero
  HeroRarity heroRarity = HeroRarity::common;
  HeroGroup heroGroup = HeroGroup::Kingdom;
  std::vector<NamedSkill> namedSkill;
  std::string namedSkillStr;   // derived at load: names of namedSkill joined with ", "
  std::string heroStory;       // stored text; nothing reads it
  std::string dialog;          // stored text; nothing reads it
  int atkDamage = 0;           // derived: damage of one attack at the current level
  float atkSpeed = 0.0f;       // attacks per second, set at load
  int atkDamageBase = 0;       // derived at load from the rarity
  std::string skillDesc;       // stored text; the designer's note on what the skill numbers mean
  int skillDescs = 0;          // how many skill-description texts the hero has: 2 or 4
  SkillType skillType = SkillType::passive;
  float skillValue = 0.0f;     // current skill value, from skillValues by tier
  float skillRate = 0.0f;      // current skill chance in percent, from skillRates by tier
  std::vector<float> skillRates;   // per promotion tier; empty or 4 entries
  std::vector<float> skillValues;  // per promotion tier; empty or 4 entries
  int level = 1;               // 0 = not owned, 1..11 owned
  int quantity = 0;            // hero cards held

  // ---- plain reads ----
  int Index() const { return index; }
  const std::string& HeroOBJ() const { return heroObject; }
  const std::string& HeroClass() const { return heroClass; }
  const std::string& Bullet() const { return bullet; }
  const std::string& HeroSprite() const { return heroSprite; }
  const std::string& HeroName() const { return heroName; }
  HeroRarity Rarity() const { return heroRarity; }
  HeroGroup Group() const { return heroGroup; }
  const std::vector<NamedSkill>& NamedSkills() const { return namedSkill; }
  const std::string& NamedSkillStr() const { return namedSkillStr; }
  const std::string& HeroDialog() const { return dialog; }
  const std::string& HeroStory() const { return heroStory; }
  int AtkDamage() const { return atkDamage; }
  float AtkSpeed() const { return atkSpeed; }
  int AtkDamageBase() const { return atkDamageBase; }
  const std::string& SkillDesc() const { return skillDesc; }
  int SkillDescs() const { return skillDescs; }
  SkillType SkillKind() const { return skillType; }
  float SkillValue() const { return skillValue; }
  float SkillRate() const { return skillRate; }
  const std::vector<float>& SkillRates() const { return skillRates; }
  const std::vector<float>& SkillValues() const { return skillValues; }
  int Level() const { return level; }
  int Quantity() const { return quantity; }

  // ---- rules ----
  void SetHeroOBJ(std::string templateName) { heroObject = std::move(templateName); }
  void SetSkillRate(float rate) { skillRate = rate; }
  void Load(const HeroBalance& balance = {});
  void SetAbility();
  int CheckPromoted() const;
  void UpgradeHero();
  void SetLevel(int newLevel);
  void CopyFrom(const HeroData& other);
  bool IsOwned() const { return level > 0; }
};

// Promotion tier of a level: 11 -> 3, 7 or more -> 2 (levels above 11 included), 3 or more -> 1, else 0.
int PromotionTier(int level);

// Names of the named skills joined with ", " ("iron, silence").
std::string JoinNamedSkills(const std::vector<NamedSkill>& skills);

}  // namespace qv
