/*
 * Checks how hero data turns into localization keys (a table name plus an entry) and how a
 * looked-up skill description gets its number. Key building needs no loaded tables, and filling
 * works on plain strings.
 */
#include <gtest/gtest.h>

#include "heroes/HeroTexts.h"

namespace qv {
namespace {

TEST(HeroTexts, TablesAndKeys) {
  HeroData h;
  h.heroName = "Archer";
  EXPECT_EQ(HeroNameKey(h), (TextKey{"HERO", "Archer"}));
  EXPECT_EQ(HeroStoryKey(h), (TextKey{"STORY", "Archer"}));
  EXPECT_EQ(HeroDialogKey(h), (TextKey{"Dialog", "Archer"}));
  EXPECT_EQ(NamedSkillNameKey(NamedSkill::iron), (TextKey{"DECK", "iron"}));
  EXPECT_EQ(NamedSkillDescKey(NamedSkill::acceleration), (TextKey{"DECK", "accelerationDesc"}));
  EXPECT_EQ(SkillTypeKey(SkillType::active), (TextKey{"DECK", "active"}));
}

TEST(HeroTexts, SkillDescriptionSuffixByTier) {
  // With four descriptions the tier itself is the suffix, and tier 0 has none. With two, only tier
  // 3 switches to the second text, "Cannon1". With none, the plain name is used.
  const struct { int descs, tier; const char* key; } cases[] = {
      {2, 0, "Cannon"}, {2, 1, "Cannon"},  {2, 2, "Cannon"},  {2, 3, "Cannon1"},
      {4, 0, "Cannon"}, {4, 1, "Cannon1"}, {4, 2, "Cannon2"}, {4, 3, "Cannon3"},
      {0, 3, "Cannon"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SkillDescKey("Cannon", c.descs, c.tier).key, c.key) << c.descs << "/" << c.tier;

  HeroData h;
  h.heroName = "Turret";
  h.skillDescs = 4;
  // Level 7 is tier 2, hence "Turret2".
  h.level = 7;
  EXPECT_EQ(SkillDescKey(h), (TextKey{"SKILL", "Turret2"}));
}

TEST(HeroTexts, FillsEveryPlaceholder) {
  EXPECT_EQ(FillSkillDesc("Radius (skillvalue), again (skillvalue).", 2.5f),
            "Radius <#ffa500ff>2.5</color>, again <#ffa500ff>2.5</color>.");
  EXPECT_EQ(FillSkillDesc("Gains 1 energy every (skillvalue) shots.", 8.0f),
            "Gains 1 energy every <#ffa500ff>8</color> shots.");
  // The token must match exactly; the space keeps this text unchanged.
  EXPECT_EQ(FillSkillDesc("No number here (skill value).", 3.0f), "No number here (skill value).");
  EXPECT_EQ(FillSkillDesc("", 3.0f), "");
  // Trailing zeros and a bare decimal point are dropped.
  EXPECT_EQ(FormatSkillValue(1.25f), "1.25");
  EXPECT_EQ(FormatSkillValue(0.1f), "0.1");
  EXPECT_EQ(FormatSkillValue(-3.0f), "-3");
}

}  // namespace
}  // namespace qv
