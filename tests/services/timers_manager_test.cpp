/*
 * Checks cooldown timers against a clock moved by hand: expiry to the second, the remaining-time
 * text, the stored form of a start, and refused data. Initialize comes first for a timer, loading
 * its stored start or recording one, and later queries compare the clock with the start held in
 * memory. A use writes to the store, so another Initialize is needed before queries see it. The
 * last test needs no clock and checks how the timer table is loaded.
 */
#include <vector>

#include "platform/services/Log.h"
#include "services/TimerButtonManager.h"
#include "timers_support.h"

namespace qv::test {
namespace {

using Timers = TimerTest;
using Id = TimerButtonIDs;

// The end point belongs to the expired side: at 3599 s the timer still counts, at 3600 s it has
// expired. The first reading is 3600 - 930 = 2670 s, or 00:44:30.
TEST_F(Timers, OneHourCooldownExpiresOnTheSecond) {
  auto* m = TimerButtonManager::Instance();
  m->Initialize(Id::RewardButton);  // never run, not available at start: counts from now (10:00:00)
  EXPECT_FALSE(m->TimeExpired(Id::RewardButton));
  Advance(15 * 60 + 30);
  EXPECT_EQ(m->GetRemainingTime(Id::RewardButton), "00:44:30");
  Advance(44 * 60 + 29);  // 10:59:59
  EXPECT_FALSE(m->TimeExpired(Id::RewardButton));
  EXPECT_EQ(m->GetRemainingTime(Id::RewardButton), "00:00:01");
  Advance(1);  // 11:00:00
  EXPECT_TRUE(m->TimeExpired(Id::RewardButton));
  EXPECT_EQ(m->GetRemainingTime(Id::RewardButton), "00:00:00");
  EXPECT_EQ(m->GetRemainingTimeSpan(Id::RewardButton), TimeSpan{});
}

// Hours are not carried over into days: 30 h less one second reads 29:59:59.
TEST_F(Timers, LongCooldownShowsTotalHours) {
  auto* m = TimerButtonManager::Instance();
  m->Initialize(Id::LeagueReward);
  Advance(1);
  EXPECT_EQ(m->GetRemainingTime(Id::LeagueReward), "29:59:59");
}

TEST_F(Timers, UseStartsTheCooldownOnlyWhenExpired) {
  auto* m = TimerButtonManager::Instance();
  std::vector<std::pair<Id, bool>> heard;
  // The listener hears refused uses as well as accepted ones, so two clicks below give two
  // entries.
  m->AddClickListener([&](Id id, bool e) { heard.emplace_back(id, e); });
  std::string text;
  bool interactable = true;
  m->Initialize(Id::Dice1, [&](const std::string& t, bool i, const std::string&) {
    text = t;
    interactable = i;
  });
  EXPECT_TRUE(m->TimeExpired(Id::Dice1)) << "available at start";
  EXPECT_EQ(text, "00:00:00");
  // The callback reports false here although the timer has expired; the Dice1 entry sets no
  // interactable field.
  EXPECT_FALSE(interactable);

  std::vector<bool> results;
  m->ButtonClicked(Id::Dice1, [&](bool e) { results.push_back(e); });
  EXPECT_TRUE(m->TimeExpired(Id::Dice1)) << "memory keeps the old start until the next Initialize";
  // Loads the start written by the accepted click, which turns the expired timer into a counting
  // one.
  m->Initialize(Id::Dice1);
  EXPECT_FALSE(m->TimeExpired(Id::Dice1));
  m->ButtonClicked(Id::Dice1, [&](bool e) { results.push_back(e); });  // counting: ignored
  Advance(30 * 60);
  m->Initialize(Id::Dice1);
  EXPECT_EQ(m->GetRemainingTime(Id::Dice1), "00:30:00") << "the ignored use did not restart it";
  // The flag tells whether the timer had expired at the click: true for the accepted use, false
  // for the ignored one.
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Timers, StartTimesSurviveARestartInTheStoredForm) {
  auto* m = TimerButtonManager::Instance();
  m->Initialize(Id::RewardButton);
  // The store key is the enumerator's name, so renaming a timer would lose its saved start.
  const std::string stored = DeviceSettings::GetString("RewardButton");
  auto decoded = DecodeStoredTime(stored);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, now);
  EXPECT_LT(std::stoll(stored), 0) << "the top bit marks a local-clock value";
  // A value with the other kind bit (UTC clock) reads the same.
  EXPECT_EQ(DecodeStoredTime(std::to_string(now | (1LL << 62))), now);

  // Rereading the file and resetting the world drop both in-memory copies, so the 40 minutes left
  // can only come from the start on disk. The manager is fetched anew afterwards because m belongs
  // to the old world.
  DeviceSettings::UseFile(dir / "settings.json");  // the game starts again
  World::Reset();
  Advance(20 * 60);
  TimerButtonManager::Instance()->Initialize(Id::RewardButton);
  EXPECT_EQ(TimerButtonManager::Instance()->GetRemainingTime(Id::RewardButton), "00:40:00");
}

TEST_F(Timers, ClockMovedForwardExpiresEarly) {
  auto* m = TimerButtonManager::Instance();
  m->Initialize(Id::LeagueReward);
  Advance(2 * 3600);
  EXPECT_FALSE(m->TimeExpired(Id::LeagueReward));
  // 2 h + 48 h = 50 h, beyond the 30 h cooldown. Expiry depends on the clock difference alone,
  // however the clock got there.
  Advance(2 * 24 * 3600);  // the player moves the device's clock two days ahead
  EXPECT_TRUE(m->TimeExpired(Id::LeagueReward));
}

TEST_F(Timers, ResetAndModifyMoveTheStart) {
  auto* m = TimerButtonManager::Instance();
  m->Initialize(Id::RewardButton);
  // With true the time left shrinks, 60 - 45 = 15 minutes; with false it grows, 15 + 5 = 20.
  m->ModifyTime(Id::RewardButton, TimeSpan::FromHMS(0, 45, 0), true);
  EXPECT_EQ(m->GetRemainingTime(Id::RewardButton), "00:15:00");
  m->ModifyTime(Id::RewardButton, TimeSpan::FromHMS(0, 5, 0), false);
  EXPECT_EQ(m->GetRemainingTime(Id::RewardButton), "00:20:00");
  Advance(10 * 60);
  m->ResetTimer(Id::RewardButton);
  EXPECT_EQ(m->GetRemainingTime(Id::RewardButton), "01:00:00");
}

TEST_F(Timers, BadDataIsRefusedSafely) {
  auto* m = TimerButtonManager::Instance();
  // No settings for this timer: no callback, nothing stored, never expired.
  bool called = false;
  // This id exists in the enum but has no entry in the inline table.
  m->Initialize(Id::TopSpeicalPackage, [&](const std::string&, bool, const std::string&) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_FALSE(DeviceSettings::HasKey("TopSpeicalPackage"));
  EXPECT_FALSE(m->TimeExpired(Id::TopSpeicalPackage));

  // A zero cooldown is always available (instead of dividing by zero).
  m->Initialize(Id::TimeGold);
  EXPECT_TRUE(m->TimeExpired(Id::TimeGold));

  // A stored start that is not a number: logged, replaced by now.
  int errors = 0;
  // The sink captures a local by reference, so it is removed before the test ends.
  Log::SetSink([&](LogLevel l, const std::string&) { errors += l == LogLevel::Error; });
  DeviceSettings::SetString("RewardButton", "12:00 yesterday");
  m->Initialize(Id::RewardButton);
  Log::SetSink(nullptr);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(m->GetRemainingTime(Id::RewardButton), "01:00:00");
}

TEST(TimerSettingsFile, EveryTimerHasAValidEntryAndBadEntriesAreNamed) {
  std::vector<std::string> errors;
  auto s = DailyRewardsSettings::LoadFile(std::string(QUORVANE_ASSET_DIR) + "/timers.json", &errors);
  // The message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (auto [id, name] : EnumEntries<TimerButtonIDs>()) EXPECT_NE(s.Find(id), nullptr) << name;

  Log::SetSink([](LogLevel, const std::string&) {});
  errors.clear();
  auto bad = DailyRewardsSettings::FromJson(nlohmann::json::parse(R"({"allTimerButtons": [
      {"buttonID": "Dice9", "hours": 1},
      {"buttonID": "Dice1", "hours": -2},
      {"buttonID": "Dice2", "hours": 1, "interactable": "yes"},
      {"buttonID": "Dice3", "hours": 2},
      {"buttonID": "Dice3", "hours": 5}]})"),
                                            "t.json", &errors);
  Log::SetSink(nullptr);
  // Of five entries, one names an unknown id, one has negative hours, one has text for a flag and
  // one repeats Dice3. Each gives one error, in entry order, and only the first Dice3 remains.
  ASSERT_EQ(bad.allTimerButtons.size(), 1u);
  EXPECT_EQ(bad.allTimerButtons[0].hours, 2) << "the first of two entries is kept";
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("t.json: entry 0 (Dice9): field buttonID"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("field hours"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("field interactable"), std::string::npos) << errors[2];
}

}  // namespace
}  // namespace qv::test
