/*
 * Runs the loaders of the designer files one after another and gathers their complaints in one
 * list, which stays empty when the data can be used. The loaders of heroes, balance, stages,
 * timers and goods append their own lines, while locale files are read here and compared with
 * English by table and key. A failure doesn't stop the run, so one start reports the problems of
 * all the files together.
 */
#include "battle/DesignerDataCheck.h"

#include <filesystem>
#include <set>

#include "battle/BalanceSettings.h"
#include "battle/StageCatalogue.h"
#include "data/GoodsData.h"
#include "heroes/HeroCatalogue.h"
#include "platform/services/Assets.h"
#include "platform/services/Localization.h"
#include "platform/services/Log.h"
#include "services/DailyRewardsSettings.h"

namespace qv {
namespace {

using nlohmann::json;

void Add(std::vector<std::string>& problems, const std::string& line) {
  Log::Error(line);
  problems.push_back(line);
}

// The tables of a locale file, or nullopt after its problems were added.
std::optional<Localization::Tables> ReadLocale(const std::string& file, const std::string& path,
                                               std::vector<std::string>& problems) {
  std::string why;
  auto doc = LoadJsonFile(path, &why);
  if (!doc) {
    problems.push_back(why);
    return std::nullopt;
  }
  if (!doc->is_object()) {
    Add(problems, AssetProblem(file, "", "", "expected an object of tables"));
    return std::nullopt;
  }
  // A bad entry only clears `ok`, so the loop goes on and reports the remaining ones too; the
  // incomplete tables are then withheld from the comparison with English.
  Localization::Tables tables;
  bool ok = true;
  for (auto& [tableName, table] : doc->items()) {
    if (IsNoteKey(tableName)) continue;
    if (!table.is_object()) {
      Add(problems, AssetProblem(file, tableName, "", "expected an object of key -> text"));
      ok = false;
      continue;
    }
    for (auto& [key, text] : table.items()) {
      if (!text.is_string()) {
        Add(problems,
            AssetProblem(file, tableName, key, std::string("expected a text, found ") + text.type_name()));
        ok = false;
        continue;
      }
      // A table comes into being with its first text, so one without texts is absent from the
      // result.
      tables[tableName].emplace(key, text.get<std::string>());
    }
  }
  if (!ok) return std::nullopt;
  return tables;
}

}  // namespace

void CheckLocaleFiles(std::vector<std::string>& problems) {
  std::set<std::string> codes;
  for (const LocaleInfo& l : Localization::Locales()) codes.insert(l.code);

  const std::string english = "locales/en.json";
  std::optional<Localization::Tables> en;
  if (!std::filesystem::exists(AssetPath(english)))
    Add(problems, AssetProblem(english, "", "", "missing: every text of the game comes from it"));
  else
    en = ReadLocale(english, AssetPath(english), problems);

  for (const LocaleInfo& l : Localization::Locales()) {
    if (l.code == "en") continue;
    const std::string file = "locales/" + l.code + ".json";
    const std::string path = AssetPath(file);
    if (!std::filesystem::exists(path)) continue;  // shown in English until it is written
    auto tables = ReadLocale(file, path, problems);
    // Without usable English tables there is nothing to compare with, yet the file has already
    // been read, so its own faults of form are in the list.
    if (!tables || !en) continue;
    for (const auto& [tableName, table] : *tables) {
      auto enTable = en->find(tableName);
      if (enTable == en->end()) {
        Add(problems, AssetProblem(file, tableName, "", "unknown table (en.json has none of this name)"));
        continue;
      }
      for (const auto& [key, text] : table)
        if (!enTable->second.count(key))
          Add(problems, AssetProblem(file, tableName, key, "unknown key (en.json has none of this name)"));
    }
  }

  // With an error code, a folder that can't be opened gives an empty loop instead of an exception.
  std::error_code ec;
  for (const auto& f : std::filesystem::directory_iterator(AssetPath("locales"), ec)) {
    if (f.path().extension() != ".json") continue;
    const std::string code = f.path().stem().string();
    if (!codes.count(code))
      Add(problems, AssetProblem("locales/" + f.path().filename().string(), "", "",
                                 "not one of the game's locales; the file would never be read"));
  }
}

std::vector<std::string> CheckDesignerData() {
  std::vector<std::string> problems;
  auto catalogue = HeroCatalogue::LoadDefault(&problems);
  BalanceSettings::LoadDefault(&problems);
  StageCatalogue::LoadDefault(&problems);

  // The count taken before loading tells whether this file added problems of its own. Only a file
  // that loaded cleanly is searched for absent timers; otherwise one unreadable file could also be
  // reported once for each timer.
  const std::size_t beforeTimers = problems.size();
  const DailyRewardsSettings timers =
      DailyRewardsSettings::LoadFile(AssetPath(kTimerSettingsFile), &problems);
  if (problems.size() == beforeTimers) {
    // Every timer button asks for its settings; one left out would never count down.
    for (const auto& [id, name] : EnumEntries<TimerButtonIDs>())
      if (!timers.Find(id))
        Add(problems,
            AssetProblem(kTimerSettingsFile, std::string(name), "buttonID", "no entry for this timer"));
  }

  // The goods need the number of heroes; if the catalogue failed to load, the fixed size stands in
  // so that this file is still checked.
  GoodsListData::LoadDefault(catalogue ? catalogue->Count() : kCatalogueSize, &problems);
  CheckLocaleFiles(problems);
  if (!problems.empty()) Log::Error("designer data: ", problems.size(), " problem(s); the game cannot start");
  return problems;
}

}  // namespace qv
