// Loading the balance file: the shipped file, bad values, and missing files.
#include <gtest/gtest.h>

#include "battle/BalanceSettings.h"
#include "platform/services/Assets.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

// The text must be well-formed JSON, since the parsed document is dereferenced right away; only
// the values in it may be bad. Load errors are added to the caller's vector.
BalanceSettings FromText(const std::string& text, std::vector<std::string>& errors) {
  auto doc = ParseJsonText(text, "balance.json");
  EXPECT_TRUE(doc.has_value());
  return BalanceSettings::FromJson(*doc, "balance.json", &errors);
}

TEST(BalanceSettings, TheShippedFileLoadsCleanly) {
  std::vector<std::string> errors;
  BalanceSettings s = BalanceSettings::LoadDefault(&errors);
  // front() is evaluated only when the expectation fails, so it is never called on an empty
  // vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_GT(s.EnergyStart, 0);
  EXPECT_GT(s.EnemyPerWave, 0);
  EXPECT_GT(s.EnemyRespawn, 0.0f);
  // The outer parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(s.heroAppearRate, (std::array<int, 3>{4, 8, 16}));
  // Block colours are indexed by the power of two: 2048 is 2^11, so index 11 must exist.
  EXPECT_GE(s.blockColors.size(), 12u);  // one per number up to 2048
}

TEST(BalanceSettings, ValuesAreReadAndOmittedOnesKeepTheirDefaults) {
  std::vector<std::string> errors;
  BalanceSettings s = FromText(R"({"balance": {"EnergyStart": 7, "EnemyRespawn": 0.5},
                                   "board": {"moveSpeed": 25, "textColors": ["#000000", "#ffffff80"]}})",
                               errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(s.EnergyStart, 7);
  EXPECT_FLOAT_EQ(s.EnemyRespawn, 0.5f);
  EXPECT_FLOAT_EQ(s.moveSpeed, 25.0f);
  // With eight digits the last pair is the alpha, here 0x80 = 128 of 255.
  EXPECT_EQ(s.textColors[1], Color::FromRGBA8(255, 255, 255, 0x80));
  // Compared with a fresh object rather than a literal, so retuning the default does not break
  // this test.
  EXPECT_EQ(s.EnemyPerWave, BalanceSettings{}.EnemyPerWave);
}

TEST(BalanceSettings, EachBadValueIsReportedWithFileAndFieldAndKeepsItsDefault) {
  // Each text holds exactly one fault, because the loop expects exactly one error; `field` is the
  // part of the message that must name the place, down to the index for a list entry.
  struct Case {
    const char* json;
    const char* field;
  } cases[] = {
      {R"({"balance": {"EnergyStart": "ten"}})", "EnergyStart"},
      {R"({"balance": {"EnergyStart": -1}})", "EnergyStart"},
      {R"({"balance": {"EnemyHPRatio": 2.5}})", "EnemyHPRatio"},
      {R"({"balance": {"EnemyRespawn": 0}})", "EnemyRespawn"},
      {R"({"balance": {"EnemyPerWave": 0}})", "EnemyPerWave"},
      {R"({"board": {"moveSpeed": -3}})", "moveSpeed"},
      {R"({"board": {"heroAppearRate": [4, 8]}})", "heroAppearRate"},
      {R"({"board": {"blockColors": ["#fff"]}})", "blockColors[0]"},
      {R"({"board": {"textColors": ["#000000"]}})", "textColors"},
      {R"({"balance": []})", "(section)"},
  };
  const BalanceSettings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> errors;
    // The log's count outlives a case, so it is cleared here to let each case expect exactly 1.
    Log::ResetCounts();
    BalanceSettings s = FromText(c.json, errors);
    // ASSERT rather than EXPECT, because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("balance.json"), std::string::npos);
    EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
    EXPECT_EQ(Log::ErrorCount(), 1);
    // Checked after every case, so a bad value in one field must not disturb the others either.
    EXPECT_EQ(s.EnergyStart, defaults.EnergyStart);
    EXPECT_EQ(s.EnemyPerWave, defaults.EnemyPerWave);
    EXPECT_EQ(s.moveSpeed, defaults.moveSpeed);
    EXPECT_EQ(s.heroAppearRate, defaults.heroAppearRate);
    EXPECT_EQ(s.blockColors.size(), defaults.blockColors.size());
  }
}

TEST(BalanceSettings, AMissingFileGivesTheBuiltInValues) {
  std::vector<std::string> errors;
  BalanceSettings s = BalanceSettings::LoadFile("/nonexistent/balance.json", &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/nonexistent/balance.json"), std::string::npos);
  EXPECT_EQ(s.EnergyStart, BalanceSettings{}.EnergyStart);
}

TEST(BalanceSettings, HexColours) {
  Color c;
  EXPECT_TRUE(ParseHexColor("#ff8000", c));
  // Each pair of digits is one channel: ff = 255, 80 = 128, 00 = 0.
  EXPECT_EQ(c, Color::FromRGBA8(255, 128, 0));
  // Three separate reasons to refuse: no leading #, a digit that is not hexadecimal, and a wrong
  // length.
  EXPECT_FALSE(ParseHexColor("ff8000", c));
  EXPECT_FALSE(ParseHexColor("#ff80zz", c));
  EXPECT_FALSE(ParseHexColor("#ff80", c));
}

}  // namespace
}  // namespace qv
