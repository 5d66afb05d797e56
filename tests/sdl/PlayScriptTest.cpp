// The play-script format: what a line means, and the message a bad line gets.
#include <gtest/gtest.h>

#include <map>

#include "platform/sdl/PlayScript.h"

namespace qv {
namespace {

// Scripts from a map of path -> text (no disk).
PlayFileReader Files(std::map<std::string, std::string> files) {
  // The map is captured by value because the parameter is gone once Files returns, while the
  // parser calls the reader later. An empty optional is how a path that cannot be read is
  // reported.
  return [files](const std::string& p) -> std::optional<std::string> {
    auto it = files.find(p);
    if (it == files.end()) return std::nullopt;
    return it->second;
  };
}

// Parses one script holding each command and checks the steps it yields, in order. The include is
// resolved against the folder of the including file: "sub/b.play" named in "j/a.play" is read as
// "j/sub/b.play".
TEST(PlayScript, ReadsEveryCommand) {
  PlayScript s;
  std::string err;
  ASSERT_TRUE(ParsePlayScript("j/a.play", s, err,
                              Files({{"j/a.play",
                                      "data-dir default\n"
                                      "# comment\n"
                                      "\n"
                                      "  tap 10 20.5\n"
                                      "swipe 0 1280 720 0\n"
                                      "key Escape\n"
                                      "type  Ada #1 \n"
                                      "wait 1.5\n"
                                      "frames 3\n"
                                      "shot menu-en.v2\n"
                                      "tap-text \" Play \"\n"
                                      "expect-text Gold 50\n"
                                      "expect-no-text Loading\n"
                                      "expect-scene Menu\n"
                                      "timeout 2\n"
                                      "scene Showcase\n"
                                      "restart\n"
                                      "expect-fit\n"
                                      "expect-glyphs\n"
                                      "locale ja\n"
                                      "include sub/b.play\n"},
                                     {"j/sub/b.play", "frames 1\n"}})))
      << err;
  using Op = PlayStep::Op;
  // The 18 steps to expect. The data-dir line sets a field of the script instead of adding a step,
  // and comments and blank lines add nothing. The include leaves no step of its own either: the
  // last Frames comes from the included file.
  const std::vector<Op> ops = {Op::Tap,     Op::Swipe, Op::Key,     Op::Type,       Op::Wait,
                               Op::Frames,  Op::Shot,  Op::TapText, Op::ExpectText, Op::ExpectNoText,
                               Op::ExpectScene,
                               Op::Timeout, Op::Scene, Op::Restart, Op::ExpectFit,  Op::ExpectGlyphs,
                               Op::Locale,  Op::Frames};
  // An ASSERT, because the checks below index into the steps and would read past the end of a
  // shorter list.
  ASSERT_EQ(s.steps.size(), ops.size());
  for (size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(s.steps[i].op, ops[i]) << i;
  EXPECT_EQ(s.dataDir, "default");
  EXPECT_FLOAT_EQ(s.steps[0].y1, 20.5f);
  EXPECT_EQ(s.steps[0].Where(), "j/a.play:4");
  // The limits themselves are valid coordinates: 1280 for y here, and 720 for x in the same swipe.
  EXPECT_FLOAT_EQ(s.steps[1].y1, 1280);
  // Key names are stored in lower case, however the script writes them.
  EXPECT_EQ(s.steps[2].text, "escape");
  EXPECT_EQ(s.steps[3].text, "Ada #1");  // '#' inside a text is text
  EXPECT_DOUBLE_EQ(s.steps[4].seconds, 1.5);
  EXPECT_EQ(s.steps[5].count, 3);
  EXPECT_EQ(s.steps[7].text, " Play ");  // quotes keep the spaces
  EXPECT_EQ(s.steps[9].text, "Loading");
  EXPECT_EQ(s.steps[10].text, "Menu");
  EXPECT_EQ(s.steps[16].count, 11);  // ja: its index in the language list
  EXPECT_EQ(s.steps.back().Where(), "j/sub/b.play:1");
}

TEST(PlayScript, RefusesBadLinesNamingFileAndLine) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"tapp 1 2", "a.play:2: unknown command \"tapp\""},
      {"tap 1", "a.play:2: usage: tap X Y"},
      {"tap 721 5", "a.play:2: \"721\" is not a coordinate in 0..720"},
      {"tap 5 -1", "a.play:2: \"-1\" is not a coordinate in 0..1280"},
      {"tap nan 5", "a.play:2: \"nan\" is not a coordinate in 0..720"},
      {"swipe 1 2 3", "a.play:2: usage: swipe X1 Y1 X2 Y2"},
      {"key f13", "a.play:2: unknown key \"f13\""},
      {"wait -1", "a.play:2: usage: wait SECONDS (0..3600)"},
      {"wait inf", "a.play:2: usage: wait SECONDS (0..3600)"},
      {"frames 2.5", "a.play:2: usage: frames N"},
      {"timeout 0", "a.play:2: timeout must be more than 0 seconds"},
      {"shot ../escape", "a.play:2: usage: shot NAME"},
      {"shot a/b", "a.play:2: usage: shot NAME"},
      {"tap-text", "a.play:2: usage: tap-text TEXT"},
      {"expect-text \"\"", "a.play:2: usage: expect-text TEXT"},
      {"expect-scene Two Words", "a.play:2: usage: expect-scene NAME"},
      {"restart now", "a.play:2: usage: restart"},
      {"expect-fit 3", "a.play:2: usage: expect-fit"},
      {"locale xx",
       "a.play:2: unknown locale \"xx\" (locales: en en-GB fr-FR de ko es-ES ru zh it pt pl ja th)"},
      {"data-dir /tmp/x", "a.play:2: data-dir must come before every other command"},
      {"include missing.play", "missing.play: cannot be read (included from a.play:2)"},
  };
  for (const auto& c : cases) {
    PlayScript s;
    std::string err;
    EXPECT_FALSE(
        ParsePlayScript("a.play", s, err, Files({{"a.play", std::string("frames 1\n") + c.line + "\n"}})))
        << c.line;
    // rfind with position 0 matches only at the very start, so the message must begin with the
    // expected text but may go on after it.
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << c.line << " gave: " << err;
  }
}

TEST(PlayScript, IncludeCyclesAndDepthAreRefused) {
  PlayScript s;
  std::string err;
  // The two files include each other: a.play leads to b.play and back to a.play, which is already
  // being read.
  EXPECT_FALSE(ParsePlayScript("a.play", s, err,
                               Files({{"a.play", "include b.play\n"}, {"b.play", "include a.play\n"}})));
  EXPECT_NE(err.find("a.play: includes itself"), std::string::npos) << err;
  // A chain 20 deep: every file includes the next.
  std::map<std::string, std::string> chain;
  // f0 to f19 each include the next file and f20 holds a plain step, which makes 20 nested
  // includes without a cycle. Only the depth limit of 16 can refuse this chain.
  for (int i = 0; i < 20; ++i) chain["f" + std::to_string(i)] = "include f" + std::to_string(i + 1) + "\n";
  chain["f20"] = "frames 1\n";
  EXPECT_FALSE(ParsePlayScript("f0", s, err, Files(chain)));
  EXPECT_NE(err.find("deeper than 16"), std::string::npos) << err;
  EXPECT_FALSE(ParsePlayScript("none.play", s, err, Files({})));
  // Compared whole: a top-level file that cannot be read gets no "included from" part, and the
  // message replaces the one left in err by the parse before.
  EXPECT_EQ(err, "none.play: cannot be read");
}

}  // namespace
}  // namespace qv
