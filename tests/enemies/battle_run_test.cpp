// A whole battle without a window: waves in both lanes against a few heroes until a base falls.
#include <gtest/gtest.h>

#include "tests/enemies/LaneTestSupport.h"

namespace qv::testing {
namespace {

TEST(BattleRun, WavesUntilABaseFallsEndTheBattleOnce) {
  TestBattle b({.scene = "Game", .enemyPerWave = 6, .enemyRespawn = 0.8f, .enemySpeed = 3, .baseHPMax = 400});
  b.Base(true)->baseHPMax = 100000;  // the defended side holds; the bare one falls
  b.Start();
  b.Step(1);
  b.Board(true)->GameEnd();
  b.Board(false)->GameEnd();
  b.Step(1);
  HeroData data = MakeHeroData(12, 0.8f);
  std::vector<Hero*> heroes;
  for (auto [x, y] : {std::pair{0, 0}, {3, 0}, {0, 3}, {3, 3}}) heroes.push_back(b.PlaceHero(true, x, y, &data));
  for (Hero* h : heroes) ASSERT_NE(h, nullptr);

  int kills = 0, reached = 0;
  Enemy::OnPlayerEnemyDeath.Add(&kills, [&](int) { ++kills; });
  Enemy::OnOpEnemyDeath.Add(&reached, [&](int) { ++reached; });
  int steps = 0;
  while (b.endGames.empty() && steps < 50 * 600) {
    b.Step(1);
    ++steps;
  }
  b.Seconds(5);  // the battle flow would stop here; whatever walks on ends nothing again
  Enemy::OnPlayerEnemyDeath.Remove(&kills);
  Enemy::OnOpEnemyDeath.Remove(&reached);

  EXPECT_EQ(b.endGames, std::vector<bool>{true});  // the opponent's base fell: the player won
  EXPECT_TRUE(b.Base(false)->bDestroyed);
  EXPECT_EQ(b.Base(false)->baseHP, 0);
  EXPECT_FALSE(b.Base(true)->bDestroyed);
  EXPECT_GE(b.Spawner(false)->Wave(), 3);
  // The defended lane led every wave: both lanes are on the same wave.
  EXPECT_EQ(b.Spawner(true)->Wave(), b.Spawner(false)->Wave());
  EXPECT_TRUE(b.Spawner(true)->lead);
  EXPECT_GE(kills, 12);
  EXPECT_GE(reached, 12);
  EXPECT_EQ(b.Base(true)->baseHP, b.Base(true)->baseHPMax) << "every enemy of the defended lane fell";
}

}  // namespace
}  // namespace qv::testing
