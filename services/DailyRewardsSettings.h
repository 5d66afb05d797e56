#pragma once
// The cooldown settings of every timer button, read from assets/timers.json:
//
//   { "allTimerButtons": [ { "buttonID": "Dice1", "hours": 4, "minutes": 0, "seconds": 0,
//                            "interactable": false, "availableAtStart": true, "completeText": "FREE" }, ... ]
//                            }
//
//   DailyRewardsSettings::Default()     the asset, loaded once ("DailyRewardsSettingsData" is its name in
//                                       the game's resources); an unusable file gives an empty list after
//                                       logged errors, so every timer then reports "no settings".
//   FromJson(doc, source, &errors)      checks a parsed document; a bad entry is skipped with one error
//                                       naming file, entry and field, the good ones are kept.
//   Find(id)                            the entry for a timer, or nullptr.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "heroes/GameEnums.h"

namespace qv {

inline constexpr std::string_view kTimerSettingsFile = "timers.json";

struct TimerButtonProperties {
  std::string buttonID;
  int hours = 0, minutes = 0, seconds = 0;
  bool interactable = false;
  bool availableAtStart = false;
  std::string completeText;
};

class DailyRewardsSettings {
 public:
  std::vector<TimerButtonProperties> allTimerButtons;

  const TimerButtonProperties* Find(TimerButtonIDs id) const;

  static const DailyRewardsSettings& Default();
  // Replaces what Default() returns (tests); nullptr reloads from the asset file at next use.
  static void SetDefault(std::unique_ptr<DailyRewardsSettings> settings);
  static DailyRewardsSettings FromJson(const nlohmann::json& doc, std::string_view source,
                                       std::vector<std::string>* errors = nullptr);
  static DailyRewardsSettings LoadFile(const std::string& path, std::vector<std::string>* errors = nullptr);
};

}  // namespace qv
