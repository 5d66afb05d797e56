// Where wrapped text may break: spaces, Thai word boundaries, Chinese and Japanese characters but not
// before closing punctuation, Korean words, zero-width spaces.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/FontSystem.h"
#include "platform/sdl/LineBreaks.h"

namespace qv {
namespace {

// The text with a '|' at every break opportunity, for readable expectations.
std::string Marked(const std::string& utf8) {
  const auto cps = DecodeUtf8(utf8);
  const auto after = LineBreakOpportunities(cps);
  std::u32string out;
  for (size_t i = 0; i < cps.size(); ++i) {
    out += static_cast<char32_t>(cps[i]);
    if (after[i]) out += U'|';
  }
  std::string s;
  for (char32_t c : out) {
    if (c < 0x80) s += static_cast<char>(c);
    else if (c < 0x800) s += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    else if (c < 0x10000)
      s += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
    else
      s += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
  }
  return s;
}

TEST(LineBreaks, SpacesWordsAndCharacters) {
  struct Case {
    const char* text;
    const char* marked;
  } cases[] = {
      {"Open the map", "Open |the |map"},
      {"Deck", "Deck"},
      {"", ""},
      // Thai writes no spaces between words: "your board" breaks between the words, never inside
      // "คุณ" or between a consonant and its vowel mark.
      {"กระดานของคุณ", "กระดาน|ของ|คุณ"},
      // Japanese breaks between characters but not before the full stop or the comma.
      {"地図を開く。", "地|図|を|開|く。"},
      {"はい、どうぞ", "は|い、|ど|う|ぞ"},
      // Korean ends a line between words only.
      {"영웅을 강화하세요", "영웅을 |강화하세요"},
      // A zero-width space is a break wherever it stands.
      {"ab\u200Bcd", "ab\u200B|cd"},
  };
  for (const auto& c : cases) EXPECT_EQ(Marked(c.text), c.marked) << c.text;
}

TEST(LineBreaks, ThaiNeverBreaksBeforeACombiningMark) {
  const std::string line = "ยินดีต้อนรับ ผู้บัญชาการ! นี่คือกระดานของคุณ ฮีโร่ของคุณจะต่อสู้จากที่นี่";
  const auto cps = DecodeUtf8(line);
  const auto after = LineBreakOpportunities(cps);
  int breaks = 0;
  for (size_t i = 0; i + 1 < cps.size(); ++i) {
    if (!after[i]) continue;
    ++breaks;
    const std::uint32_t next = cps[i + 1];
    const bool mark = next == 0x0E31 || (next >= 0x0E34 && next <= 0x0E3A) || (next >= 0x0E47 && next <= 0x0E4E);
    EXPECT_FALSE(mark) << "a break before the mark at " << i + 1;
  }
  EXPECT_GT(breaks, 4) << "the words of a long line are break opportunities";
}

}  // namespace
}  // namespace qv
