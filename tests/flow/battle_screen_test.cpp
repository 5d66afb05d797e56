// The battle scene as a player meets it: panels over the battle, pausing, giving up, the camera fit on
// several window shapes, and what the scene connects to the device (shake, vibration, sounds).
#include <unistd.h>

#include <filesystem>

#include "FlowTestSupport.h"
#include "battle/BattleLayout.h"
#include "battle/CameraShake.h"
#include "battle/PausePanel.h"
#include "battle/ResultLosePanel.h"
#include "battle/ResultPanelManager.h"
#include "enemies/EnemySpawner.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/services/AudioService.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/Localization.h"
#include "platform/services/Vibration.h"
#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RenderCollector.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiFactory.h"
#include "scenes/Scenes.h"
#include "services/NoticeCanvas.h"

namespace qv::test {
namespace {

// Follows the parent chain upwards. An object counts as under itself, and a null object is under
// nothing.
bool Under(const GameObject* obj, const GameObject* ancestor) {
  for (const GameObject* g = obj; g; g = g->parent())
    if (g == ancestor) return true;
  return false;
}

// Loads the battle scene on top of FlowTest's player and GameManager. Tests call Start, act
// through Tap and Key as a player would, and find what is on screen by object name or button text.
struct BattleScreen : FlowTest {
  NullAudio audio;
  // The process id keeps test processes running side by side from sharing, or deleting, each
  // other's settings.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qv-battle-screen-" + std::to_string(::getpid()));

  void SetUp() override {
    FlowTest::SetUp();
    std::filesystem::create_directories(dir);
    // The file is switched before DeleteAll, so the wipe hits the temporary settings and not
    // whichever were in use.
    DeviceSettings::UseFile(dir / "settings.json");
    DeviceSettings::DeleteAll();
    Audio::Set(&audio);
    Screen::SetSize(720, 1280);
    SceneManager::Register("Game", [] { BuildBattleScene(false); });
  }
  void TearDown() override {
    Input::Reset();
    // The audio object is a member of this fixture, so the service must let go of it before the
    // fixture dies.
    Audio::Set(nullptr);
    FlowTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  // Sets a bot of 1000 points as the opponent before the scene is built, then settles it. Tests
  // with several cases call it again to get a fresh scene for each.
  void Start(GameType type = GameType::Ranked) {
    gm->currentGameInfo = GameInfo(type, PlayType::PVP, GameMode::Standard);
    gm->opEntry = MatchEntry("BOT", "Botty", 1000, "");
    SceneManager::LoadScene("Game");
    Settle(3);
  }
  // Returns null for a missing object as well as for one hidden by itself or by a parent, so a
  // null result doesn't tell these apart.
  static GameObject* Shown(const char* name) {
    GameObject* g = World::Find(name);
    return g && g->activeInHierarchy() ? g : nullptr;
  }
  // Takes the first active match in root order. Pass `under` when the same text is on two buttons,
  // as with Give up on the top bar and in the pause panel.
  static Button* ButtonLabelled(const std::string& text, GameObject* under = nullptr) {
    for (auto& root : World::Roots())
      for (auto* b : root->GetComponentsInChildren<Button>())
        if (auto* l = ui::ButtonLabel(b); l && l->text == text && b->gameObject()->activeInHierarchy())
          if (!under || Under(b->gameObject(), under)) return b;
    return nullptr;
  }
  // Reads the hit targets of a freshly collected frame, so an object that isn't among them is not
  // found. That records a failure but returns a default point, and the test goes on.
  static Vector2 CentreOf(const GameObject* obj) {
    for (const HitTarget& h : CollectFrame().hits)
      if (h.object == obj) return h.rect.center();
    ADD_FAILURE() << "not on screen: " << obj->name;
    return {};
  }
  // Press and release each get a frame of their own, so the input is seen down before it is seen
  // up.
  void Tap(Vector2 at) {
    Input::SetMouse(at);
    Input::MouseButton(0, true);
    app.Frame();
    Input::MouseButton(0, false);
    app.Frame();
  }
  // This method hides the enum's name inside the fixture, which is why the tests have to write
  // qv::Key.
  void Key(Key k) {
    Input::PressKey(k);
    app.Frame();
    Input::ReleaseKey(k);
    app.Frame();
  }
  // Sums the numbers over the 16 cells, with i = 6 read as BlockAt(2, 1); an empty cell adds 0.
  // Blocks that merely shift leave the sum alone, so it changes only when the numbers do.
  int PlayerBlocks() const {
    int n = 0;
    for (int i = 0; i < 16; ++i)
      n += gm->playerBoard->BlockAt(i % 4, i / 4) ? gm->playerBoard->BlockAt(i % 4, i / 4)->blockNumber : 0;
    return n;
  }
};

TEST_F(BattleScreen, AResultPanelTrapsEveryPressUnderIt) {
  Start();
  Button* giveUp = ButtonLabelled("Give up");
  Button* pause = ButtonLabelled("II");
  ASSERT_TRUE(giveUp && pause);
  // Taken while the battle is still bare, so the later taps land where the buttons were before the
  // panel covered them.
  const Vector2 giveUpAt = CentreOf(giveUp->gameObject()), pauseAt = CentreOf(pause->gameObject());
  gm->EndGame(true);
  Finish();
  ASSERT_TRUE(Shown("WinPanel"));
  const int points = db->PlayerInfo.rankPoint;
  const int change = gm->rankPointChanged;
  ASSERT_EQ(change, 16);
  EventSystem* events = EventSystem::current();
  ASSERT_NE(events, nullptr);
  for (Vector2 at : {giveUpAt, pauseAt, Vector2{360, 640}}) {
    GameObject* hit = events->Raycast(at);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(Under(hit, World::Find("WinPanel"))) << "hit " << hit->name;
    Tap(at);
  }
  // Gives a wrongly accepted second end the time to settle, so the unchanged points below mean
  // something.
  Settle();
  Finish();
  EXPECT_EQ(Shown("PausePanel"), nullptr);
  EXPECT_EQ(db->PlayerInfo.rankPoint, points) << "the battle was not settled again";
  EXPECT_EQ(gm->rankPointChanged, change);
  EXPECT_TRUE(Shown("WinPanel"));
}

TEST_F(BattleScreen, ANoticeHoldsTheBoardAndThePauseKeys) {
  Start();
  GameObject* notice = CreateNoticeOverlay(1);
  ASSERT_NE(notice, nullptr);
  notice->SetActive(true);
  app.Frame();
  const int before = PlayerBlocks();
  // All four directions are tried because a single one may be unable to move the blocks even
  // without a notice.
  for (qv::Key k : {qv::Key::Left, qv::Key::Up, qv::Key::Right, qv::Key::Down}) Key(k);
  app.FixedSteps(30);
  EXPECT_EQ(PlayerBlocks(), before) << "no move under the notice";
  Key(qv::Key::Escape);
  app.Seconds(0.3);
  EXPECT_EQ(Shown("PausePanel"), nullptr) << "the pause key waits for the notice";
  notice->SetActive(false);
  World::Destroy(notice);
  app.Frame();
  Key(qv::Key::Left);
  Key(qv::Key::Up);
  app.FixedSteps(30);
  EXPECT_NE(PlayerBlocks(), before) << "the board moves again";
}

TEST_F(BattleScreen, PauseFreezesTheBattleAndTheKeysToggleIt) {
  struct Case {
    const char* name;
    int w, h;
    qv::Key open, close;
  } cases[] = {{"portrait, Escape", 720, 1280, qv::Key::Escape, qv::Key::Escape},
               {"landscape, P", 1280, 720, qv::Key::P, qv::Key::P},
               {"narrow, Space then Escape", 480, 1200, qv::Key::Space, qv::Key::Escape}};
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    Start();
    Key(c.open);
    // Game time stands still here, so the panel has to open on frames that pass in real time.
    app.Seconds(0.3);
    GameObject* content = World::Find("PausePanel")->Find("Content");
    ASSERT_TRUE(content && content->activeInHierarchy()) << c.name;
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << c.name << ": the battle freezes";
    // The panel fits the screen, and its buttons are what a press there hits.
    Button* resume = ButtonLabelled("Resume", content);
    ASSERT_NE(resume, nullptr);
    const Vector2 at = CentreOf(resume->gameObject());
    EXPECT_TRUE(at.x > 0 && at.x < c.w && at.y > 0 && at.y < c.h) << c.name;
    EXPECT_EQ(EventSystem::current()->Raycast(at), resume->gameObject()) << c.name;
    // The board takes no moves under the panel.
    const int before = PlayerBlocks();
    for (qv::Key k : {qv::Key::Left, qv::Key::Up, qv::Key::Right, qv::Key::Down}) Key(k);
    app.FixedSteps(30);
    EXPECT_EQ(PlayerBlocks(), before) << c.name;
    // Read only now, after the FixedSteps call above, so that call can't affect the comparison.
    // The match is exact: even one step would move the clock.
    const double fixedBefore = Time::fixedTime();
    app.Seconds(0.5);
    EXPECT_EQ(Time::fixedTime(), fixedBefore) << c.name << ": no fixed step while paused";
    Key(c.close);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << c.name;
    app.Seconds(0.2);
    EXPECT_EQ(Shown("PausePanel"), nullptr) << c.name;
    EXPECT_FALSE(gm->bGameEnded) << c.name;
  }
}

TEST_F(BattleScreen, GivingUpAsksFirstAndTheDefeatSaysSo) {
  Start();
  const Vector2 giveUpAt = CentreOf(ButtonLabelled("Give up")->gameObject());
  ASSERT_EQ(EventSystem::current()->Raycast(giveUpAt), ButtonLabelled("Give up")->gameObject());
  {
    int clicks = 0;
    ButtonLabelled("Give up")->onClick.Add(&clicks, [&] { ++clicks; });
    Tap(giveUpAt);
    ButtonLabelled("Give up")->onClick.Remove(&clicks);
    ASSERT_EQ(clicks, 1);
  }
  app.Seconds(0.3);
  EXPECT_FALSE(gm->bGameEnded) << "one press only asks";
  GameObject* panel = Shown("PausePanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetComponentInChildren<Label>()->text.empty(), false);
  auto* pc = World::Find("PauseControl")->GetComponent<PausePanel>();
  EXPECT_TRUE(pc->IsAskingGiveUp());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);

  Button* confirm = ButtonLabelled("Give up", World::Find("PausePanel"));
  ASSERT_NE(confirm, nullptr);
  Tap(CentreOf(confirm->gameObject()));
  EXPECT_TRUE(gm->bGameEnded);
  EXPECT_TRUE(gm->bSurrendered);
  EXPECT_FALSE(gm->lastWinner);
  // Closing the pause panel brings the scale back to 1, so the end's 0.5 has to be the value that
  // is left standing.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "the end's slow motion, not a frozen or full-speed battle";
  EXPECT_EQ(Shown("PausePanel"), nullptr);
  Key(qv::Key::Escape);
  EXPECT_EQ(Shown("PausePanel"), nullptr) << "nothing pauses an ended battle";
  Finish();
  GameObject* lose = Shown("LosePanel");
  ASSERT_NE(lose, nullptr);
  EXPECT_EQ(lose->GetComponent<ResultLosePanel>()->reasonText->text, "You gave up.");
}

TEST_F(BattleScreen, TheViewFitsEveryWindowAndTheSacrificeControlStaysOnItsLabel) {
  Start();
  struct Size {
    int w, h;
  } sizes[] = {{720, 1280}, {480, 1200}, {1280, 720}, {1080, 2400}, {600, 800}};
  for (const Size& z : sizes) {
    Screen::SetSize(z.w, z.h);
    app.Frames(2);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    for (const char* view : {"PlayerView", "OpponentView"}) {
      GameObject* v = World::Find(view);
      ASSERT_NE(v, nullptr);
      const Vector3 o = v->transform.position();
      const float k = v->transform.localScale.x;
      for (Vector3 p : {layout::kPathCorners[0], layout::kPathCorners[1], layout::kPathCorners[2],
                        layout::kPathCorners[3],
                        Vector3{layout::kBasePosition.x + 0.9f, layout::kBasePosition.y - 0.9f, 0},
                        Vector3{layout::kSpawnPoint.x - 0.9f, layout::kSpawnPoint.y, 0}}) {
        // Maps a board point into the world by scale and then offset: with x = 1, a scale of 0.5
        // and an origin of 2 it lands at 2.5.
        const Vector2 s = cam->WorldToScreenPoint({o.x + p.x * k, o.y + p.y * k, 0});
        EXPECT_TRUE(s.x >= 0 && s.x <= z.w && s.y >= 0 && s.y <= z.h)
            << z.w << "x" << z.h << " " << view << " point (" << p.x << "," << p.y << ") at " << s.x << ","
            << s.y;
      }
    }
    // The top bar's three parts never overlap.
    const Rect giveUp = RectOf(World::Find("GiveUp"))->CanvasRect(),
               title = RectOf(World::Find("Title"))->CanvasRect(),
               pause = RectOf(World::Find("Pause"))->CanvasRect();
    EXPECT_LE(giveUp.xMax(), title.x) << z.w << "x" << z.h;
    EXPECT_LE(title.xMax(), pause.x) << z.w << "x" << z.h;
    // Between the sides: the match header, the opponent's lane row, the player's, top to bottom.
    const Rect header = RectOf(World::Find("MatchInfo"))->CanvasRect(),
               opRow = RectOf(World::Find("OpponentLane"))->CanvasRect(),
               myRow = RectOf(World::Find("PlayerLane"))->CanvasRect();
    // Canvas y grows upwards, so the lower row's yMax must not pass the y of the row above.
    EXPECT_LE(opRow.yMax(), header.y) << z.w << "x" << z.h;
    EXPECT_LE(myRow.yMax(), opRow.y) << z.w << "x" << z.h;
    GameObject* control = World::Find("SacrificeControl");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetComponent<Button>()->onClick.Count(), 1u)
        << "the press reaches the board's control";
    GameObject* label = nullptr;  // the display's copy of the board's own control text
    for (auto* t : World::Find("PlayerView")->GetComponentsInChildren<WorldText>())
      if (t->text == "Sacrifice") label = t->gameObject();
    ASSERT_NE(label, nullptr);
    // The two positions come by separate routes, the control from the UI hit list and the label
    // from the camera's projection, so they agree only if both follow the window.
    const Vector2 a = CentreOf(control), b = cam->WorldToScreenPoint(label->transform.position());
    // The tighter side against 720 by 1280 sets the scale: a 1280 by 720 window gives min(1.78,
    // 0.56), so the tolerance is about 2.7 pixels.
    const float scale = std::min(z.w / 720.0f, z.h / 1280.0f);
    EXPECT_NEAR(a.x, b.x, 3 * scale + 1) << z.w << "x" << z.h;
    EXPECT_NEAR(a.y, b.y, 3 * scale + 1) << z.w << "x" << z.h;
  }
}

TEST_F(BattleScreen, ShakeVibrationAndSoundsReachTheDevice) {
  Start();
  HeroesManager* board = gm->playerBoard.get();
  ASSERT_NE(board->camAnim.get(), nullptr) << "the player's board shakes the battle camera";
  EXPECT_EQ(gm->opBoard->camAnim.get(), nullptr) << "the opponent's does not";
  auto* shake = Camera::main()->GetComponent<CameraShake>();
  ASSERT_NE(shake, nullptr);
  // Kept from before the trigger, since the camera must return to exactly this position and not
  // drift with each shake.
  const Vector3 rest = Camera::main()->transform().localPosition;
  board->camAnim->SetTrigger("shake");  // what a sacrifice or the death of a boss of the lane does
  app.Frames(3);
  EXPECT_TRUE(shake->IsShaking());
  EXPECT_NE(Camera::main()->transform().localPosition.x, rest.x);
  app.Seconds(0.5);
  EXPECT_FALSE(shake->IsShaking());
  EXPECT_EQ(Camera::main()->transform().localPosition.x, rest.x);
  EXPECT_EQ(Camera::main()->transform().localPosition.y, rest.y);

  struct Case {
    int setting;
    int pulses;
  } cases[] = {{1, 1}, {0, 0}};
  for (const Case& c : cases) {
    DeviceSettings::SetInt("vibateToggle", c.setting);
    Vibration::ResetCount();
    BattleHooks::Vibrate();
    EXPECT_EQ(Vibration::PulseCount(), c.pulses) << "vibateToggle " << c.setting;
  }

  // Drops whatever the scene played while starting, so a swipe found below comes from these key
  // presses.
  audio.oneShots.clear();
  for (qv::Key k : {qv::Key::Left, qv::Key::Up, qv::Key::Right, qv::Key::Down}) {
    Key(k);
    app.FixedSteps(20);
  }
  EXPECT_NE(std::count(audio.oneShots.begin(), audio.oneShots.end(), std::string("swipe")), 0)
      << "the player's moves sound";
}

TEST_F(BattleScreen, EnemyNumbersDoNotPileUpAndLabelsStayOnScreen) {
  Start();
  auto* spawner = World::Find("PlayerSide")->Find("EnemyManager")->GetComponent<EnemySpawner>();
  ASSERT_NE(spawner, nullptr);
  for (int i = 0; i < 6; ++i) spawner->SpawnEnemy(EnemyType::common, 1);  // all on the spawn point
  app.Frames(2);
  int shownNumbers = 0;
  GameObject* view = World::Find("PlayerView");
  // Counts the visible numbers, known by a parent named HP. The six enemies stand on one spot, so
  // six labels would be drawn over each other.
  for (auto* t : view->GetComponentsInChildren<WorldText>())
    if (t->enabled() && t->gameObject()->parent()->name == "HP") ++shownNumbers;
  EXPECT_EQ(shownNumbers, 1) << "one number for the pile";
  for (auto* t : view->GetComponentsInChildren<WorldText>())
    EXPECT_EQ(t->text.rfind("Wave", 0), std::string::npos) << "no wave label over the board";

  // The energy alert blinks the label off and on: on screen it stays, dimmed.
  auto* energy = World::Find("PlayerSide")->Find("EnergyLabel")->GetComponent<BoardText>();
  // Switching the board's own text off mimics the dark half of the blink; the view's copy answers
  // by lowering its alpha below 0.5 and stays enabled.
  energy->SetEnabled(false);
  app.Frames(2);
  GameObject* copy = view->Find("EnergyLabel");
  ASSERT_NE(copy, nullptr);
  auto* text = copy->GetComponentInChildren<WorldText>();
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->enabled());
  EXPECT_LT(text->color.a, 0.5f);
  energy->SetEnabled(true);
}

TEST_F(BattleScreen, TextsFollowTheSelectedLanguage) {
  struct Case {
    int locale;
    const char* giveUp;
    const char* resume;
  } cases[] = {
      {3, "Aufgeben", "Weiter"}, {4, "포기", "계속하기"}, {12, "ยอมแพ้", "เล่นต่อ"}, {0, "Give up", "Resume"}};
  for (const Case& c : cases) {
    // The language is chosen before Start so that the scene is built with it. Index 0 comes last
    // and leaves the shared Localization on the English that other tests search for.
    ASSERT_TRUE(Localization::Instance().Select(c.locale)) << c.locale;
    Start();
    EXPECT_NE(ButtonLabelled(c.giveUp), nullptr) << c.locale;
    Key(qv::Key::Escape);
    app.Seconds(0.3);
    EXPECT_NE(ButtonLabelled(c.resume, World::Find("PausePanel")), nullptr) << c.locale;
    // Closes the panel, which puts the time scale back to 1 before the next scene loads.
    Key(qv::Key::Escape);
    app.Seconds(0.2);
  }
}

}  // namespace
}  // namespace qv::test
