// Energy, healing and damage figures that would pass the int range stop at its edge instead of wrapping
// round (a wrapped energy turns negative and freezes the board for the rest of the battle).
#include <gtest/gtest.h>

#include <limits>

#include "SkillTestSupport.h"

namespace qv::testing {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();

TEST(Overflow, EnergyAndHealingSaturate) {
  struct Case {
    const char* name;
    int energy;  // board energy before the merge
    const char* hero;
    float skillValue, skillRate;
    int expectedEnergy;
    bool baseFull;  // the own base ends at its maximum (starting from 100 health)
  };
  const Case cases[] = {
      {"gambler doubles 1500000000", 1500000000, "Gambler", -1, 100, kMax, false},
      {"gambler doubles the maximum", kMax, "Gambler", -1, 100, kMax, false},
      {"gambler doubles 1000", 1000, "Gambler", -1, 100, 2000, false},
      {"chef heals by a huge energy", kMax, "Chef", 3, -1, kMax, true},
      {"chef heals by a huge value", 6, "Chef", 1e9f, -1, 6, true},
      {"runner adds to the maximum", kMax - 1, "Runner", 5, 100, kMax, false},
  };
  for (const Case& c : cases) {
    SkillBattle b;
    Hero* h = b.Place(true, 0, 0, b.Def(c.hero, 1, c.skillValue, c.skillRate));
    b.Board(true)->nEnergy = c.energy;
    b.Base(true)->baseHP = 100;
    b.Merge(h);
    EXPECT_EQ(b.Board(true)->nEnergy, c.expectedEnergy) << c.name;
    EXPECT_GE(b.Base(true)->baseHP, 100) << c.name;
    if (c.baseFull) EXPECT_EQ(b.Base(true)->baseHP, b.Base(true)->baseHPMax) << c.name;
  }
}

TEST(Overflow, AddEnergyAndSacrificeStopAtTheMaximum) {
  SkillBattle b;
  HeroesManager* m = b.Board(true);
  m->nEnergy = kMax - 3;
  m->AddEnergy(10);
  EXPECT_EQ(m->nEnergy, kMax);
  m->AddEnergy(kMax);
  EXPECT_EQ(m->nEnergy, kMax);
  // A stuck board sacrificing a 1024 block gains 10.
  b.Board(true, "1024 2 4 2/2 4 2 4/4 2 4 2/2 4 2 4");
  m->nEnergy = kMax - 2;
  m->Sacrifice();
  EXPECT_EQ(m->nEnergy, kMax);
}

TEST(Overflow, SaviorWithAHugeHealKeepsTheExcessPositive) {
  SkillBattle b;
  Hero* s = b.Place(true, 0, 0, b.Def("Savior", 11, 2e9f), 8);
  b.Base(true)->baseHP = b.Base(true)->baseHPMax - 5;
  b.Merge(s);  // heal 2e9 x log2(16): far beyond the int range
  EXPECT_EQ(b.Base(true)->baseHP, b.Base(true)->baseHPMax);
  EXPECT_TRUE(b.Base(false)->bDestroyed) << "the excess is a huge hit, not a wrapped negative heal";
}

}  // namespace
}  // namespace qv::testing
