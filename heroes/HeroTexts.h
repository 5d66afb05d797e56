#pragma once
// Where a hero's texts live in the localisation tables, and how a skill description is filled in.
//
//   HeroNameKey / HeroStoryKey / HeroDialogKey   tables "HERO" / "STORY" / "Dialog", key = heroName.
//   SkillDescKey(hero)                          table "SKILL", key = heroName plus a tier suffix:
//                                               2 texts: "1" at tier 3; 4 texts: "1".."3" at tiers 1..3.
//   NamedSkillNameKey / NamedSkillDescKey       table "DECK", key = "iron" / "ironDesc".
//   SkillTypeKey                                table "DECK", key = "passive" / "active".
//   FillSkillDesc(text, value)                  every "(skillvalue)" becomes the value in the highlight
//                                               colour; a text without the placeholder is returned as is.
#include <string>
#include <string_view>

#include "heroes/GameEnums.h"
#include "heroes/HeroData.h"

namespace qv {

struct TextKey {
  std::string table;
  std::string key;
  bool operator==(const TextKey&) const = default;
};

inline constexpr std::string_view kHeroTable = "HERO";
inline constexpr std::string_view kStoryTable = "STORY";
inline constexpr std::string_view kDialogTable = "Dialog";
inline constexpr std::string_view kSkillTable = "SKILL";
inline constexpr std::string_view kDeckTable = "DECK";
inline constexpr std::string_view kSkillValuePlaceholder = "(skillvalue)";

TextKey HeroNameKey(const HeroData& hero);
TextKey HeroStoryKey(const HeroData& hero);
TextKey HeroDialogKey(const HeroData& hero);
// Key of the description for the hero's current tier.
TextKey SkillDescKey(const HeroData& hero);
// Key of the description a hero with `skillDescs` texts shows at `tier` (menus preview the next tier).
TextKey SkillDescKey(std::string_view heroName, int skillDescs, int tier);
TextKey NamedSkillNameKey(NamedSkill skill);
TextKey NamedSkillDescKey(NamedSkill skill);
TextKey SkillTypeKey(SkillType type);

// A skill value as players read it: whole numbers without a decimal point ("3"), others shortest ("2.5").
std::string FormatSkillValue(float value);
std::string FillSkillDesc(std::string_view text, float skillValue);

}  // namespace qv
