// The first-battle guide: shown on a new player's first exploration battle only, one line per tap while
// the battle stands still, and never a second time in the same run.
#include <gtest/gtest.h>

#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/ui/Selectable.h"
#include "scenes/Scenes.h"
#include "tutorial/FirstGame.h"
#include "tutorial/TutorialManager.h"

namespace qv {
namespace {

class FirstBattleGuide : public ::testing::Test {
 protected:
  HeadlessApp app{3};

  void SetUp() override {
    Time::SetTimeScale(1);
    EnsureBattleManagers();
    ASSERT_NE(GameManager::Instance(), nullptr);
    ASSERT_NE(DBManager::Instance(), nullptr);
    Battle(0, GameType::Exploration);
    GameManager::Instance()->firstTutoiral = true;
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    GameManager::Instance()->firstTutoiral = true;
  }
  void Battle(int stage, GameType type) {
    DBManager::Instance()->PlayerInfo.stage = stage;
    GameManager::Instance()->currentGameInfo.gameType = type;
  }
  // Builds the guide as the battle scene does and runs its first frames; the guide, or null once it is gone.
  Ref<FirstGame> Start() {
    Ref<FirstGame> g(BuildFirstGameGuide());
    app.Frames(2);
    return g;
  }
  void Tap(FirstGame* g) {
    g->guidePanel->GetComponentInChildren<Button>()->Press();
    app.Frames(2);
  }
};

TEST_F(FirstBattleGuide, ShowsItsFourLinesOneTapEachWhileTheBattleStandsStill) {
  Ref<FirstGame> g = Start();
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->guidePanel->activeSelf());
  const char* lines[] = {"GameStep0-0", "GameStep0-1", "GameStep0-2", "GameStep0-3"};
  for (const char* line : lines) {
    EXPECT_EQ(g->ShownLine(), line);
    EXPECT_FLOAT_EQ(Time::timeScale(), kTutorialStillTimeScale);
    app.Frames(30);
    EXPECT_EQ(g->ShownLine(), line) << "waits for the tap";
    Tap(g.get());
  }
  EXPECT_FALSE(g) << "the guide removed itself";
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(GameManager::Instance()->firstTutoiral);
  EXPECT_EQ(World::Find("FirstGame Canvas"), nullptr);
}

TEST_F(FirstBattleGuide, ShowsAtMostOncePerRun) {
  Ref<FirstGame> g = Start();
  for (int i = 0; i < 4; ++i) Tap(g.get());
  ASSERT_FALSE(g);
  Ref<FirstGame> again = Start();
  EXPECT_FALSE(again);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(FirstBattleGuide, StaysAwayFromPlayersWithProgressAndFromOtherBattles) {
  struct Case {
    int stage;
    GameType type;
  } cases[] = {{1, GameType::Exploration}, {5, GameType::Exploration}, {0, GameType::Ranked}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    Battle(c.stage, c.type);
    EXPECT_FALSE(Start());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(GameManager::Instance()->firstTutoiral) << "a guide not shown clears nothing";
  }
}

}  // namespace
}  // namespace qv
