/*
 * Turns the timer JSON into a list of checked entries and keeps one shared copy for the running
 * game. Default fills that copy on first use through LoadFile, which parses the file and hands the
 * document to FromJson; Find then looks entries up by the enum's name. FromJson drops bad entries
 * one by one, so a single mistake does not cost the other timers their settings.
 */
#include "services/DailyRewardsSettings.h"

#include "platform/services/Assets.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

// An empty pointer means "not loaded yet"; Default tests for it, which is how SetDefault(nullptr)
// brings about a reload.
std::unique_ptr<DailyRewardsSettings>& Slot() {
  static std::unique_ptr<DailyRewardsSettings> s;
  return s;
}

void Problem(std::vector<std::string>* errors, const std::string& line) {
  Log::Error(line);
  if (errors) errors->push_back(line);
}

}  // namespace

// The result points into allTimerButtons, so it must not be kept across a change to that vector or
// a SetDefault call.
const TimerButtonProperties* DailyRewardsSettings::Find(TimerButtonIDs id) const {
  std::string_view name = EnumName(id);
  for (const auto& p : allTimerButtons)
    if (p.buttonID == name) return &p;
  return nullptr;
}

const DailyRewardsSettings& DailyRewardsSettings::Default() {
  // A failed load is stored too, as an empty list, so the file is not read again on each call.
  if (!Slot()) Slot() = std::make_unique<DailyRewardsSettings>(LoadFile(AssetPath(kTimerSettingsFile)));
  return *Slot();
}

void DailyRewardsSettings::SetDefault(std::unique_ptr<DailyRewardsSettings> settings) {
  Slot() = std::move(settings);
}

DailyRewardsSettings DailyRewardsSettings::LoadFile(const std::string& path,
                                                    std::vector<std::string>* errors) {
  std::string why;
  auto doc = LoadJsonFile(path, &why);
  if (!doc) {
    if (errors) errors->push_back(why);
    return {};
  }
  return FromJson(*doc, path, errors);
}

DailyRewardsSettings DailyRewardsSettings::FromJson(const nlohmann::json& doc, std::string_view source,
                                                    std::vector<std::string>* errors) {
  DailyRewardsSettings out;
  if (!doc.is_object() || !doc.contains("allTimerButtons") || !doc["allTimerButtons"].is_array()) {
    Problem(errors, AssetProblem(source, "", "allTimerButtons", "expected a list of timer entries"));
    return out;
  }
  // An unknown field at this level is only reported; inside an entry it also rejects the entry.
  for (const std::string& k : UnknownKeys(doc, {"allTimerButtons"}))
    Problem(errors, AssetProblem(source, "", k, "unknown field"));
  int i = 0;
  for (const auto& e : doc["allTimerButtons"]) {
    // Counts from 0 and advances for skipped entries too, so the number matches the position in
    // the file.
    std::string entry = "entry " + std::to_string(i++);
    if (!e.is_object()) {
      Problem(errors, AssetProblem(source, entry, "", "expected an object"));
      continue;
    }
    TimerButtonProperties p;
    // Cleared by any failed check while the remaining checks still run, so one pass can report
    // several mistakes in an entry.
    bool ok = true;
    auto str = [&](const char* f, std::string& dst, bool required) {
      if (!e.contains(f)) {
        if (required) {
          Problem(errors, AssetProblem(source, entry, f, "missing"));
          ok = false;
        }
        return;
      }
      if (!e[f].is_string()) {
        Problem(errors, AssetProblem(source, entry, f, "expected text"));
        ok = false;
        return;
      }
      dst = e[f].get<std::string>();
    };
    auto num = [&](const char* f, int& dst, int hi) {
      if (!e.contains(f)) return;
      // Compared as long long before narrowing: 5000000000 is refused here instead of being cut
      // down to some int.
      if (!e[f].is_number_integer() || e[f].get<long long>() < 0 || e[f].get<long long>() > hi) {
        Problem(errors, AssetProblem(source, entry, f, "expected a whole number 0.." + std::to_string(hi)));
        ok = false;
        return;
      }
      dst = e[f].get<int>();
    };
    auto flag = [&](const char* f, bool& dst) {
      if (!e.contains(f)) return;
      if (!e[f].is_boolean()) {
        Problem(errors, AssetProblem(source, entry, f, "expected true or false"));
        ok = false;
        return;
      }
      dst = e[f].get<bool>();
    };
    for (const std::string& k : UnknownKeys(e, {"buttonID", "hours", "minutes", "seconds", "interactable",
                                                 "availableAtStart", "completeText"})) {
      Problem(errors, AssetProblem(source, entry, k, "unknown field"));
      ok = false;
    }
    str("buttonID", p.buttonID, true);
    // The helpers capture entry by reference, so later messages read like "entry 0 (Dice1)".
    if (ok) entry += " (" + p.buttonID + ")";
    if (ok && !ParseEnum<TimerButtonIDs>(p.buttonID)) {
      Problem(errors, AssetProblem(source, entry, "buttonID", "not a timer name"));
      ok = false;
    }
    // The limits are 8784 hours, 3540 minutes and 212400 seconds, so minutes and seconds may
    // exceed 59: 0 hours with 90 minutes is accepted.
    num("hours", p.hours, 24 * 366);
    num("minutes", p.minutes, 59 * 60);
    num("seconds", p.seconds, 59 * 3600);
    flag("interactable", p.interactable);
    flag("availableAtStart", p.availableAtStart);
    str("completeText", p.completeText, false);
    if (!ok) continue;
    bool dup = false;
    // Looks at kept entries only, so a rejected entry does not block a later good one of the same
    // name.
    for (const auto& q : out.allTimerButtons) dup = dup || q.buttonID == p.buttonID;
    if (dup) {
      Problem(errors, AssetProblem(source, entry, "buttonID", "named twice; the first entry is used"));
      continue;
    }
    out.allTimerButtons.push_back(std::move(p));
  }
  return out;
}

}  // namespace qv
