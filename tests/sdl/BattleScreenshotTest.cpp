// The battle screen drawn for real: a ranked battle against a bot mid-way, its pause panel, the result
// panel after giving up, and a narrow 480x1200 window. Each frame is checked for what must be seen;
// with QUORVANE_SHOT_DIR set, the frames are also written there as PNG files to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "SdlTestSupport.h"
#include "battle/GameManager.h"
#include "battle/HeroesManager.h"
#include "battle/NumBlock.h"
#include "data/DBManager.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/sdl/Png.h"
#include "platform/services/AudioService.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/Localization.h"
#include "platform/services/Log.h"
#include "platform/ui/RenderCollector.h"
#include "scenes/Scenes.h"

namespace qv::test {
namespace {

struct BattleShots : ::testing::Test {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qv-shots-" + std::to_string(::getpid()));
  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ::setenv("QUORVANE_DATA_DIR", dir.c_str(), 1);
    DeviceSettings::UseFile(dir / "settings.json");
    Log::SetQuiet(true);
  }
  void TearDown() override {
    World::Reset();
    Audio::Get().StopMusic();  // the battle's music must not play on into the next test's screens
    Localization::Instance().Select(0);
    Log::SetQuiet(false);
    ::unsetenv("QUORVANE_DATA_DIR");
    std::filesystem::remove_all(dir);
  }
  static void Step(HeadlessApp& app, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (auto* db = DBManager::Instance(); db && db->database) db->database->WaitIdle();
      app.Frame();
    }
  }
  // Draws the frame; returns the mean brightness (0..255) of the rows 130..300 from the top (the
  // opponent's side, outside every panel's card) and writes the frame when asked to.
  static double Shoot(Offscreen& screen, const std::string& name) {
    screen.renderer->RenderWorld();
    auto px = screen.Pixels();
    double sum = 0;
    const size_t row = static_cast<size_t>(screen.width()) * 4;
    for (size_t i = 130 * row; i < 300 * row && i + 3 < px.size(); i += 4)
      sum += (px[i] + px[i + 1] + px[i + 2]) / 3.0;
    if (const char* out = std::getenv("QUORVANE_SHOT_DIR")) {
      for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
      WritePng(std::string(out) + "/" + name + ".png", screen.width(), screen.height(), px);
    }
    return sum / (170.0 * screen.width());
  }
  static bool TextShown(const std::string& text) {
    for (const DrawItem& d : CollectFrame().items)
      if (d.kind == DrawItem::Kind::Text && d.text.find(text) != std::string::npos) return true;
    return false;
  }
  static int HeroBlocksOf(int number) {
    const HeroesManager* b = GameManager::Instance()->playerBoard.get();
    int n = 0;
    for (int i = 0; i < 16; ++i)
      if (const NumBlock* k = b->BlockAt(i % 4, i / 4); k && k->blockNumber == number && k->Hero) ++n;
    return n;
  }
};

TEST_F(BattleShots, RankedBattlePauseResultAndNarrowWindow) {
  struct Size {
    const char* name;
    int w, h;
  } sizes[] = {{"battle", 720, 1280}, {"narrow", 480, 1200}, {"landscape", 1280, 720}};
  for (const Size& z : sizes) {
    HeadlessApp app(11);
    Offscreen screen(z.w, z.h);
    RegisterGameScenes();
    std::string error;
    ASSERT_TRUE(RequestQuickBattle("ranked+auto", error)) << error;
    SceneManager::LoadScene("Menu");  // the menu starts the battle asked for once the player is loaded
    for (int i = 0; i < 3000 && SceneManager::ActiveSceneName() != "Game"; ++i) Step(app, 1);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Game");
    // Mid-way: play until the player's board holds heroes on both 2 and 4 blocks.
    int frames = 0;
    for (; frames < 60 * 90 && (frames < 60 * 25 || !HeroBlocksOf(2) || !HeroBlocksOf(4)); ++frames)
      Step(app, 1);
    ASSERT_FALSE(GameManager::Instance()->bGameEnded) << z.name;
    const double battle = Shoot(screen, std::string(z.name) + "-midway");
    EXPECT_TRUE(TextShown("Wave")) << "the lane strip";
    EXPECT_TRUE(TextShown("Give up"));
    const std::string kind = z.name;
    if (kind == "narrow") continue;

    Input::PressKey(Key::Escape);
    Step(app, 1);
    Input::ReleaseKey(Key::Escape);
    Step(app, 20);
    const double paused = Shoot(screen, kind + "-pause");
    EXPECT_TRUE(TextShown("PAUSED")) << kind;
    if (kind == "battle") {
      EXPECT_LT(paused, battle * 0.8) << "the battle lies dimmed under the panel";
    }
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << kind;
    if (kind != "battle") continue;

    GameManager::Instance()->Surrender();
    for (int i = 0; i < 60 * 10 && !TextShown("You gave up."); ++i) Step(app, 1);
    Step(app, 2);
    Shoot(screen, "result");
    EXPECT_TRUE(TextShown("DEFEAT"));
    EXPECT_TRUE(TextShown("You gave up."));
  }
}

// Every language's battle screen and pause panel draw with real glyphs.
TEST_F(BattleShots, ThePauseInEveryScriptHasItsGlyphs) {
  for (const char* code : {"ko", "ru", "zh", "ja", "th", "pl"}) {
    int index = -1;
    for (std::size_t i = 0; i < Localization::Locales().size(); ++i)
      if (Localization::Locales()[i].code == code) index = static_cast<int>(i);
    ASSERT_GE(index, 0) << code;
    ASSERT_TRUE(Localization::Instance().Select(index)) << code;
    HeadlessApp app(3);
    Offscreen screen(720, 1280);
    RegisterGameScenes();
    std::string error;
    ASSERT_TRUE(RequestQuickBattle("ranked+auto", error)) << error;
    SceneManager::LoadScene("Menu");
    for (int i = 0; i < 3000 && SceneManager::ActiveSceneName() != "Game"; ++i) Step(app, 1);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Game") << code;
    Step(app, 120);
    Input::PressKey(Key::Escape);
    Step(app, 1);
    Input::ReleaseKey(Key::Escape);
    Step(app, 20);
    Shoot(screen, std::string("pause-") + code);
    EXPECT_EQ(screen.renderer->fonts().missingGlyphs(), 0) << code;
  }
  Localization::Instance().Select(0);
}

}  // namespace
}  // namespace qv::test
