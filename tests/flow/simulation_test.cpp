/*
 * Plays battles without scenes or a window and checks what they report. Each test fills a
 * SimOptions, hands it to BattleSimulation::Run with the shipped heroes and the built-in balance,
 * and compares the results, mostly as JSON text. The fixture loads the catalogue anew for each
 * test and keeps the log quiet while it runs.
 */
#include <gtest/gtest.h>

#include "battle/BalanceSettings.h"
#include "battle/BattleSimulation.h"
#include "heroes/HeroCatalogue.h"
#include "platform/services/Log.h"

namespace qv::test {
namespace {

struct Simulation : ::testing::Test {
  std::unique_ptr<HeroCatalogue> catalogue = HeroCatalogue::LoadDefault();
  BalanceSettings balance;  // the built-in values: the test does not follow the tuned file
  void SetUp() override { Log::SetQuiet(true); }
  void TearDown() override { Log::SetQuiet(false); }
};

TEST_F(Simulation, TheSameSeedPlaysTheSameBattle) {
  ASSERT_TRUE(catalogue);
  SimOptions o;
  o.seed = 11;
  const SimResult a = BattleSimulation::Run(o, catalogue->List(), balance);
  const SimResult b = BattleSimulation::Run(o, catalogue->List(), balance);
  EXPECT_EQ(a.ToJson(0, o.seed), b.ToJson(0, o.seed));
  EXPECT_EQ(a.fixedSteps, b.fixedSteps);
  EXPECT_NE(a.winner, 0) << "a battle of equal decks ends well before the cap";
  EXPECT_EQ(a.end, "base");
  EXPECT_GT(a.waves[0], 1);
  // winner is above 0 when side 0 won, so the loser's base is then at index 1, otherwise at index
  // 0.
  EXPECT_EQ(a.baseHP[a.winner > 0 ? 1 : 0], 0) << "the loser's base fell";
  EXPECT_GT(a.seconds, 30.0);

  o.seed = 12;
  const SimResult c = BattleSimulation::Run(o, catalogue->List(), balance);
  // Both texts are made with the same arguments, so a difference can only come from the battles
  // themselves.
  EXPECT_NE(a.ToJson(0, 0), c.ToJson(0, 0)) << "another seed, another battle";
}

TEST_F(Simulation, NamedBossSkillsFollowTheGivenProgress) {
  ASSERT_TRUE(catalogue);
  // The default deck's heroes carry named skills; the bosses use them only above progress 3.
  auto run = [&](int progress) {
    std::string out;
    // Three seeds are joined into one text, so a skill that happens not to matter in one battle
    // can still show in another.
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
      SimOptions o;
      o.seed = seed;
      o.progress = progress;
      out += BattleSimulation::Run(o, catalogue->List(), balance).ToJson(0, seed);
    }
    return out;
  };
  const std::string none = run(0);
  EXPECT_EQ(run(3), none) << "progress 3: bosses without skills";
  EXPECT_NE(run(4), none) << "progress 4: the named skills change the battles";
}

TEST_F(Simulation, UnplayableDecksAreRefused) {
  ASSERT_TRUE(catalogue);
  SimOptions o;
  o.playerDeck = "1,5|2,5|";
  std::string error;
  const SimResult r = BattleSimulation::Run(o, catalogue->List(), balance, &error);
  EXPECT_NE(error.find("deck \"1,5|2,5|\""), std::string::npos) << error;
  EXPECT_EQ(r.winner, 0);
  // Six entries this time, but the last asks for hero 99, and the catalogue ends at 47.
  o.playerDeck = "1,5|2,5|3,5|4,5|5,5|99,5|";
  // Without this the message of the first deck would satisfy the check below.
  error.clear();
  BattleSimulation::Run(o, catalogue->List(), balance, &error);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace qv::test
