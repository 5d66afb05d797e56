// Every text of every locale can be drawn with the game's fonts: no character falls to the missing-glyph
// box, in regular or bold, and the language menu's names too.
#include <gtest/gtest.h>

#include <set>

#include "platform/services/Localization.h"
#include "platform/ui/RichText.h"
#include "tests/sdl/SdlTestSupport.h"

namespace qv {
namespace {

bool Invisible(std::uint32_t cp) {
  return cp < 0x20 || (cp >= 0x200B && cp <= 0x200F) || cp == 0xFEFF;
}

std::string Hex(std::uint32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", cp);
  return buf;
}

TEST(LocaleGlyphs, EveryTextOfEveryLocaleHasItsGlyphs) {
  test::Offscreen screen(720, 400);
  FontSystem& fonts = screen.renderer->fonts();
  ASSERT_TRUE(fonts.ok()) << "no fonts installed (scripts/setup.sh installs them)";
  int texts = 0;
  for (const auto& locale : Localization::Locales()) {
    Localization::Tables tables;
    std::string error;
    ASSERT_TRUE(Localization::LoadTables(locale.code, tables, error)) << error;
    fonts.SetLanguage(locale.code);
    std::vector<std::pair<std::string, std::string>> all = {{"language menu", locale.menuText}};
    for (const auto& [table, entries] : tables)
      for (const auto& [key, text] : entries) all.emplace_back(table + "/" + key, text);
    std::set<std::string> problems;
    for (const auto& [where, text] : all) {
      for (std::uint32_t cp : DecodeUtf8(StripRichText(text))) {
        if (Invisible(cp)) continue;
        for (bool bold : {false, true})
          if (fonts.FontFor(cp, bold) < 0) problems.insert(where + ": " + Hex(cp) + (bold ? " (bold)" : ""));
      }
      // The drawing path itself, as a label draws it: wrapped in a box, shrunk to fit.
      DrawItem d;
      d.kind = DrawItem::Kind::Text;
      d.x = 10, d.y = 10, d.w = 700, d.h = 380;
      d.text = text;
      d.fontPx = 22;
      d.shrinkToFit = true;
      d.color = Color::White();
      fonts.ResetMissing();
      fonts.Draw(d);
      if (fonts.missingGlyphs() > 0)
        problems.insert(where + ": drawn with " + std::to_string(fonts.missingGlyphs()) + " missing");
      ++texts;
    }
    std::string list;
    for (auto& p : problems) list += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << locale.code << ":" << list;
  }
  EXPECT_GT(texts, 13 * 200);
}

TEST(LocaleGlyphs, HanCharactersTakeTheShapesOfTheSelectedLanguage) {
  test::Offscreen screen(200, 100);
  FontSystem& fonts = screen.renderer->fonts();
  ASSERT_TRUE(fonts.ok());
  // 直 is drawn differently in Japanese and Chinese: the pixels of the glyph must differ.
  auto draw = [&](const char* code) {
    fonts.SetLanguage(code);
    SDL_SetRenderDrawColor(screen.sdl(), 0, 0, 0, 255);
    SDL_RenderClear(screen.sdl());
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.x = 0, d.y = 0, d.w = 200, d.h = 100;
    d.text = "直骨";
    d.fontPx = 64;
    d.color = Color::White();
    fonts.Draw(d);
    return screen.Pixels();
  };
  const auto ja = draw("ja"), zh = draw("zh"), ja2 = draw("ja");
  EXPECT_GT(test::ChangedPixels(ja, zh, 200, 0, 0, 200, 100), 30);
  EXPECT_EQ(test::ChangedPixels(ja, ja2, 200, 0, 0, 200, 100), 0);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// What `expect-fit` measures: a text that cannot fit its box overflows; shrinking to fit rescues it.
TEST(TextFit, OverflowIsJudgedFromTheLayout) {
  test::Offscreen screen(200, 100);
  FontSystem& fonts = screen.renderer->fonts();
  ASSERT_TRUE(fonts.ok());
  auto item = [](const char* text, float w, float h, bool wrap, bool shrink) {
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.w = w, d.h = h;
    d.text = text;
    d.fontPx = 24;
    d.wrap = wrap;
    d.shrinkToFit = shrink;
    return d;
  };
  const struct {
    DrawItem d;
    bool overflows;
  } cases[] = {
      {item("Play", 200, 40, true, false), false},
      {item("Play", 200, 30, true, false), false},  // the line gap below the letters may stick out
      {item("Ranglistenkampf", 100, 40, false, false), true},
      {item("Ranglistenkampf", 100, 40, true, false), true},            // one word cannot wrap
      {item("Ranglistenkampf", 100, 40, true, true), false},            // shrinks until it fits
      {item("Let the board play itself", 120, 40, true, false), true},  // wraps onto lines the box lacks
      {item("Let the board play itself", 120, 120, true, false), false},
      {item("<b>Gold</b> 50", 200, 40, true, false), false},  // tags take no room
  };
  for (const auto& c : cases) {
    const auto f = fonts.Fit(c.d);
    EXPECT_EQ(f.Overflows(c.d.w, c.d.h), c.overflows) << c.d.text << " in " << c.d.w << "x" << c.d.h << ": "
                                                      << f.widest << "x" << f.height << " at " << f.px;
  }
}

}  // namespace
}  // namespace qv
