/*
 * Builds the table and key pairs under which a hero's texts are looked up, and turns a skill
 * number into display text. The promotion tier selects the description key; FillSkillDesc then
 * puts the formatted value into the text the caller obtained.
 */
#include "heroes/HeroTexts.h"

#include <charconv>
#include <cmath>

namespace qv {

TextKey HeroNameKey(const HeroData& hero) { return {std::string(kHeroTable), hero.heroName}; }
TextKey HeroStoryKey(const HeroData& hero) { return {std::string(kStoryTable), hero.heroName}; }
TextKey HeroDialogKey(const HeroData& hero) { return {std::string(kDialogTable), hero.heroName}; }

TextKey SkillDescKey(std::string_view heroName, int skillDescs, int tier) {
  std::string key(heroName);
  // A level 7 hero is tier 2, so it gets the bare name with 2 texts and the name plus "2" with 4.
  // Any other count of texts gives the bare name.
  if (skillDescs == 2 && tier == 3) key += '1';
  else if (skillDescs == 4 && tier >= 1 && tier <= 3) key += static_cast<char>('0' + tier);
  return {std::string(kSkillTable), std::move(key)};
}

TextKey SkillDescKey(const HeroData& hero) {
  return SkillDescKey(hero.heroName, hero.skillDescs, hero.CheckPromoted());
}

TextKey NamedSkillNameKey(NamedSkill skill) {
  return {std::string(kDeckTable), std::string(EnumName(skill))};
}

TextKey NamedSkillDescKey(NamedSkill skill) {
  return {std::string(kDeckTable), std::string(EnumName(skill)) + "Desc"};
}

TextKey SkillTypeKey(SkillType type) { return {std::string(kDeckTable), std::string(EnumName(type))}; }

std::string FormatSkillValue(float value) {
  // The size limit keeps the cast to long long in range. 3.0 becomes "3" here, while 2.5, huge
  // values and NaN go on to to_chars.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e9f)
    return std::to_string(static_cast<long long>(value));
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general);
  if (res.ec != std::errc()) return "?";
  return std::string(buf, res.ptr);
}

std::string FillSkillDesc(std::string_view text, float skillValue) {
  const std::string shown = "<#ffa500ff>" + FormatSkillValue(skillValue) + "</color>";
  std::string out;
  out.reserve(text.size() + shown.size());
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find(kSkillValuePlaceholder, from);
    if (at == std::string_view::npos) break;
    out.append(text.substr(from, at - from)).append(shown);
    // The search resumes in the source text behind the placeholder, so inserted text is never
    // scanned again.
    from = at + kSkillValuePlaceholder.size();
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace qv
