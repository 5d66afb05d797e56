/*
 * Checks a hero record from its defaults through loading, levelling and copying. Loading fills the
 * derived fields (speed, damage, current skill figures) from rarity, balance and tables, and
 * SetLevel, UpgradeHero or SetAbility refresh damage and skill figures afterwards. The level picks
 * a promotion tier, and the tier is the index into the skill tables. Most tests start from
 * MakeHero, which returns a record already loaded at level 1.
 */
#include <gtest/gtest.h>

#include "heroes/HeroData.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

// The tables are filled before Load, so the returned record already holds the tier 0 entries;
// empty tables are allowed.
HeroData MakeHero(HeroRarity rarity, std::vector<float> values, std::vector<float> rates) {
  HeroData h;
  h.heroName = "Test";
  h.heroRarity = rarity;
  h.skillValues = std::move(values);
  h.skillRates = std::move(rates);
  h.namedSkill = {NamedSkill::iron, NamedSkill::silence};
  h.Load();
  return h;
}

TEST(HeroData, FreshRecordDefaults) {
  HeroData h;
  EXPECT_EQ(h.index, 0);
  EXPECT_EQ(h.heroRarity, HeroRarity::common);
  EXPECT_EQ(h.heroGroup, HeroGroup::Kingdom);
  EXPECT_TRUE(h.namedSkill.empty());
  EXPECT_EQ(h.atkDamage, 0);
  EXPECT_EQ(h.atkSpeed, 0.0f);
  EXPECT_EQ(h.skillValue, 0.0f);
  EXPECT_EQ(h.level, 1);
  EXPECT_EQ(h.quantity, 0);
}

TEST(HeroData, PromotionTierByLevel) {
  // Tiers begin at levels 3, 7 and 11. Level 12 gives tier 2 again, and levels below 1 stay at
  // tier 0.
  const struct { int level, tier; } cases[] = {
      {0, 0}, {1, 0}, {2, 0}, {3, 1}, {6, 1}, {7, 2}, {10, 2}, {11, 3}, {12, 2}, {-1, 0},
  };
  for (const auto& c : cases) {
    HeroData h;
    h.level = c.level;
    EXPECT_EQ(h.CheckPromoted(), c.tier) << "level " << c.level;
  }
}

TEST(HeroData, LoadSetsSpeedBaseDamageAndNamedSkillLine) {
  const struct { HeroRarity rarity; int base; } cases[] = {
      {HeroRarity::legendary, 14}, {HeroRarity::special, 12}, {HeroRarity::common, 10},
      {static_cast<HeroRarity>(9), 14},  // corrupt rarity falls to the legendary figure
  };
  for (const auto& c : cases) {
    HeroData h = MakeHero(c.rarity, {}, {});
    EXPECT_EQ(h.atkSpeed, 0.5f);
    EXPECT_EQ(h.atkDamageBase, c.base);
    EXPECT_EQ(h.atkDamage, c.base);  // level 1
    EXPECT_EQ(h.namedSkillStr, "iron, silence");
  }
}

TEST(HeroData, LoadUsesDesignerBalance) {
  HeroBalance b;
  b.atkSpeed = 0.8f;
  b.atkDamageBaseCommon = 20;
  HeroData h;
  h.Load(b);
  EXPECT_EQ(h.atkSpeed, 0.8f);
  EXPECT_EQ(h.atkDamage, 20);
}

TEST(HeroData, SetAbilityFollowsLevelAndTier) {
  HeroData legend = MakeHero(HeroRarity::legendary, {1, 2, 3, 4}, {10, 20, 30, 40});
  // Damage is the legendary base 14 plus level minus 1, so level 0 gives 13 and level 11 gives 24.
  // Value and rate are the table entries at the tier: level 7 is tier 2, hence 3 and 30.
  const struct { int level, damage; float value, rate; } cases[] = {
      {0, 13, 1, 10}, {2, 15, 1, 10}, {3, 16, 2, 20}, {7, 20, 3, 30}, {11, 24, 4, 40},
  };
  for (const auto& c : cases) {
    legend.SetLevel(c.level);
    EXPECT_EQ(legend.atkDamage, c.damage) << "level " << c.level;
    EXPECT_EQ(legend.skillValue, c.value) << "level " << c.level;
    EXPECT_EQ(legend.skillRate, c.rate) << "level " << c.level;
  }
  HeroData common = MakeHero(HeroRarity::common, {}, {});
  EXPECT_EQ(common.atkDamage, 10);
}

TEST(HeroData, EmptyTablesLeaveSkillFiguresAlone) {
  HeroData h = MakeHero(HeroRarity::special, {}, {5, 6, 7, 8});
  // Ten upgrades take level 1 to 11, which is tier 3 and picks the last rate, 8.
  for (int i = 0; i < 10; ++i) h.UpgradeHero();
  EXPECT_EQ(h.level, 11);
  EXPECT_EQ(h.skillValue, 0.0f);
  EXPECT_EQ(h.skillRate, 8.0f);
  h.SetSkillRate(55);
  h.skillRates.clear();
  h.SetLevel(4);
  EXPECT_EQ(h.skillRate, 55.0f);  // an empty table keeps the previous value
}

TEST(HeroData, PlainLevelWriteRecomputesNothing) {
  HeroData h = MakeHero(HeroRarity::common, {1, 2, 3, 4}, {});
  // Writing the field bypasses SetLevel, so the derived figures stay at level 1 until SetAbility
  // runs: 10 + 11 - 1 = 20, and tier 3 gives value 4.
  h.level = 11;
  EXPECT_EQ(h.atkDamage, 10);
  EXPECT_EQ(h.skillValue, 1.0f);
  h.SetAbility();
  EXPECT_EQ(h.atkDamage, 20);
  EXPECT_EQ(h.skillValue, 4.0f);
}

TEST(HeroData, ShortTableBuiltInCodeIsReportedNotRead) {
  HeroData h = MakeHero(HeroRarity::common, {}, {});
  // The 7 is a marker found in neither table entry, so it shows that the figure was left alone.
  h.skillValue = 7;
  h.skillValues = {1, 2};
  // The sink swallows the expected error, and the counter is reset so that exactly one error can
  // be checked.
  Log::SetSink([](LogLevel, const std::string&) {});
  Log::ResetCounts();
  h.SetLevel(11);  // tier 3 would read past the end
  Log::SetSink(nullptr);
  EXPECT_EQ(h.skillValue, 7.0f);
  EXPECT_EQ(Log::ErrorCount(), 1);
  EXPECT_EQ(h.atkDamage, 20);  // the damage still follows the level
}

TEST(HeroData, CopyOverwritesEveryFieldAndStaysIndependent) {
  HeroData source = MakeHero(HeroRarity::legendary, {1, 2, 3, 4}, {10, 20, 30, 40});
  source.index = 42;
  source.heroName = "Turret";
  source.heroClass = "Turret";
  source.heroGroup = HeroGroup::Project;
  source.quantity = 9;
  source.SetLevel(7);

  HeroData copy;
  // The copy starts with different contents, so a field or list that CopyFrom skipped or merely
  // appended to would show.
  copy.heroName = "Engineer's turret";
  copy.namedSkill = {NamedSkill::spawn};
  copy.CopyFrom(source);
  EXPECT_EQ(copy.index, 42);
  EXPECT_EQ(copy.heroName, "Turret");
  EXPECT_EQ(copy.heroGroup, HeroGroup::Project);
  EXPECT_EQ(copy.namedSkill, source.namedSkill);
  EXPECT_EQ(copy.level, 7);
  EXPECT_EQ(copy.quantity, 9);
  EXPECT_EQ(copy.atkDamage, source.atkDamage);
  EXPECT_EQ(copy.skillValue, 3.0f);

  // Tier 3 in the copy gives 4 while the source keeps its tier 2 figure of 3.
  copy.SetLevel(11);
  EXPECT_EQ(copy.skillValue, 4.0f);
  EXPECT_EQ(source.level, 7);  // the catalogue record is untouched
  EXPECT_EQ(source.skillValue, 3.0f);

  // Copying a record onto itself must not lose its contents.
  copy.CopyFrom(copy);
  EXPECT_EQ(copy.level, 11);
}

}  // namespace
}  // namespace qv
