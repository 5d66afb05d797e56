/*
 * Turns the parser's spans into one compact string per case, so a row of markup and expected text
 * covers both how the text is split and how it is styled. One table holds tags that must style
 * text, the other input that must stay literal or vanish. The last two tests check the stripped
 * text and the colour parser on its own.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

namespace qv {
namespace {

// Writes spans compactly: text{#rrggbbaa,s,u,b}.
std::string Describe(const std::vector<TextSpan>& spans) {
  // The order inside the brackets is fixed: text, colour, strike, underline, bold. Expected
  // strings must follow it, so red struck text reads "[x|#ff0000ff|s]".
  std::string out;
  for (auto& s : spans) {
    out += "[" + s.text;
    if (s.hasColor) {
      char buf[16];
      // Channels are floats from 0 to 1. Adding 0.5 before the cast rounds to the nearest byte, so
      // 127.9999 prints as 80 (128) and not 7f.
      std::snprintf(buf, sizeof buf, "|#%02x%02x%02x%02x", static_cast<int>(s.color.r * 255 + 0.5f),
                    static_cast<int>(s.color.g * 255 + 0.5f), static_cast<int>(s.color.b * 255 + 0.5f),
                    static_cast<int>(s.color.a * 255 + 0.5f));
      out += buf;
    }
    if (s.strike) out += "|s";
    if (s.underline) out += "|u";
    if (s.bold) out += "|b";
    out += "]";
  }
  return out;
}

struct Case {
  const char* markup;
  const char* expected;
};

TEST(RichText, ParsesTagsIntoStyledSpans) {
  const Case cases[] = {
      {"plain", "[plain]"},
      {"<color=#FF8000>hot</color> cold", "[hot|#ff8000ff][ cold]"},
      {"<color=#11223344>a</color>", "[a|#11223344]"},
      {"<color=red>r</color>", "[r|#ff0000ff]"},
      {"<COLOR=\"Orange\">o</color>", "[o|#ff8000ff]"},
      {"<#00FF0080>g</color>", "[g|#00ff0080]"},
      {"<s>gone</s> kept", "[gone|s][ kept]"},
      // Nesting restores the outer style at each closing tag.
      {"<color=red>a<color=#0000FF>b</color>c</color>d", "[a|#ff0000ff][b|#0000ffff][c|#ff0000ff][d]"},
      {"<color=red><s>x</s>y</color>", "[x|#ff0000ff|s][y|#ff0000ff]"},
      // Overlapping tags: closing the colour keeps the strike opened inside it.
      {"<color=red>a<s>b</color>c</s>", "[a|#ff0000ff][b|#ff0000ff|s][c|s]"},
      {"<b>B</b><u>U</u>", "[B|b][U|u]"},
  };
  for (auto& c : cases) EXPECT_EQ(Describe(ParseRichText(c.markup)), c.expected) << c.markup;
}

TEST(RichText, KeepsWhatIsNotATagAsText) {
  // An opening tag that is unknown or has a bad value stays as text, while a known closing tag
  // with nothing open is dropped: "</color>stray</s>" leaves "stray".
  const Case cases[] = {
      {"a < b", "[a < b]"},
      {"<", "[<]"},
      {"x<", "[x<]"},
      {"1 <2> 3", "[1 <2> 3]"},
      {"<unknown>t</unknown>", "[<unknown>t</unknown>]"},
      {"<color=#GGGGGG>bad</color>", "[<color=#GGGGGG>bad]"},  // refused opening; the close has nothing open
      {"<color=nosuch>n", "[<color=nosuch>n]"},
      {"<<s>x</s>", "[<][x|s]"},
      {"</color>stray</s>", "[stray]"},
      {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(Describe(ParseRichText(c.markup)), c.expected) << c.markup;
}

TEST(RichText, StripGivesTheVisibleText) {
  EXPECT_EQ(StripRichText("<color=#F39C12>+20%</color> <s>old</s> price <3"), "+20% old price <3");
}

TEST(RichText, ColorValues) {
  // The three-digit form doubles each digit, so F becomes FF, or 255. Five digits, an empty string
  // and a lone "#" all give no colour.
  EXPECT_EQ(ParseColorValue("#FFF"), Color::FromRGBA8(255, 255, 255));
  EXPECT_EQ(ParseColorValue("#ffa500ff"), Color::FromRGBA8(255, 165, 0, 255));
  EXPECT_FALSE(ParseColorValue("#12345"));
  EXPECT_FALSE(ParseColorValue(""));
  EXPECT_FALSE(ParseColorValue("#"));
}

}  // namespace
}  // namespace qv
