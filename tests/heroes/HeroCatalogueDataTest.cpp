// Checks on the shipped hero catalogue and its English texts: what a designer's edit could break.
#include <gtest/gtest.h>

#include <set>

#include "heroes/HeroCatalogue.h"
#include "heroes/HeroClasses.h"
#include "heroes/HeroTexts.h"
#include "platform/services/Assets.h"

namespace qv {
namespace {

// Loads the catalogue and the English texts once for all tests of the suite. They share both, so a
// test must not change them.
class ShippedCatalogue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::string> errors;
    // release hands the catalogue over to the static pointer; TearDownTestSuite deletes it.
    catalogue = HeroCatalogue::LoadDefault(&errors).release();
    for (const auto& e : errors) ADD_FAILURE() << e;
    // When the texts cannot be loaded, english stays null; the test that needs them checks this
    // first.
    auto doc = LoadJsonFile(AssetPath("locales/en.json"));
    if (doc) english = new nlohmann::json(std::move(*doc));
  }
  static void TearDownTestSuite() {
    delete catalogue;
    delete english;
  }
  static HeroCatalogue* catalogue;
  static nlohmann::json* english;
};
HeroCatalogue* ShippedCatalogue::catalogue = nullptr;
nlohmann::json* ShippedCatalogue::english = nullptr;

TEST_F(ShippedCatalogue, FollowsTheBlockLayout) {
  ASSERT_NE(catalogue, nullptr);
  ASSERT_EQ(catalogue->Count(), 48);
  EXPECT_EQ(catalogue->GroupCount(), 8);
  for (int i = 0; i < catalogue->Count(); ++i) {
    const HeroData& h = *catalogue->Get(i);
    EXPECT_EQ(h.index, i);
    // Six heroes form a block, one block per group. Within it, slots 0 to 2 are common, 3 and 4
    // special, 5 legendary. Hero 23, for example, is in group 23 / 6 = 3 at slot 23 % 6 = 5, so it
    // must be legendary.
    EXPECT_EQ(h.heroGroup, static_cast<HeroGroup>(i / 6)) << h.heroName;
    const HeroRarity want = i % 6 < 3 ? HeroRarity::common : i % 6 < 5 ? HeroRarity::special
                                                                        : HeroRarity::legendary;
    EXPECT_EQ(h.heroRarity, want) << h.heroName;
  }
  EXPECT_EQ(catalogue->Get(0)->heroClass, "Civilian");
  EXPECT_EQ(catalogue->Get(42)->heroClass, "Turret");
  // Group 3's legendary hero: 3 * 6 + 5 = 23.
  EXPECT_EQ(LegendPosition(3), 23);
  EXPECT_EQ(catalogue->Get(LegendPosition(3))->heroRarity, HeroRarity::legendary);
}

TEST_F(ShippedCatalogue, HoldsEachBattleClassOnce) {
  ASSERT_NE(catalogue, nullptr);
  std::set<std::string> classes;
  for (const HeroData* h : catalogue->List()) {
    EXPECT_TRUE(classes.insert(h->heroClass).second) << "twice: " << h->heroClass;
    EXPECT_TRUE(IsKnownBulletClass(h->bullet)) << h->heroName;
  }
  // With 48 heroes and no class twice, the set must reach 48. The two classes below are known
  // names that no shipped hero may use.
  EXPECT_EQ(classes.size(), 48u);
  EXPECT_EQ(classes.count("EmptyHero"), 0u);
  EXPECT_EQ(classes.count("Vanilla"), 0u);
}

TEST_F(ShippedCatalogue, SkillNumbersAreUsable) {
  ASSERT_NE(catalogue, nullptr);
  // These heroes' rules read only the chance; their values exist so the texts can show it.
  const std::set<std::string> shownChance = {"Gambler", "Assassin", "Patrol",   "Navigator",
                                             "Diplomat", "Architect", "Carpenter"};
  for (const HeroData* h : catalogue->List()) {
    EXPECT_EQ(h->skillValues.size(), 4u) << h->heroName << " needs a value per tier";
    // Rates are percentages, with 0 and 100 both allowed. An empty table passes, since only the
    // values must have four entries.
    for (float r : h->skillRates) {
      EXPECT_TRUE(r >= 0 && r <= 100) << h->heroName;
    }
    // For these heroes the two tables must be equal, or the text would show another chance than
    // the one the rule uses.
    if (shownChance.count(h->heroName) != 0) {
      EXPECT_EQ(h->skillValues, h->skillRates) << h->heroName;
    }
  }
  EXPECT_EQ(catalogue->Get(0)->skillValue, 30.0f);  // Civilian's fill chance at level 1
}

TEST_F(ShippedCatalogue, EveryTextKeyHasEnglish) {
  ASSERT_NE(catalogue, nullptr);
  ASSERT_NE(english, nullptr);
  // True only for a text that is there, is a string and is not empty. The order of the tests
  // matters: the table must be found before its key is looked up, and the type checked before the
  // text is read.
  auto has = [&](const TextKey& k) {
    auto t = english->find(k.table);
    return t != english->end() && t->contains(k.key) && (*t)[k.key].is_string() &&
           !(*t)[k.key].get<std::string>().empty();
  };
  for (HeroData* h : catalogue->List()) {
    EXPECT_TRUE(has(HeroNameKey(*h))) << h->heroName;
    EXPECT_TRUE(has(HeroStoryKey(*h))) << h->heroName;
    EXPECT_TRUE(has(HeroDialogKey(*h))) << h->heroName;
    // Each of the four tiers is looked up, also for heroes with fewer descriptions; skillDescs
    // goes into the key so that tiers can share a text.
    for (int tier = 0; tier < 4; ++tier)
      EXPECT_TRUE(has(SkillDescKey(h->heroName, h->skillDescs, tier))) << h->heroName << " tier " << tier;
    // A hero without named skills has nothing to check here.
    for (NamedSkill s : h->namedSkill) {
      EXPECT_TRUE(has(NamedSkillNameKey(s))) << EnumName(s);
      EXPECT_TRUE(has(NamedSkillDescKey(s))) << EnumName(s);
    }
    EXPECT_TRUE(has(SkillTypeKey(h->skillType)));
  }
}

}  // namespace
}  // namespace qv
