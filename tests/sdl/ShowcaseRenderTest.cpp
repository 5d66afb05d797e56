/*
 * Draws scenes and text into an offscreen SDL screen and judges the pixels that come back, so a
 * widget that exists but is covered still fails. The scene tests load one scene, run frames,
 * render it, then hide or swipe something and count the pixels that differ between the two
 * pictures. The font tests hand a DrawItem straight to the font system and look at which pixels
 * are lit and how many glyphs were missing. The rest run the built program as its own process and
 * read its PNG, and check the PNG writer against the reader.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Scene.h"
#include "platform/sdl/Png.h"
#include "platform/services/AudioService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Scenes.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/TouchFrame.h"

namespace qv {
namespace {

using test::ChangedPixels;
using test::Offscreen;

class Showcase : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the scene loads, so that sounds played from the first frame on are recorded in
    // audio_.
    Audio::Set(&audio_);
    RegisterGameScenes();
    SceneManager::LoadScene("Showcase");
    app_.Frames(20);
  }
  // The audio service holds a pointer to a member of this fixture, so it is cleared before the
  // fixture is destroyed.
  void TearDown() override { Audio::Set(nullptr); }
  // Runs no app frame, so two pictures taken in a row differ by what the test changed between
  // them.
  std::vector<std::uint8_t> Render() {
    screen_.renderer->RenderWorld();
    return screen_.Pixels();
  }
  Offscreen screen_;
  HeadlessApp app_{3};
  NullAudio audio_;
};

// Each widget, hidden, must change a good share of its own rect: it is drawn and not covered.
TEST_F(Showcase, EveryWidgetIsVisible) {
  const char* widgets[] = {"Title", "Gold", "Play Button", "Shop Button", "Quit Button", "Locked Button",
                           "Deck Toggle 0", "Deck Toggle 1", "Vibration Toggle", "Music Slider", "Effects Slider",
                           "Language Dropdown", "Name Input", "Card Bar", "Expedition", "Project", "Beginner",
                           "Heroes", "Coin-0", "focusedFlag", "normalFlag", "Hero Pages", "Page Label",
                           "Rich Text", "Hint Sticker", "Prev Page"};
  std::vector<std::uint8_t> full = Render();
  for (const char* name : widgets) {
    GameObject* g = World::Find(name);
    ASSERT_NE(g, nullptr) << name;
    Rect r = RectOf(g)->CanvasRect();
    float s = Canvas::ScaleFactor();
    // Canvas y grows upwards but pixel rows count down from the top, so the rect's top edge gives
    // the smaller row. With a height of 1000 and a scale of 2, y from 100 to 150 becomes rows 700
    // to 800.
    int x0 = static_cast<int>(r.x * s), x1 = static_cast<int>(r.xMax() * s);
    int y0 = static_cast<int>(screen_.height() - r.yMax() * s), y1 = static_cast<int>(screen_.height() - r.y * s);
    g->SetActive(false);
    std::vector<std::uint8_t> without = Render();
    // Shown again before the next name, because every picture is compared with the same full one.
    g->SetActive(true);
    int changed = ChangedPixels(full, without, screen_.width(), x0, y0, x1, y1);
    int area = (x1 - x0) * (y1 - y0);
    // One sixteenth of the area, but at least 200 pixels: a 400 by 100 widget must change more
    // than 2500, a 40 by 40 one more than 200 instead of 100.
    EXPECT_GT(changed, std::max(200, area / 16)) << name << " changed " << changed << " of " << area;
  }
  // The world strip: blocks, the hero, enemies and the base are drawn where the camera puts them.
  for (const char* name : {"Hero", "Base", "Enemy", "Block"}) {
    GameObject* g = World::Find(name);
    ASSERT_NE(g, nullptr) << name;
    g->SetActive(false);
    std::vector<std::uint8_t> without = Render();
    g->SetActive(true);
    // These are looked for in one fixed band of the screen, with a fixed threshold, instead of in
    // a rect of their own.
    EXPECT_GT(ChangedPixels(full, without, screen_.width(), 0, 70, 720, 330), 400) << name;
  }
  EXPECT_EQ(screen_.renderer->fonts().missingGlyphs(), 0);
}

TEST_F(Showcase, PagingBySwipeChangesTheShownHeroes) {
  std::vector<std::uint8_t> first = Render();
  auto touch = [&](Vector2 p, TouchPhase ph) { test::TouchFrame(app_, p, ph); };
  touch({600, 230}, TouchPhase::Began);
  touch({400, 230}, TouchPhase::Moved);
  touch({200, 230}, TouchPhase::Ended);
  // The page label and the picture are read only after the slide has had time to end.
  app_.Frames(90);
  EXPECT_EQ(World::Find("Page Label")->GetComponent<Label>()->text, "Page 2 / 3");
  std::vector<std::uint8_t> second = Render();
  // The band is 680 by 230 pixels, 156400 in all, so about an eighth of it must differ.
  EXPECT_GT(ChangedPixels(first, second, 720, 20, 920, 700, 1150), 20000);
  // The whole list is compared, so a second swipe sound or a click set off by the same touch fails
  // too.
  EXPECT_EQ(audio_.oneShots, std::vector<std::string>{"swipe"});
}

TEST(Fonts, EveryLanguageSampleRendersWithRealGlyphs) {
  Offscreen screen(720, 120);
  FontSystem& fonts = screen.renderer->fonts();
  ASSERT_TRUE(fonts.ok());
  for (auto& [menu, sample] : ShowcaseLanguageSamples()) {
    for (const std::string& text : {menu, sample}) {
      for (auto cp : DecodeUtf8(text)) {
        if (cp != ' ') {
          EXPECT_GE(fonts.FontFor(cp, false), 0) << menu << " U+" << std::hex << cp;
        }
      }
      // Reset for each text, so that a missing glyph is reported with the text that caused it.
      fonts.ResetMissing();
      SDL_SetRenderDrawColor(screen.sdl(), 0, 0, 0, 255);
      SDL_RenderClear(screen.sdl());
      DrawItem d;
      d.kind = DrawItem::Kind::Text;
      d.x = 10, d.y = 10, d.w = 700, d.h = 100;
      d.text = text;
      d.fontPx = 32;
      d.align = TextAnchor::MiddleLeft;
      fonts.Draw(d);
      std::vector<std::uint8_t> px = screen.Pixels();
      int lit = 0;
      // Pixels are four bytes each and the background is black, so the first byte alone tells ink
      // from ground.
      for (size_t i = 0; i < px.size(); i += 4) lit += px[i] > 96 ? 1 : 0;
      // The demand grows with the text: ten code points need more than 400 lit pixels.
      EXPECT_GT(lit, 40 * static_cast<int>(DecodeUtf8(text).size())) << text;
      EXPECT_EQ(fonts.missingGlyphs(), 0) << text;
    }
  }
  // Scripts land on the font meant for them.
  int latin = fonts.FontFor('a', false);
  EXPECT_EQ(latin, 0);
  EXPECT_NE(fonts.FontFor(0x0E23, false), latin);  // Thai
  EXPECT_NE(fonts.FontFor(0xD55C, false), latin);  // Hangul
  EXPECT_EQ(fonts.FontFor(0x4E2D, false), fonts.FontFor(0x30D2, false));  // Han and kana from the CJK face
  // A character no font has is counted, so the checks above can fail.
  DrawItem d;
  d.kind = DrawItem::Kind::Text;
  d.text = "\xEE\x80\x80";  // U+E000, private use
  d.fontPx = 20;
  fonts.ResetMissing();
  fonts.Draw(d);
  EXPECT_EQ(fonts.missingGlyphs(), 1);
}

TEST(Fonts, ShrinkToFitAndWrapStayInsideTheRect) {
  Offscreen screen(400, 200);
  // Returns the leftmost and rightmost lit columns. A blank picture gives 400 and -1.
  auto drawn = [&](DrawItem d) {
    SDL_SetRenderDrawColor(screen.sdl(), 0, 0, 0, 255);
    SDL_RenderClear(screen.sdl());
    screen.renderer->fonts().Draw(d);
    auto px = screen.Pixels();
    int minX = 400, maxX = -1;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 400; ++x)
        if (px[(y * 400 + x) * 4] > 96) minX = std::min(minX, x), maxX = std::max(maxX, x);
    return std::pair{minX, maxX};
  };
  DrawItem d;
  d.kind = DrawItem::Kind::Text;
  d.x = 100, d.y = 50, d.w = 200, d.h = 100;
  d.text = "Helden verschmelzen";  // about 380 px at 40 px: needs shrinking to about half
  d.fontPx = 40;
  d.wrap = false;
  auto wide = drawn(d);
  // The rect covers columns 100 to 300. Text of 380 px centred on 200 runs from about 10 to 390,
  // still on the screen.
  EXPECT_LT(wide.first, 100);  // overflows both sides when centred and not shrunk
  d.shrinkToFit = true;
  auto fit = drawn(d);
  // One pixel of slack on each side for smoothed glyph edges.
  EXPECT_GE(fit.first, 99);
  EXPECT_LE(fit.second, 301);
  d.shrinkToFit = false;
  d.wrap = true;
  auto wrapped = drawn(d);
  EXPECT_GE(wrapped.first, 99);
  EXPECT_LE(wrapped.second, 301);
}

TEST(QuorvaneProgram, WritesAScreenshotOffscreen) {
  std::filesystem::path exe = std::filesystem::path(QUORVANE_BINARY_DIR) / "quorvane";
  if (!std::filesystem::exists(exe)) GTEST_SKIP() << "quorvane is not built";
  auto out = std::filesystem::temp_directory_path() / "quorvane_shot_test.png";
  // A picture left by an earlier run must not pass for this one's.
  std::filesystem::remove(out);
  std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + exe.string() + "' --scene Showcase --frames 5 " +
                    "--width 360 --height 640 --screenshot '" + out.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  ASSERT_TRUE(ReadPng(out.string(), w, h, px));
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 640);
  std::set<std::uint32_t> colours;
  // Samples every 97th pixel, about 2376 of 230400. As 97 shares no factor with the width of 360,
  // the samples wander over all columns.
  for (size_t i = 0; i < px.size(); i += 4 * 97) colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
  EXPECT_GT(colours.size(), 200u);
  std::filesystem::remove(out);
  EXPECT_NE(std::system(("'" + exe.string() + "' --frames x >/dev/null 2>&1").c_str()), 0);
}

TEST(Png, RoundTrip) {
  std::vector<std::uint8_t> px(3 * 2 * 4);
  // The 24 bytes run from 0 to 230 without wrapping, all different, so swapped channels or rows
  // would show.
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 10);
  // The test does not create this folder, so on a first run the writer has to.
  auto path = (std::filesystem::temp_directory_path() / "qv_png_rt" / "a.png").string();
  ASSERT_TRUE(WritePng(path, 3, 2, px));
  int w, h;
  std::vector<std::uint8_t> back;
  ASSERT_TRUE(ReadPng(path, w, h, back));
  EXPECT_EQ(back, px);
  EXPECT_FALSE(ReadPng(path + ".missing", w, h, back));
}

}  // namespace
}  // namespace qv
