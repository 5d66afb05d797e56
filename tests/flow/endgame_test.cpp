/*
 * Tests how a battle ends: the rating change, the slow-motion finish, and what is then written for
 * stages, ranked points and rewards. EndGame acts at once on the flags and the time scale, while
 * the points and the store change only after the finishing task, which is why the tests call
 * Finish or Settle before reading them. A set bGameEnded blocks further ends until the settling
 * clears it, so tests that loop over several battles also reset it by hand.
 */
#include "FlowTestSupport.h"
#include "battle/ResultPanelManager.h"

namespace qv::test {
namespace {

// A rating gap of 400 gives the weaker side an expected score of 1/11, so its win at K 32 pays 32
// x 10/11 = 29.09, cut to 29. The fraction is dropped rather than rounded: 2099 against 3000 earns
// 31.8 and gets 31. For the opponent's side `win` means that the opponent won, and K still follows
// the player's rating, as 2200 against 2000 shows.
TEST(Elo, RatingFormulaExamples) {
  struct Case {
    int player, opponent;
    bool win, playerSide;
    int change;
  } cases[] = {
      {1000, 1000, true, true, 16},   {1000, 1000, false, true, -16},
      {1000, 1400, true, true, 29},   {1000, 1400, false, false, -29},  // the beaten opponent
      {2200, 2000, false, true, -12}, {2200, 2000, true, false, 12},    // K 16 for both sides
      {2099, 2099, true, true, 16},   {2100, 2100, true, true, 8},      // K drops at 2100
      {2099, 3000, true, true, 31},   {2100, 3000, true, true, 15},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameManager::EloChange(c.player, c.opponent, c.win, c.playerSide), c.change)
        << c.player << " vs " << c.opponent << (c.win ? " win" : " loss")
        << (c.playerSide ? "" : " (opponent)");
  // No win may pay more than K, however strong the opponent is.
  for (int op = 1000; op <= 4000; op += 250) {
    EXPECT_LE(GameManager::EloChange(2099, op, true, true), 32);
    EXPECT_LE(GameManager::EloChange(2100, op, true, true), 16);
  }
}

using EndGame = FlowTest;

TEST_F(EndGame, OnlyTheFirstCallEndsTheBattleInSlowMotion) {
  Boards();
  gm->currentGameInfo = GameInfo(GameType::Ranked, PlayType::PVP, GameMode::Standard);
  gm->opEntry = MatchEntry("BOT", "Botty", 1000, "");
  me.manager->PlaceBlock(0, 3, 64);
  op.manager->PlaceBlock(0, 3, 32);
  gm->EndGame(true);
  EXPECT_TRUE(gm->bGameEnded);
  EXPECT_EQ(gm->endGameHighest, 64);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  // Halving the step along with the speed keeps 50 steps in each real second, so motion stays as
  // fine as before.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
  app.FixedSteps(1);
  EXPECT_EQ(op.manager->FindHighestNumber(), 0) << "the losing board was cleared";
  EXPECT_EQ(me.manager->FindHighestNumber(), 64);

  // A larger block placed after the end, to show that a second call still raises the highest
  // number while leaving the winner and this board alone.
  me.manager->PlaceBlock(3, 3, 256);
  gm->EndGame(false);  // the player's base falls in the same moment: ignored but for the highest block
  EXPECT_EQ(gm->endGameHighest, 256);
  EXPECT_TRUE(gm->lastWinner);
  EXPECT_EQ(me.manager->FindHighestNumber(), 256) << "the player's board was not cleared";

  app.Seconds(3.4);  // 1.7 s of game time
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  // Brings the total past 3.5 s real, which is the 1.75 s of game time the finish waits for.
  app.Seconds(0.2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  Settle();
  EXPECT_FALSE(gm->bGameEnded) << "settled: the next battle may end";
  EXPECT_EQ(gm->rankPointChanged, 16);
}

TEST_F(EndGame, ExplorationProgressRisesOnlyForTheCurrentStage) {
  struct Case {
    int stage, progress;
    bool win;
    int progressAfter;
    bool newStage;
  } cases[] = {
      {5, 5, true, 6, true},    {5, 6, true, 6, false},    {5, 5, false, 5, false},
      {41, 41, true, 42, true}, {42, 42, true, 42, false}, {3, 9, true, 9, false},
  };
  for (const Case& c : cases) {
    db->PlayerInfo.stage = c.progress;
    gm->bGameEnded = false;
    // Set to the opposite of what is expected, so the settling must write the flag and a leftover
    // value can't pass.
    gm->newStage = !c.newStage;
    gm->currentGameInfo = GameInfo(GameType::Exploration, PlayType::PVP, GameMode::Standard, c.stage, "S",
                                   ExploreGroup::Kingdom, 1.0f);
    gm->EndGame(c.win);
    Finish();
    EXPECT_EQ(db->PlayerInfo.stage, c.progressAfter) << c.stage << "/" << c.progress;
    EXPECT_EQ(gm->newStage, c.newStage) << c.stage << "/" << c.progress;
    // A win on a stage already passed doesn't count here: 3 won at progress 9 leaves the flag
    // false.
    EXPECT_EQ(gm->soloGameWin, c.newStage);
    // The loop sets progress in memory only, so the store is compared just in the cases that write
    // it.
    if (c.newStage) EXPECT_EQ(Get("users/me/stage").get<int>(), c.progressAfter) << "stored";
  }
}

TEST_F(EndGame, RankedSettlesBothSidesAndLogsOnlyForPlayers) {
  Put("rank/rival", {{"playerID", "rival"},
                     {"playerName", "Rival"},
                     {"rankPoint", 1400},
                     {"deckInfo", "0,1|1,1|2,1|3,1|4,1|5,1|"}});
  struct Case {
    MatchEntry entry;
    bool logWritten;
  } cases[] = {
      {MatchEntry("BOT", "Botty", 1000, "6,1|6,1|6,1|6,1|6,1|6,1|"), false},
      {MatchEntry("rival", "Rival", 1400, "0,1|1,1|2,1|3,1|4,1|5,1|"), true},
  };
  int meBeforeRival = 0;
  for (const Case& c : cases) {
    gm->bGameEnded = false;
    gm->opEntry = c.entry;
    // After the loop this holds the points from before the rival's battle, 1016 when the bot's
    // even match paid 16. The rival then loses 28 and ends at 1372.
    meBeforeRival = db->PlayerInfo.rankPoint;
    gm->currentGameInfo = GameInfo(GameType::Ranked, PlayType::PVP, GameMode::Standard);
    const int before = Get("rank/me/rankPoint").get<int>();
    gm->EndGame(true);
    Finish();
    EXPECT_EQ(Get("rank/me/rankPoint").get<int>() - before, gm->rankPointChanged);
    EXPECT_EQ(Get("defenseLog/" + c.entry.playerID).is_null(), !c.logWritten) << c.entry.playerID;
  }
  EXPECT_EQ(Get("rank/rival/rankPoint").get<int>(),
            1400 + GameManager::EloChange(meBeforeRival, 1400, false, false))
      << "the beaten player lost what the rating says at our points after the first win";
  EXPECT_EQ(GameManager::EloChange(1016, 1400, false, false), -28);
  EXPECT_TRUE(Get("rank/BOT").is_null()) << "a bot has no stored points to change";
}

TEST_F(EndGame, ClosedServerAfterTheBattleSettlesNothing) {
  Boards();
  GameObject* panelObj = World::Create("Result");
  auto* panels = panelObj->AddComponent<ResultPanelManager>();
  panels->PlayerBoard = Ref<GameObject>(me.root);
  app.Frame();
  ASSERT_EQ(gm->resultPanelManager.get(), panels);
  gm->currentGameInfo = GameInfo(GameType::Ranked, PlayType::PVP, GameMode::Standard);
  gm->opEntry = MatchEntry("BOT", "Botty", 1000, "");
  const int before = Get("rank/me/rankPoint").get<int>();
  SetServer("off");
  gm->EndGame(true);
  Finish();
  EXPECT_EQ(Get("rank/me/rankPoint").get<int>(), before);
  EXPECT_EQ(gm->rankPointChanged, 0);
  EXPECT_TRUE(me.root->activeSelf()) << "no result screen";
  EXPECT_TRUE(gm->bGameEnded) << "the battle stays ended";
  SetServer("on");
  // The flag bGameEnded is still true from the unsettled end, so this call is turned away although
  // the server is open again.
  gm->EndGame(true);
  Finish();
  EXPECT_EQ(Get("rank/me/rankPoint").get<int>(), before) << "a later end is not processed";
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(EndGame, SurrenderAndBoardEndsReachTheManager) {
  Boards();
  gm->currentGameInfo = GameInfo(GameType::Ranked, PlayType::PVP, GameMode::Standard);
  gm->opEntry = MatchEntry("BOT", "Botty", 1000, "");
  BattleHooks::EndGame(false);  // what a fallen base or the surrender control calls
  EXPECT_TRUE(gm->bGameEnded);
  EXPECT_FALSE(gm->lastWinner);
  Finish();
  EXPECT_EQ(gm->rankPointChanged, -16);
}

TEST(GameManagerRules, RewardInformation) {
  HeadlessApp app(1);
  GameManager* gm = World::Create("GM")->AddComponent<GameManager>();
  const GameInfo ranked(GameType::Ranked, PlayType::PVP, GameMode::Standard);
  const GameInfo mine(GameType::Mine, PlayType::Solo, GameMode::Standard);
  const GameInfo stage20(GameType::Exploration, PlayType::PVP, GameMode::Standard, 20, "x",
                         ExploreGroup::Wild, 1);
  EXPECT_EQ(gm->GetRewardGoldInfo(ranked), 10);
  EXPECT_EQ(gm->GetRewardGoldInfo(stage20), 0);
  EXPECT_EQ(gm->GetAdsRewardGoldInfo(ranked), 20);
  EXPECT_EQ(gm->GetAdsRewardGoldInfo(stage20), 5);
  EXPECT_EQ(gm->GetAdsRewardGoldInfo(mine), 0);
  gm->opEntry.rankPoint = 2000;  // Platinum: league 5
  EXPECT_EQ(gm->GetRewardCoinInfo(ranked, false), EnchantCoin(-1, 1));
  // Stage 20 has coin grade 1 and the ad adds one more, hence the 2.
  EXPECT_EQ(gm->GetRewardCoinInfo(stage20, true), EnchantCoin(5, 2));
  EXPECT_EQ(gm->GetRewardCoinInfo(mine, true), EnchantCoin(-1, 0));
  struct G {
    int stage;
    bool ads;
    int grade;
  } grades[] = {{15, false, 0}, {16, false, 1}, {30, true, 2}, {31, false, 2}, {31, true, 3}};
  // The grade steps up at stages 16 and 31, and an ad adds one: 31 gives 2 without and 3 with.
  for (auto g : grades) EXPECT_EQ(GameManager::GetExpCoinGrade(g.stage, g.ads), g.grade) << g.stage;
  struct P {
    int rp;
    int grade;
  } pvp[] = {{1799, 0}, {1800, 1}, {2399, 1}, {2400, 2}, {3000, 2}, {1000, 0}};
  for (auto p : pvp) EXPECT_EQ(GameManager::GetPVPCoinGrade(p.rp), p.grade) << p.rp;
}

}  // namespace
}  // namespace qv::test
