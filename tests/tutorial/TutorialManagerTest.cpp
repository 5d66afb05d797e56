// The board tutorial as the scene "Tutorial" runs it: the lines and the taps that answer them, the fixed
// opening, the steps' conditions, the return to the menu and opening it again from the settings button.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/BoardController.h"
#include "battle/HeroesManager.h"
#include "battle/SceneChanger.h"
#include "enemies/EnemySpawner.h"
#include "enemies/HealthSystem.h"
#include "heroes/SynergyActivator.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteRenderer.h"
#include "scenes/Scenes.h"
#include "tutorial/TutorialButton.h"
#include "tutorial/TutorialDeck.h"
#include "tutorial/TutorialManager.h"

namespace qv {
namespace {

class BoardTutorial : public ::testing::Test {
 protected:
  HeadlessApp app{7};
  TutorialManager* tm = nullptr;

  void SetUp() override {
    Time::SetTimeScale(1);
    RegisterGameScenes();
    SceneManager::LoadScene(kTutorialScene);
    app.Frames(3);
    tm = TutorialManager::Instance();
    ASSERT_NE(tm, nullptr);
  }
  void TearDown() override { Time::SetTimeScale(1); }

  HeroesManager* Board() const { return tm->playerHeroManager.get(); }
  BoardController* Controller() const { return Board()->gameObject()->GetComponent<BoardController>(); }
  void Tap() {
    tm->guidePanel->GetComponent<Button>()->Press();
    app.Frames(2);
  }
  bool RunUntil(const std::function<bool()>& done, int frames = 4000) {
    for (int i = 0; i < frames && !done(); ++i) app.Frame();
    return done();
  }
  // A block of 64 on the first empty cell.
  void Make64() {
    for (int y = 3; y >= 0; --y)
      for (int x = 3; x >= 0; --x)
        if (!Board()->BlocksOnBoard[y][x]) {
          Board()->PlaceBlock(x, y, kTutorialTargetNumber);
          app.Frames(2);
          return;
        }
    FAIL() << "no empty cell";
  }
  void TapThrough(int lines) {
    for (int i = 0; i < lines; ++i) Tap();
  }
  // Plays steps 1 to 7 (the battle waves run for real up to wave 2, where step 8 begins).
  void PlayToStep8() {
    TapThrough(4);
    Make64();
    TapThrough(2);
    Board()->nEnergy = 0;
    app.Frames(2);
    TapThrough(3);
    ASSERT_TRUE(RunUntil([&] { return tm->tutorialStep == 8; }, 6000)) << "wave 2 never came";
  }
  void PlayToStep9() {
    PlayToStep8();
    if (HasFatalFailure()) return;
    TapThrough(3);
    ASSERT_EQ(tm->tutorialStep, 9);
  }
};

TEST_F(BoardTutorial, OpensOnTheFixedBoardWithInputPausedAndTheFirstLine) {
  EXPECT_EQ(tm->tutorialStep, 1);
  EXPECT_EQ(tm->ShownLine(), "1");
  EXPECT_TRUE(tm->guidePanel->activeSelf());
  EXPECT_TRUE(Controller()->bPaused);
  EXPECT_EQ(Board()->nEnergy, 999);
  int blocks = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if (NumBlock* b = Board()->BlocksOnBoard[y][x]) {
        ++blocks;
        EXPECT_EQ(b->blockNumber, 2);
        EXPECT_EQ(y, 0);
        EXPECT_LE(x, 1);
        EXPECT_EQ(b->Hero.get(), nullptr);
      }
  EXPECT_EQ(blocks, 2);
  // Nothing of the battle has started: the opponent's side and the player's lane wait.
  EXPECT_FALSE(tm->opHeroManager->activeSelf());
  EXPECT_FALSE(tm->playerEnemyManager->activeSelf());
  EXPECT_EQ(tm->playerSpawner->wave, 0);
  EXPECT_FALSE(tm->myUI->activeSelf());
  // Both boards play the tutorial deck.
  ASSERT_EQ(Board()->playerDeck.Count(), TutorialDeck::kSize);
  for (HeroData* h : Board()->playerDeck) EXPECT_EQ(h->heroClass, "Vanilla");
  // The waves of the tutorial favour the player.
  ASSERT_NE(SynergyActivator::Instance(), nullptr);
  EXPECT_EQ(SynergyActivator::Instance()->waveLoseEnergy, 2);
  EXPECT_EQ(SynergyActivator::Instance()->waveWinEnergy, 2);
  EXPECT_EQ(SynergyActivator::Instance()->opNormalEnemyHPRatio, 5);
}

TEST_F(BoardTutorial, EachLineWaitsForItsOwnTap) {
  app.Frames(120);
  EXPECT_EQ(tm->ShownLine(), "1") << "no tap, no next line";
  const char* order[] = {"2", "3", "4"};
  for (const char* line : order) {
    Tap();
    EXPECT_EQ(tm->ShownLine(), line);
    EXPECT_EQ(tm->tutorialStep, 2);
    EXPECT_TRUE(Controller()->bPaused);
  }
  Tap();
  EXPECT_EQ(tm->tutorialStep, 3);
  EXPECT_FALSE(tm->guidePanel->activeSelf());
  EXPECT_TRUE(tm->swipeGuide->activeSelf());
  EXPECT_FALSE(Controller()->bPaused);
}

TEST_F(BoardTutorial, SwipingStepEndsAtSixtyFourAndATapGivenBeforeALineAnswersIt) {
  TapThrough(4);
  ASSERT_EQ(tm->tutorialStep, 3);
  // Free moves until 64: energy is not spent.
  Board()->ToRight();
  app.Frames(30);
  EXPECT_EQ(tm->tutorialStep, 3);
  EXPECT_GE(Board()->nEnergy, 998);
  tm->SetReadyToNext();  // a tap while no line is shown
  Make64();
  EXPECT_EQ(tm->tutorialStep, 4);
  EXPECT_TRUE(Controller()->bPaused);
  EXPECT_EQ(Board()->nEnergy, 10);
  EXPECT_EQ(Board()->energyUI->text, "10");
  EXPECT_FALSE(tm->swipeGuide->activeSelf());
  EXPECT_EQ(tm->ShownLine(), "6") << "the early tap answered line 5";
  Tap();
  // Step 5: heroes come, the board starts over with two blocks.
  EXPECT_EQ(tm->tutorialStep, 5);
  EXPECT_FALSE(tm->noHeroes);
  EXPECT_TRUE(tm->myUI->activeSelf());
  EXPECT_FALSE(Controller()->bPaused);
  int blocks = 0;
  for (auto& row : Board()->BlocksOnBoard)
    for (NumBlock* b : row) blocks += b != nullptr;
  EXPECT_EQ(blocks, 2);
  EXPECT_LT(Board()->FindHighestNumber(), kTutorialTargetNumber);
  Board()->nEnergy = 0;
  app.Frames(2);
  EXPECT_EQ(tm->tutorialStep, 6);
  EXPECT_TRUE(Controller()->bPaused);
  EXPECT_EQ(tm->ShownLine(), "7");
}

TEST_F(BoardTutorial, TheBattleHoldsStillForTheBaseLinesAndTheEndDependsOnTheBase) {
  PlayToStep9();
  EXPECT_TRUE(tm->opHeroManager->activeSelf());
  EXPECT_GE(tm->playerSpawner->wave, 2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  Make64();
  EXPECT_EQ(tm->tutorialStep, 10);
  EXPECT_FLOAT_EQ(Time::timeScale(), kTutorialStillTimeScale);
  EXPECT_EQ(tm->ShownLine(), "13") << "base hp " << tm->playerBaseHealth->baseHP;
  Tap();  // the last line answered: step 11 leaves for the menu, taking the manager with the scene
  tm = nullptr;
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  ASSERT_NE(SceneChanger::Instance(), nullptr);
  EXPECT_EQ(SceneChanger::Instance()->nextScene, "Menu");
  app.Frames(3);
  EXPECT_NE(SceneManager::ActiveSceneName(), kTutorialScene);
  EXPECT_EQ(TutorialManager::Instance(), nullptr);
}

TEST_F(BoardTutorial, ABaseDownToOneHealthHearsTheOtherLastLine) {
  PlayToStep9();
  tm->playerBaseHealth->baseHP = 1;
  Make64();
  EXPECT_EQ(tm->ShownLine(), "14");
}

TEST_F(BoardTutorial, StepEightBlinksTheBaseOnlyAfterTheLinesAreAnswered) {
  ASSERT_NO_FATAL_FAILURE(PlayToStep8());
  SpriteRenderer* base = tm->playerBase.get();
  ASSERT_NE(base, nullptr);
  EXPECT_FLOAT_EQ(Time::timeScale(), kTutorialStillTimeScale);
  EXPECT_EQ(tm->ShownLine(), "10");
  app.Frames(120);  // two seconds of frames: the held battle keeps the alert still
  EXPECT_FLOAT_EQ(base->color.g, 0.42f);
  EXPECT_TRUE(base->gameObject()->activeSelf());
  TapThrough(3);
  app.Seconds(4);
  EXPECT_FLOAT_EQ(base->color.g, 1.0f);
  EXPECT_TRUE(base->gameObject()->activeSelf());
  EXPECT_FALSE(tm->playerBaseHighLight->gameObject()->activeSelf());
}

TEST_F(BoardTutorial, HidingTheTutorialStopsItsSteps) {
  tm->gameObject()->SetActive(false);
  tm->SetReadyToNext();
  app.Frames(10);
  EXPECT_EQ(tm->ShownLine(), "1");
  EXPECT_EQ(tm->tutorialStep, 1);
}

TEST_F(BoardTutorial, TheSettingsButtonOpensItAgainFromTheStart) {
  TapThrough(4);
  ASSERT_EQ(tm->tutorialStep, 3);
  GameObject* host = World::Create("TutorialButton");
  auto* button = host->AddComponent<Button>();
  host->AddComponent<TutorialButton>();
  host->SetActive(false);
  host->SetActive(true);  // shown twice: the click is still registered once
  // Pressed inside a frame, as the event system does: the scene change then waits for the frame's end
  // instead of freeing the button under its own click.
  Dispatcher::Post([button] { button->Press(); });
  app.Frame();
  EXPECT_EQ(SceneChanger::Instance()->nextScene, kTutorialScene);
  SceneManager::LoadScene(kTutorialScene);  // what the loading screen does next
  app.Frames(3);
  tm = TutorialManager::Instance();
  ASSERT_NE(tm, nullptr);
  EXPECT_EQ(tm->tutorialStep, 1);
  EXPECT_EQ(tm->ShownLine(), "1");
}

}  // namespace
}  // namespace qv
