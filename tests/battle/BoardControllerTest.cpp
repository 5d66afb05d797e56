// Keys, swipes, the input lock, the stuck board and the energy alert, through the real frame loop.
#include "battle/SacrificeButton.h"
#include "platform/engine/Scene.h"
#include "tests/battle/BoardTestSupport.h"

namespace qv::test {
namespace {

class BoardControl : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    Fresh();
  }

  // A new board holding one 8 at (1, 0); new blocks (2s) never merge with it, so it shows where every
  // move went. Frames here are whole quarters of a second, so touch times add up exactly.
  void Fresh() {
    if (side.root) World::DestroyImmediate(side.root);
    sounds.clear();
    side = Build();
    side.controller->swipeAudioClips = {"swipe1", "swipe2"};
    Fill(side.manager, "./././. 8 . .");
    block = side.manager->BlockAt(1, 0);
    app_.Frame(0.25);
  }

  // Where the lone block went from (1, 0) on an otherwise empty board: 'L', 'R', 'U', or '-'.
  char Moved() {
    Settle(side.manager);
    const int x = block->indexX, y = block->indexY;
    if (x == 1 && y == 0) return side.manager->nEnergy == 10 ? '-' : '?';
    if (x == 0 && y == 0) return 'L';
    if (x == 3 && y == 0) return 'R';
    if (x == 1 && y == 3) return 'U';
    return '?';
  }

  void Touch(TouchPhase phase, Vector2 pos, int finger = 0) {
    qv::Touch t;
    t.fingerId = finger;
    t.phase = phase;
    t.position = pos;
    Input::AddTouch(t);
  }

  // A touch that begins at `from`, waits `seconds` (in frames of 0.25 s and a remainder), then moves by d.
  void Swipe(Vector2 from, Vector2 d, float seconds = 0.1f) {
    Touch(TouchPhase::Began, from);
    app_.Frame(0.25);
    float left = seconds;
    while (left > 0.25f + 1e-6f) {
      app_.Frame(0.25);
      left -= 0.25f;
    }
    Touch(TouchPhase::Moved, from + d);
    app_.Frame(left > 1e-6f ? left : 0.0);
  }

  BoardSide side;
  NumBlock* block = nullptr;
  const Vector2 mid{540, 960};
};

TEST_F(BoardControl, ArrowKeysMoveAndPlayAPickedSound) {
  PressKey(Key::Left);
  EXPECT_EQ(Moved(), 'L');
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_TRUE(sounds[0] == "swipe1" || sounds[0] == "swipe2");
  PressKey(Key::Up);
  Settle(side.manager);
  EXPECT_GE(block->indexY, 2);  // a new block of the first move may stand above it
  EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(BoardControl, OnlyTheFirstNewKeyInOrderUpDownLeftRightCounts) {
  Input::PressKey(Key::Right);
  Input::PressKey(Key::Up);
  app_.Frame();
  Input::ReleaseKey(Key::Right);
  Input::ReleaseKey(Key::Up);
  EXPECT_EQ(Moved(), 'U');
  EXPECT_EQ(sounds.size(), 1u);
  // A key held over from an earlier frame is not pressed again.
  Input::PressKey(Key::Left);
  app_.Frame();
  Settle(side.manager);
  app_.Frame();
  Settle(side.manager);
  EXPECT_EQ(sounds.size(), 2u);
}

struct SwipeCase {
  const char* name;
  Vector2 d;
  float seconds;
  char want;
};

TEST_F(BoardControl, SwipeThresholdsAndDirections) {
  // The 1.0 s case comes first, while the clock still holds whole quarters of a second.
  const SwipeCase cases[] = {
      {"26 px after 1.0 s", {26, 0}, 1.0f, '-'},
      {"exactly 25 px is no swipe", {25, 0}, 0.1f, '-'},
      {"26 px within 0.99 s", {26, 0}, 0.99f, 'R'},
      {"left", {-40, 0}, 0.1f, 'L'},
      {"up", {0, 40}, 0.1f, 'U'},
      {"shallow right, 18 degrees", {30, 10}, 0.1f, 'R'},
      {"steep up, 72 degrees", {10, 30}, 0.1f, 'U'},
      {"left of 140 degrees", {-40, 20}, 0.1f, 'L'},
      {"45 degrees: dead zone", {30, 30}, 0.1f, '-'},
      {"135 degrees: dead zone", {-30, 30}, 0.1f, '-'},
  };
  for (const SwipeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Swipe(mid, c.d, c.seconds);
    EXPECT_EQ(Moved(), c.want);
    EXPECT_EQ(sounds.size(), c.want == '-' ? 0u : 1u);
  }
}

TEST_F(BoardControl, OneTouchMakesAtMostOneSwipeEvenInTheDeadZone) {
  Touch(TouchPhase::Began, mid);
  app_.Frame();
  Touch(TouchPhase::Moved, mid + Vector2{30, 30});  // 45 degrees: nothing, but the touch is used up
  app_.Frame();
  Touch(TouchPhase::Moved, mid + Vector2{200, 30});
  app_.Frame();
  EXPECT_EQ(Moved(), '-');
  EXPECT_FALSE(side.controller->isSwipeReady);
  // A new touch arms again.
  Swipe(mid, {-100, 0});
  EXPECT_EQ(Moved(), 'L');
}

TEST_F(BoardControl, TouchesBeginningInTheTopOrBottomBandStartNoSwipe) {
  struct Band {
    float yShare;
    char want;
  } bands[] = {{0.81f, '-'}, {0.79f, 'R'}, {0.07f, '-'}, {0.09f, 'R'}};
  for (const Band& b : bands) {
    SCOPED_TRACE(b.yShare);
    Fresh();
    Swipe({540, 1920 * b.yShare}, {100, 0});
    EXPECT_EQ(Moved(), b.want);
  }
}

TEST_F(BoardControl, InputLockSkipsLockedDirectionsForItsTime) {
  side.controller->ControlOPBoard(1, 5.0f);
  PressKey(Key::Left);
  EXPECT_EQ(Moved(), '-');
  EXPECT_TRUE(sounds.empty());  // chosen, not played
  Swipe(mid, {-100, 0});
  EXPECT_EQ(Moved(), '-');
  Swipe(mid, {0, 100});
  EXPECT_EQ(Moved(), 'U');

  side.controller->ControlOPBoard(2, 5.0f);
  PressKey(Key::Down);
  Settle(side.manager);
  EXPECT_EQ(block->indexY, 3);
  Swipe(mid, {0, -100});
  Settle(side.manager);
  EXPECT_EQ(block->indexY, 3);

  app_.Seconds(5.1);
  EXPECT_EQ(side.controller->boardControlled, 0);
  PressKey(Key::Down);
  Settle(side.manager);
  EXPECT_LT(block->indexY, 3);
}

TEST_F(BoardControl, OverlappingLocksAreFreedByWhicheverEndsFirst) {
  side.controller->ControlOPBoard(2, 5.0f);
  app_.Seconds(1.0);
  side.controller->ControlOPBoard(1, 1.0f);
  app_.Seconds(1.1);
  EXPECT_EQ(side.controller->boardControlled, 0);  // the second lock ended; the first one's 3 s are lost
}

TEST_F(BoardControl, PausedControllerAndStuckBoardTakeNoInput) {
  side.controller->Pause();
  PressKey(Key::Left);
  EXPECT_EQ(Moved(), '-');
  side.controller->Resume();

  World::DestroyImmediate(side.root);
  side = Build();
  Fill(side.manager, "2 4 2 4/4 2 4 2/2 4 2 4/4 2 4 2");
  side.controller->swipeAudioClips = {"swipe1"};
  app_.Frame();
  sounds.clear();
  EXPECT_FALSE(side.sacrifice->bActivated);
  PressKey(Key::Left);
  EXPECT_FALSE(side.manager->bCanBlockMove);
  EXPECT_TRUE(side.sacrifice->bActivated);
  EXPECT_TRUE(side.sacrifice->interactable);
  EXPECT_TRUE(sounds.empty());
}

class EnergyAlert : public BoardTest {
 protected:
  // Blinks seen while stepping frames for `seconds`: each hide of the label counts one.
  int WatchBlinks(BoardText* label, double seconds) {
    int hides = 0;
    bool shown = label->Visible();
    for (double t = 0; t < seconds; t += app_.frameSeconds()) {
      app_.Frame();
      if (shown && !label->Visible()) ++hides;
      shown = label->Visible();
    }
    return hides;
  }
};

TEST_F(EnergyAlert, BlinksTwiceShakesOnceAndIsNotRestarted) {
  BoardSide s = Build();
  Fill(s.manager, "./././. . . 2");
  s.manager->SetEnergy(1);
  s.manager->ToLeft();
  EXPECT_EQ(s.manager->nEnergy, 0);
  Settle(s.manager);

  s.manager->ToRight();
  EXPECT_EQ(s.energyLabel->color, (Color{0.75f, 0.42f, 0.42f, 1}));
  EXPECT_EQ(s.boardAnim->TriggerCount("shake"), 1);
  app_.Seconds(0.3);
  s.manager->ToRight();  // while blinking: no second alert, no second shake
  EXPECT_EQ(s.boardAnim->TriggerCount("shake"), 1);
  EXPECT_EQ(WatchBlinks(s.energyLabel, 2.0) + 1, 2);  // one hide already happened at 0.2 s
  EXPECT_FALSE(s.manager->alertEnergySwipe.IsRunning());
  EXPECT_TRUE(s.energyLabel->Visible());
  EXPECT_EQ(s.energyLabel->color, Color::White());

  s.manager->ToRight();  // a later refusal alerts again
  EXPECT_EQ(s.boardAnim->TriggerCount("shake"), 2);
}

TEST_F(EnergyAlert, BlinksEightTimesInTheTutorial) {
  BoardSide s;
  SceneManager::Register("Tutorial", [&] { s = Build(); });
  SceneManager::LoadScene("Tutorial");
  s.manager->SetEnergy(0);
  s.manager->ToLeft();
  EXPECT_EQ(WatchBlinks(s.energyLabel, 5.0), 8);
  SceneManager::ClearRegistry();
}

TEST_F(EnergyAlert, TheOpponentsBoardDoesNotAlert) {
  BoardSide s = Build(false);
  s.manager->SetEnergy(0);
  s.manager->ToLeft();
  EXPECT_FALSE(s.manager->alertEnergySwipe.IsRunning());
  EXPECT_EQ(s.boardAnim->TriggerCount("shake"), 0);
}

TEST(SacrificeControl, PulsesBetweenWhiteAndDimWhileOffered) {
  EXPECT_FLOAT_EQ(SacrificeButton::PulseColor(0.0).a, 1.0f);
  EXPECT_FLOAT_EQ(SacrificeButton::PulseColor(0.25).a, 0.8f);
  EXPECT_FLOAT_EQ(SacrificeButton::PulseColor(0.5).a, 0.6f);
  EXPECT_FLOAT_EQ(SacrificeButton::PulseColor(0.75).a, 0.8f);
  EXPECT_NEAR(SacrificeButton::PulseColor(1.0).a, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(SacrificeButton::PulseColor(0.5).r, 1.0f);
}

}  // namespace
}  // namespace qv::test
