/*
 * Gives each timer test a running app and swaps the process-wide clock, device store and timer
 * table for its own. SetUp installs them over an emptied folder, Advance then moves the clock, and
 * TearDown takes the clock and table out again before deleting the folder.
 */
#pragma once
// A clock the tests move by hand, a private settings file and inline timer settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "platform/engine/HeadlessApp.h"
#include "platform/services/DeviceSettings.h"
#include "services/DailyRewardsSettings.h"
#include "services/TimerClock.h"

namespace qv::test {

class TimerTest : public ::testing::Test {
 protected:
  HeadlessApp app{7};
  // Process id and test name keep tests that run in parallel out of each other's files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("qv-timers-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::int64_t now = TicksFromUtc(2026, 3, 14, 10, 0, 0);

  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DeviceSettings::UseFile(dir / "settings.json");
    // The lambda reads this fixture's now, so TearDown must remove it before the fixture is
    // destroyed.
    TimerClock::SetOverride([this] { return now; });
    UseSettings(R"({"allTimerButtons": [
      {"buttonID": "Dice1", "hours": 1, "availableAtStart": true, "completeText": "FREE"},
      {"buttonID": "Dice2", "hours": 1, "availableAtStart": true, "completeText": "FREE"},
      {"buttonID": "Dice3", "hours": 1, "availableAtStart": true, "completeText": "FREE"},
      {"buttonID": "LeagueReward", "hours": 30, "completeText": "CLAIM"},
      {"buttonID": "MineReward", "hours": 1, "availableAtStart": true, "completeText": "WATCH"},
      {"buttonID": "RewardButton", "hours": 1, "interactable": false, "completeText": "GO"},
      {"buttonID": "TimeGold", "seconds": 0, "completeText": "FREE"}
    ]})");
  }
  void TearDown() override {
    TimerClock::SetOverride(nullptr);
    DailyRewardsSettings::SetDefault(nullptr);
    std::filesystem::remove_all(dir);
  }
  void UseSettings(const char* json) {
    DailyRewardsSettings::SetDefault(std::make_unique<DailyRewardsSettings>(
        DailyRewardsSettings::FromJson(nlohmann::json::parse(json), "inline")));
  }
  // Widened to 64 bits before the multiplication, since tick counts outgrow an int. No frames run
  // here, so components see the new time only after the app is stepped.
  void Advance(int seconds) { now += static_cast<std::int64_t>(seconds) * kTicksPerSecond; }
};

}  // namespace qv::test
