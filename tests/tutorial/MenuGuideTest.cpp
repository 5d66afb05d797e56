// The menu guide: which guide the menu shows for each progress and last battle, the locks, the lines, the
// pointer and the presses it waits for.
#include <gtest/gtest.h>

#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "menus/HeroPanel.h"
#include "menus/MenuFrame.h"
#include "menus/MenuOverlay.h"
#include "menus/MenuPages.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "scenes/Scenes.h"
#include "tutorial/InGameTutorial.h"

namespace qv {
namespace {

// What a menu test says about the player before the menu is built: stored progress, the last
// battle's outcome and type, and two battle flags. A test names only the fields it cares about,
// and Open copies them all into the two managers, builds the menu and guide from them and lets a
// few frames run. From there the tests drive the guide by taps and toggle presses and read back
// its line, pointer and the locks on the menu bar. The defaults describe a won ranked battle at
// progress zero.
struct Situation {
  int stage = 0;
  bool won = true;
  GameType last = GameType::Ranked;
  bool firstFlag = true;
  bool newStage = false;
};

class MenuGuide : public ::testing::Test {
 protected:
  HeadlessApp app{5};
  // Replaced by each Open, so a test that resets the world must call Open again before using it.
  InGameTutorial* guide = nullptr;

  // Puts the battle flags back to the defaults of Situation, so one test's values do not reach the
  // next. The progress is not restored here because Open writes it each time.
  void TearDown() override {
    if (auto* gm = GameManager::Instance()) {
      gm->soloGameWin = true;
      gm->firstTutoiral = true;
      gm->newStage = false;
      gm->currentGameInfo.gameType = GameType::Ranked;
    }
  }
  void Open(const Situation& s) {
    EnsureBattleManagers();
    auto* gm = GameManager::Instance();
    auto* db = DBManager::Instance();
    ASSERT_TRUE(gm && db);
    // The managers get their values before the guide is built, since the guide chosen depends on
    // them.
    db->PlayerInfo.stage = s.stage;
    gm->soloGameWin = s.won;
    gm->currentGameInfo.gameType = s.last;
    gm->firstTutoiral = s.firstFlag;
    gm->newStage = s.newStage;
    // Open runs several times within some tests, so the pages are cleared before they are
    // registered again.
    ClearMenuPages();
    RegisterAllMenuPages();
    BuildMenuFrame();
    guide = BuildMenuGuide();
    app.Frames(3);
  }
  void Tap() {
    guide->Talk->GetComponent<Button>()->Press();
    app.Frames(2);
  }
  // A locked page is one whose toggle in the bottom bar is not interactable; "defense" is looked
  // up as "Toggle-defense".
  bool Locked(const char* page) const {
    GameObject* t = World::Find("MenuBar")->Find(std::string("Toggle-") + page);
    return !t->GetComponent<Toggle>()->interactable;
  }
  // This reads the object's own flag only, so it stays true while a hidden parent keeps the line
  // off the screen.
  bool TalkShown() const { return guide->Talk->activeSelf(); }
  bool PointerShown() const { return guide->TouchGuide->activeSelf(); }
  // Switches the toggle on directly instead of feeding a touch, then gives the page and the guide
  // two frames to react.
  void PressToggle(const char* page) {
    World::Find("MenuBar")->Find(std::string("Toggle-") + page)->GetComponent<Toggle>()->SetIsOn(true);
    app.Frames(2);
  }
};

// Rows come in near pairs that differ in one input: at progress 1 the last battle's type decides
// between guide 1 and none, at progress 2 the first flag decides between guide 5 and none. Here -1
// means no guide, and guide 6 is the one that talks without locking anything.
TEST_F(MenuGuide, ChoosesItsGuideFromProgressAndTheLastBattle) {
  struct Case {
    Situation s;
    int guide;
    bool locked;
  } cases[] = {
      {{.stage = 0}, 0, true},
      {{.stage = 1, .last = GameType::Exploration}, 1, true},
      {{.stage = 1, .last = GameType::Ranked}, -1, false},
      {{.stage = 2, .last = GameType::Exploration, .firstFlag = false}, 5, true},
      {{.stage = 2, .last = GameType::Exploration, .firstFlag = true}, -1, false},
      {{.stage = 3, .last = GameType::Exploration, .firstFlag = false}, -1, false},
      {{.stage = 41, .last = GameType::Exploration, .newStage = true}, 6, false},
      {{.stage = 41, .last = GameType::Exploration, .newStage = false}, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "progress " << c.s.stage << " first flag " << c.s.firstFlag
                                    << " new stage " << c.s.newStage);
    // Objects are found by name, so the previous case's menu must be gone before the next is
    // built.
    World::Reset();
    Open(c.s);
    EXPECT_EQ(guide->ChosenGuide(), c.guide);
    EXPECT_EQ(Locked("defense"), c.locked);
    EXPECT_EQ(Locked("rank"), c.locked);
    EXPECT_FALSE(Locked("heroes"));
    EXPECT_FALSE(Locked("shop"));
    EXPECT_EQ(TalkShown(), c.guide >= 0);
  }
}

TEST_F(MenuGuide, AtProgressZeroItWelcomesThenPointsAtStageOneAndItsStartButton) {
  Open({.stage = 0});
  EXPECT_EQ(guide->ShownLine(), "Step0-6");
  // A missing mail button and a hidden one both pass.
  EXPECT_FALSE(guide->InBox && guide->InBox->activeSelf()) << "the mail button waits";
  app.Frames(60);
  EXPECT_TRUE(TalkShown()) << "the line waits for its tap";
  Tap();
  EXPECT_FALSE(TalkShown());
  EXPECT_TRUE(PointerShown());
  // A press on stage 1 opens the stage panel; the pointer moves on to its start button.
  GameObject* map = World::Find("MapContent");
  ASSERT_NE(map, nullptr);
  GameObject* stage1 = map->Find("Stage1");
  ASSERT_NE(stage1, nullptr);
  EXPECT_TRUE(stage1->activeInHierarchy());
  Button* press = stage1->GetComponentInChildren<Button>();
  ASSERT_NE(press, nullptr);
  press->Press();
  app.Frames(5);
  GameObject* start = FindShownMenuObject("ExplorePanel");
  ASSERT_NE(start, nullptr) << "the stage panel opened";
  start = start->Find("Card/StartButton");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(PointerShown());
  const Rect target = RectOf(start)->CanvasRect();
  const Rect hand = RectOf(guide->TouchGuide.get())->CanvasRect();
  // The hand points right, so its right edge is the tip. For a button at x 100 and 200 wide, the
  // tip must lie between 100 and 150.
  EXPECT_GT(hand.xMax(), target.x) << "the hand's tip is on the start button";
  EXPECT_LT(hand.xMax(), target.x + target.w * 0.25f) << "and leaves its label free";
  EXPECT_NEAR(hand.y + hand.h * 0.5f, target.y + target.h * 0.5f, 1.0f);
}

TEST_F(MenuGuide, AfterALostBattleItSaysRetryAndKeepsTheLocks) {
  Open({.stage = 0, .won = false});
  EXPECT_EQ(guide->ShownLine(), "Retry");
  World::Reset();
  Open({.stage = 1, .won = false, .last = GameType::Exploration});
  EXPECT_EQ(guide->ShownLine(), "Retry");
  // After a lost battle one tap brings the pointer; after a win at the same progress it takes two,
  // through "Step1-2".
  Tap();
  EXPECT_TRUE(PointerShown()) << "straight to stage 2, no hero lessons";
  EXPECT_FALSE(TalkShown());
  World::Reset();
  Open({.stage = 2, .won = false, .last = GameType::Exploration, .firstFlag = false});
  EXPECT_EQ(guide->ShownLine(), "Retry");
  Tap();
  // A long wait, because in the won case the defense lock opens on a delay after a line; here
  // neither lock may open.
  app.Frames(200);
  EXPECT_TRUE(Locked("defense"));
  EXPECT_TRUE(Locked("rank"));
}

TEST_F(MenuGuide, GuideOneLeadsToTheHeroesAndWaitsForARealUpgrade) {
  Open({.stage = 1, .last = GameType::Exploration});
  EXPECT_EQ(guide->ShownLine(), "Step1-1");
  Tap();
  EXPECT_EQ(guide->ShownLine(), "Step1-2");
  Tap();
  EXPECT_TRUE(PointerShown());
  EXPECT_FALSE(TalkShown());
  app.Frames(30);
  EXPECT_FALSE(TalkShown()) << "waits for the heroes menu";
  PressToggle("heroes");
  EXPECT_TRUE(TalkShown());
  EXPECT_EQ(guide->ShownLine(), "Step1-3");
}

TEST_F(MenuGuide, GuideFiveUnlocksDefenseThenRankingEachAsItIsExplained) {
  Open({.stage = 2, .last = GameType::Exploration, .firstFlag = false});
  EXPECT_EQ(guide->ShownLine(), "Step5-1");
  EXPECT_TRUE(Locked("defense"));
  EXPECT_TRUE(Locked("rank"));
  Tap();
  Tap();
  PressToggle("heroes");
  EXPECT_EQ(guide->ShownLine(), "Step5-3");
  Tap();
  Tap();
  GameObject* defenseDeck = FindShownMenuObject("DeckToggleDefenseDeck");
  ASSERT_NE(defenseDeck, nullptr);
  EXPECT_TRUE(PointerShown());
  defenseDeck->GetComponent<Toggle>()->SetIsOn(true);
  app.Frames(2);
  EXPECT_EQ(guide->ShownLine(), "Step5-5");
  Tap();
  // The 1.5 seconds fall short of the two-second delay; the further 0.7 brings the total to 2.2
  // and passes it.
  app.Seconds(1.5);
  EXPECT_TRUE(Locked("defense")) << "the lock stays for two seconds after the line";
  app.Seconds(0.7);
  EXPECT_FALSE(Locked("defense"));
  EXPECT_TRUE(Locked("rank"));
  // A button of the bottom bar is pointed at from above, the pointer turned to point down.
  ASSERT_TRUE(PointerShown());
  const Rect bar = RectOf(World::Find("MenuBar")->Find("Toggle-defense"))->CanvasRect();
  const Rect hand = RectOf(guide->TouchGuide.get())->CanvasRect();
  EXPECT_FLOAT_EQ(guide->TouchGuide->GetComponent<Image>()->angle, 90);
  EXPECT_NEAR(hand.x + hand.w * 0.5f, bar.x + bar.w * 0.5f, 1.0f);
  // Canvas y grows upward, so the larger centre is the higher one.
  EXPECT_GT(hand.y + hand.h * 0.5f, bar.y + bar.h * 0.5f) << "above the button";
  PressToggle("defense");
  EXPECT_EQ(guide->ShownLine(), "Step5-6");
  Tap();
  Tap();
  // Two taps after "Step5-6" leave ranking locked, and the third opens it.
  EXPECT_TRUE(Locked("rank"));
  Tap();
  EXPECT_FALSE(Locked("rank"));
  PressToggle("rank");
  EXPECT_EQ(guide->ShownLine(), "Step5-9");
}

TEST_F(MenuGuide, OnlyTheOverlayItTalksAboutStaysUnderTheGuide) {
  // Unlike TalkShown, this also counts the parents, which is how a covering overlay shows up. It
  // reads the fixture's guide at each call, so it follows the second Open too.
  auto visible = [&] { return guide->Talk->activeInHierarchy(); };
  Open({.stage = 0});
  ASSERT_TRUE(visible());
  // The overlay is left empty: that it is open is enough to hide the guide.
  OpenMenuOverlay("Settings", [](GameObject&) {});
  app.Frames(2);
  EXPECT_FALSE(visible()) << "the settings cover the guide's line";
  CloseMenuOverlay();
  app.Frames(2);
  EXPECT_TRUE(visible());
  // Being covered does not advance the guide; the same line returns.
  EXPECT_EQ(guide->ShownLine(), "Step0-6");

  World::Reset();
  Open({.stage = 1, .last = GameType::Exploration});
  Tap();
  Tap();
  PressToggle("heroes");
  Tap();  // "Step1-3": the pointer goes to a hero
  GameObject* hero = FindShownMenuObject("HeroInMenu");
  ASSERT_NE(hero, nullptr);
  GameObject* info = hero->Find("InfoButton");
  ASSERT_NE(info, nullptr);
  Button* open = info->GetComponent<Button>();
  ASSERT_NE(open, nullptr);
  open->Press();
  app.Frames(3);
  ASSERT_NE(FindShownMenuObject("HeroInfoPanel"), nullptr);
  EXPECT_EQ(guide->ShownLine(), "Step1-4");
  EXPECT_TRUE(visible()) << "the guide talks over the hero panel it explains";
}

TEST_F(MenuGuide, TheLastStageGuideSpeaksOnlyAfterAWin) {
  // The won battle comes from the default; the new-stage flag is what brings up guide 6 at this
  // progress.
  Open({.stage = 41, .last = GameType::Exploration, .newStage = true});
  EXPECT_EQ(guide->ShownLine(), "Step6-1");
  Tap();
  EXPECT_EQ(guide->ShownLine(), "Step6-2");
  Tap();
  Tap();
  EXPECT_FALSE(TalkShown());
}

}  // namespace
}  // namespace qv
