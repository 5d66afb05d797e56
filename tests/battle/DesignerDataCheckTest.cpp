// The start-up check of the designer files: the shipped files pass; each broken variant is reported with
// its file and field (and the check itself never throws or aborts).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "battle/DesignerDataCheck.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the shipped assets in a temporary folder that QUORVANE_ASSETS points at while it lives.
class AssetCopy {
 public:
  // The process id in the folder name keeps test processes that run at the same time out of each
  // other's copies. Within one process the name is the same for each copy, so only one AssetCopy
  // may live at a time.
  AssetCopy() : dir_(fs::temp_directory_path() / ("qv_assets_" + std::to_string(::getpid()))) {
    // A folder left by an aborted run with the same process id must go first: fs::copy without an
    // overwrite option fails on files that already exist.
    fs::remove_all(dir_);
    fs::copy(QUORVANE_ASSET_DIR, dir_, fs::copy_options::recursive);
    const char* old = std::getenv("QUORVANE_ASSETS");
    // The text is copied before setenv runs, because the pointer from getenv may no longer be
    // valid once the variable is changed.
    if (old) old_ = old;
    ::setenv("QUORVANE_ASSETS", dir_.c_str(), 1);
  }
  ~AssetCopy() {
    // An empty old_ stands for a variable that was not set, so it is removed again instead of
    // being left behind as an empty value.
    if (old_.empty())
      ::unsetenv("QUORVANE_ASSETS");
    else
      ::setenv("QUORVANE_ASSETS", old_.c_str(), 1);
    // The folder goes only after the variable has been put back, so the variable does not point at
    // a deleted folder.
    fs::remove_all(dir_);
  }
  json Read(const std::string& file) const {
    std::ifstream in(dir_ / file);
    // Comments in the file are skipped and therefore lost when the edited document is written
    // back. Malformed text throws here, which fails the test before the check is run.
    return json::parse(in, nullptr, true, /*ignore_comments=*/true);
  }
  void Write(const std::string& file, const std::string& text) const {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // check that follows reads the complete file.
    std::ofstream(dir_ / file, std::ios::trunc) << text;
  }
  void Remove(const std::string& file) const { fs::remove(dir_ / file); }

 private:
  fs::path dir_;
  std::string old_;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// A marker number put into the document, then replaced in its text: JSON itself cannot hold 1e999.
constexpr double kMarker = 987654.25;
// Must be exactly what the JSON writer prints for kMarker. The fraction .25 is exact in binary, so
// the number comes out with these digits and the text search finds it.
constexpr const char* kMarkerText = "987654.25";

// One way to break one file. With an edit the parsed document is changed and written back; with
// only a text the text becomes the whole file; with neither the file is deleted.
struct Variant {
  const char* name;
  const char* file;
  std::function<void(json&)> edit;  // null: `text` replaces the file
  const char* text;                 // with an edit: what the marker number becomes ("" keeps it)
  const char* says;                 // expected in one problem line, beside the file name
};

// Works without an AssetCopy, so nothing here has been edited. The joined problem lines are
// printed if the check reports something.
TEST(DesignerDataCheck, TheShippedFilesPass) {
  const auto problems = CheckDesignerData();
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(DesignerDataCheck, EveryBrokenVariantIsNamed) {
  // The explicit json& return type matters: with a deduced type the lambda would return a copy,
  // and the edits to the hero would never reach the document.
  auto hero = [](json& d) -> json& { return d["heroes"][12]; };
  const Variant variants[] = {
      // numbers too large for any type
      {"hero atkSpeed 1e999", "heroes.json", [](json& d) { d["combat"]["atkSpeed"] = kMarker; }, "1e999",
       "1e999"},
      {"timer hours 1e999", "timers.json", [](json& d) { d["allTimerButtons"][0]["hours"] = kMarker; },
       "1e999", "1e999"},
      {"stage difficulty 1e999", "stages.json", [](json& d) { d["stages"][2]["stageDifficulty"] = kMarker; },
       "1e999", "1e999"},
      {"balance 1e999", "balance.json", [](json& d) { d["balance"]["EnemyHPRatio"] = kMarker; }, "1e999",
       "1e999"},
      // ranges
      {"empty stage list", "stages.json", [](json& d) { d["stages"] = json::array(); }, "", "field stages"},
      {"heroAppearRate all zero", "balance.json",
       [](json& d) {
         // A braced list assigned to a json value becomes a JSON array, here three zero weights.
         d["board"]["heroAppearRate"] = {0, 0, 0};
       },
       "", "heroAppearRate"},
      {"EnemySpeed 0", "balance.json", [](json& d) { d["balance"]["EnemySpeed"] = 0; }, "", "EnemySpeed"},
      {"moveSpeed 1e-6", "balance.json", [](json& d) { d["board"]["moveSpeed"] = 1e-6; }, "", "moveSpeed"},
      {"EnemyRespawn 0", "balance.json", [](json& d) { d["balance"]["EnemyRespawn"] = 0; }, "",
       "EnemyRespawn"},
      {"skill value 1e308", "heroes.json",
       [&](json& d) {
         // Only the first of the four entries is extreme; the 1e308 still fits a double, so the
         // file parses and the value itself has to be judged.
         hero(d)["skillValues"] = {1e308, 1, 1, 1};
       },
       "", "skillValues"},
      {"skill value -1000", "heroes.json",
       [&](json& d) {
         hero(d)["skillValues"] = {-1000, 1, 1, 1};
       },
       "", "skillValues"},
      {"skill chance 1000", "heroes.json",
       [&](json& d) {
         // Here the last entry is the bad one, so a check that looked only at the start of the
         // list would miss it.
         hero(d)["skillRates"] = {10, 20, 30, 1000};
       },
       "", "skillRates"},
      {"combat range 1e30", "heroes.json", [](json& d) { d["combat"]["range"] = 1e30; }, "", "field range"},
      {"pack of a billion heroes", "goods.json", [](json& d) { d["Cards"][1]["nHeroes"] = 1000000000; }, "",
       "nHeroes"},
      {"stage gap", "stages.json", [](json& d) { d["stages"].erase(4); }, "", "stage 5"},
      // unknown keys and names
      {"misspelt balance key", "balance.json", [](json& d) { d["balance"]["EnemyPerWav"] = 9; }, "",
       "EnemyPerWav"},
      {"misspelt balance section", "balance.json", [](json& d) { d["bored"] = json::object(); }, "", "bored"},
      {"misspelt hero field", "heroes.json",
       [&](json& d) {
         // Assigning through an unknown key adds it to the hero and leaves the other fields alone,
         // so only the extra name can give the variant away.
         hero(d)["skilValues"] = {1, 2, 3, 4};
       },
       "", "skilValues"},
      {"misspelt stage field", "stages.json", [](json& d) { d["stages"][0]["difficulty"] = 1.0; }, "",
       "difficulty"},
      {"unknown stage picture", "stages.json", [](json& d) { d["stages"][3]["picture"] = "explore_moon"; },
       "", "explore_moon"},
      {"misspelt timer field", "timers.json", [](json& d) { d["allTimerButtons"][1]["minutess"] = 3; }, "",
       "minutess"},
      {"timer left out", "timers.json", [](json& d) { d["allTimerButtons"].erase(2); }, "", "Dice3"},
      {"misspelt goods field", "goods.json", [](json& d) { d["Exchanges"][0]["prize"] = 3; }, "", "prize"},
      {"misspelt goods list", "goods.json", [](json& d) { d["Card"] = json::array(); }, "", "Card"},
      // whole files
      {"timers.json []", "timers.json", nullptr, "[]", "allTimerButtons"},
      {"heroes.json cut short", "heroes.json", nullptr, "{\"heroes\": [", "not valid JSON"},
      {"goods.json missing", "goods.json", nullptr, nullptr, "cannot open"},
      {"balance.json a list", "balance.json", nullptr, "[1, 2]", "expected an object"},
      // locale files
      {"en.json missing", "locales/en.json", nullptr, nullptr, "missing"},
      {"en.json a number for a text", "locales/en.json", [](json& d) { d["HERO"]["Archer"] = 3; }, "",
       "Archer"},
      {"en.json a table of a list", "locales/en.json", [](json& d) { d["HERO"] = json::array(); }, "",
       "expected an object of key -> text"},
      {"de.json unknown key", "locales/de.json", nullptr, R"({"HERO": {"Archr": "Bogenschützin"}})", "Archr"},
      {"fr-FR.json unknown table", "locales/fr-FR.json", nullptr, R"({"HEROS": {"Archer": "Archère"}})",
       "HEROS"},
      {"ko.json not JSON", "locales/ko.json", nullptr, "{\"HERO\": ", "not valid JSON"},
      {"a locale nobody reads", "locales/xx.json", nullptr, "{}", "not one of the game's locales"},
  };
  // Log output is swallowed while the variants run; the verdict rests on the returned lines alone.
  Log::SetSink([](LogLevel, const std::string&) {});
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    // Each variant starts from a fresh copy, so damage does not add up. The destructor also runs
    // on the continue below.
    AssetCopy assets;
    if (v.edit) {
      json doc = assets.Read(v.file);
      v.edit(doc);
      std::string text = doc.dump(1);
      // A null or empty text leaves the edited document as it was dumped.
      if (v.text && *v.text) {
        const auto at = text.find(kMarkerText);
        // Without this stop a marker that was printed differently would make replace throw on an
        // invalid position.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(kMarkerText).size(), v.text);
      }
      assets.Write(v.file, text);
    } else if (v.text) {
      assets.Write(v.file, v.text);
    } else {
      assets.Remove(v.file);
    }
    std::vector<std::string> problems;
    // The list is declared outside because the macro wraps its statement in a block of its own.
    ASSERT_NO_THROW(problems = CheckDesignerData());
    // Recorded as a failure without leaving the loop, so the remaining variants are still tried.
    if (problems.empty()) {
      ADD_FAILURE() << "accepted without a word";
      continue;
    }
    // Only the last path part is looked for: "locales/en.json" becomes "en.json".
    const std::string fileName = fs::path(v.file).filename().string();
    bool named = false;
    // File and field must stand in the same line; a line with the file and another with the field
    // do not count together.
    for (const auto& p : problems)
      named = named || (p.find(fileName) != std::string::npos && p.find(v.says) != std::string::npos);
    EXPECT_TRUE(named) << "no line names " << fileName << " and \"" << v.says << "\":\n" << Joined(problems);
  }
  // Takes the silent sink out again, so later tests in this process do not inherit it.
  Log::SetSink(nullptr);
}

}  // namespace
}  // namespace qv
