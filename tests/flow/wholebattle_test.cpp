// Whole battles through the real scenes: menu -> loading -> battle -> result panel -> menu, on an
// embedded store in a temporary data folder, with the player's board playing itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Scene.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "scenes/Scenes.h"

namespace qv::test {
namespace {

// Presses a button during a frame, as a player's tap would (a scene change asked for outside a frame
// happens at once and would remove the button inside its own press).
class Presser : public Component {
 public:
  QV_CLONEABLE(Presser)
  Ref<Button> target;
  void Update() override {
    // The target is dropped after the press, so the button is pressed in one frame only even
    // though the component lives on. Without a target nothing happens.
    if (auto* b = target.get()) b->Press();
    target.reset();
  }
};

// Gives each test an empty data folder, its own settings file and a quiet log. The parameter is
// the battle request; only the TEST_P test may read it.
struct WholeBattle : ::testing::TestWithParam<const char*> {
  // The process id keeps test programs that run side by side apart. Tests within one process get
  // the same name, which is why SetUp clears the folder first.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("qv-whole-" + std::to_string(::getpid()) + "-" +
                               std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ::setenv("QUORVANE_DATA_DIR", dir.c_str(), 1);
    DeviceSettings::UseFile(dir / "settings.json");
    Log::SetQuiet(true);
  }
  void TearDown() override {
    // The world is reset before the folder is removed, so its objects go while their files still
    // exist.
    World::Reset();
    Log::SetQuiet(false);
    ::unsetenv("QUORVANE_DATA_DIR");
    std::filesystem::remove_all(dir);
  }
  // Frames until `done` or `limit` frames; the store's worker is let finish before each frame.
  template <class F>
  bool RunUntil(HeadlessApp& app, F done, int limit) {
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame. A condition that is always false simply plays `limit` frames, which
    // the tests use to let time pass.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      // Frames also run before the manager or its database exists; there is nothing to wait for
      // then.
      if (auto* db = DBManager::Instance(); db && db->database) db->database->WaitIdle();
      app.Frame();
    }
    return done();
  }
  // Gives null both for a missing object and for one that is hidden itself or through a parent.
  static GameObject* Shown(const char* name) {
    GameObject* g = World::Find(name);
    return g && g->activeInHierarchy() ? g : nullptr;
  }
};

TEST_P(WholeBattle, FromTheMenuToTheResultAndBack) {
  const std::string request = GetParam();
  // Searching from position 0 only makes this a test for the prefix: "mine+auto" matches,
  // "ranked+auto" does not.
  const bool mine = request.rfind("mine", 0) == 0;
  HeadlessApp app(5);
  RegisterGameScenes();
  std::string error;
  // Placed before the menu loads. The test presses nothing there, so the waiting request alone
  // must carry the game on to the battle.
  ASSERT_TRUE(RequestQuickBattle(request, error)) << error;
  SceneManager::LoadScene("Menu");
  const char* battleScene = mine ? "SoloGame" : "Game";
  ASSERT_TRUE(RunUntil(
      app, [&] { return SceneManager::ActiveSceneName() == battleScene; }, 3000))
      << "stuck in " << SceneManager::ActiveSceneName();
  ASSERT_NE(DBManager::Instance(), nullptr);
  ASSERT_NE(GameManager::Instance(), nullptr);
  const int rankBefore = DBManager::Instance()->PlayerInfo.rankPoint;

  GameObject* panel = nullptr;
  // The limit is 60 * 60 * 30 = 108000 frames, which is 30 minutes at 60 frames a second. The
  // lambda also leaves the panel it found in `panel` for the checks that follow.
  ASSERT_TRUE(RunUntil(
      app,
      [&] {
        for (const char* n : {"WinPanel", "LosePanel", "MinePanel"})
          if ((panel = Shown(n))) return true;
        return false;
      },
      60 * 60 * 30))
      << "no result within 30 minutes of game time";
  EXPECT_EQ(panel->name, mine ? "MinePanel" : GameManager::Instance()->lastWinner ? "WinPanel" : "LosePanel");
  EXPECT_EQ(World::Find("PlayerSide"), nullptr) << "the boards are hidden behind the result";
  // Plays 30 more frames before the rank points are read and compared.
  RunUntil(
      app, [] { return false; }, 30);
  const int change = GameManager::Instance()->rankPointChanged;
  // A loss takes 16 points but never goes below 1000: from 1000 the change is 1000 - 1000 = 0,
  // from 1010 it would be -10, and from 1020 the full -16.
  if (request.rfind("ranked", 0) == 0) {
    // A new player starts at the 1000 floor: a loss changes nothing, a win adds points.
    if (GameManager::Instance()->lastWinner)
      EXPECT_GT(change, 0);
    else
      EXPECT_EQ(change, std::max(1000, rankBefore - 16) - rankBefore);
    // The change shown to the player and the points held in the player's record must agree.
    EXPECT_EQ(DBManager::Instance()->PlayerInfo.rankPoint, rankBefore + change);
  } else {
    EXPECT_EQ(change, 0) << "only ranked battles move rank points";
    EXPECT_EQ(DBManager::Instance()->PlayerInfo.rankPoint, rankBefore);
  }

  Button* next = nullptr;
  // The button is known by its label alone, so changing the text "Continue" breaks this search.
  for (auto* b : panel->GetComponentsInChildren<Button>())
    if (auto* l = b->gameObject()->GetComponentInChildren<Label>(); l && l->text == "Continue") next = b;
  ASSERT_NE(next, nullptr);
  // The presser sits on an object of its own and acts during the next frame's update.
  World::Create("Tap")->AddComponent<Presser>()->target = Ref<Button>(next);
  EXPECT_TRUE(RunUntil(
      app, [] { return SceneManager::ActiveSceneName() == "Menu"; }, 3000));
  EXPECT_TRUE(RunUntil(
      app, [] { return World::Find("Menu Canvas") != nullptr; }, 10));
  // Two seconds of frames at 60 a second: a request that was not used up would start another
  // battle in this time.
  RunUntil(
      app, [] { return false; }, 120);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu") << "no second battle starts by itself";
}

// One request for each kind of battle. Only the ranked one takes the branch where points may move.
INSTANTIATE_TEST_SUITE_P(Kinds, WholeBattle,
                         ::testing::Values("mine+auto", "ranked+auto", "exploration:3+auto"));

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// Shares the fixture but has no parameter, so GetParam must not be called here.
TEST_F(WholeBattle, BrokenDesignerDataKeepsTheSignInScreenAndSaysWhy) {
  const auto assets = dir / "assets";
  // The whole asset folder is copied so that balance.json is the only difference from the shipped
  // data and the original stays untouched.
  std::filesystem::copy(QUORVANE_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
  {
    // The stream lives in its own block: leaving it closes the file, so the full text is on disk
    // before the app starts.
    std::ofstream out(assets / "balance.json", std::ios::trunc);
    out << R"({"balance": {"EnemySpeed": 0}})";
  }
  ::setenv("QUORVANE_ASSETS", assets.c_str(), 1);
  HeadlessApp app(5);
  RegisterGameScenes();
  std::string error;
  // A battle is requested on purpose; staying on the sign-in screen then shows that the bad data
  // held it back.
  ASSERT_TRUE(RequestQuickBattle("ranked+auto", error)) << error;
  SceneManager::LoadScene("Login");
  RunUntil(
      app, [] { return false; }, 200);
  ::unsetenv("QUORVANE_ASSETS");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Login") << "nothing starts on broken data";
  // Only labels that are visible count, since a message on a hidden one would not reach the
  // player.
  std::string shown;
  for (auto* l : World::Find("Login Canvas")->GetComponentsInChildren<Label>())
    if (l->gameObject()->activeInHierarchy()) shown += l->text + "\n";
  EXPECT_NE(shown.find("cannot start"), std::string::npos) << shown;
  EXPECT_NE(shown.find("balance.json: balance: field EnemySpeed"), std::string::npos) << shown;
  for (auto* b : World::Find("Login Canvas")->GetComponentsInChildren<Button>())
    EXPECT_FALSE(b->gameObject()->activeInHierarchy()) << "no battle is offered";
}

}  // namespace
}  // namespace qv::test
