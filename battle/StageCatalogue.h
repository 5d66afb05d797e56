#pragma once
// The exploration map's stages, read from assets/stages.json:
//
//   { "stages": [ { "stage": 1, "title": "Dusty Crossing", "stageGroup": "Expedition",
//                   "picture": "explore_expedition", "stageDifficulty": 1.0,
//                   "opTeam": "0,1|1,1|2,1|3,1|13,1|16,1|" }, ... ] }
//
//   StageCatalogue::LoadDefault() / LoadFile(path, &errors) / FromJson(doc, source, &errors)
//
// A bad entry (missing or unknown field, unknown group or picture, a deck text that is not six
// "index,level|" items with levels 1..11) is skipped with one logged error naming file, entry and field;
// the other stages stay. Stage numbers must be unique and run 1, 2, 3, ... without gaps; an empty list is
// an error. The list is returned sorted by stage number.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "heroes/GameEnums.h"

namespace qv {

inline constexpr std::string_view kStagesFile = "stages.json";

struct StageEntry {
  int stage = 0;
  std::string title;
  ExploreGroup stageGroup = ExploreGroup::None;
  std::string picture;
  float stageDifficulty = 1.0f;
  std::string opTeam;
};

class StageCatalogue {
 public:
  std::vector<StageEntry> stages;

  const StageEntry* Find(int stage) const;

  static StageCatalogue LoadDefault(std::vector<std::string>* errors = nullptr);
  static StageCatalogue LoadFile(const std::string& path, std::vector<std::string>* errors = nullptr);
  static StageCatalogue FromJson(const nlohmann::json& doc, std::string_view source,
                                 std::vector<std::string>* errors = nullptr);
};

// The stage pictures there are: "explore_" and the lower-case name of a group ("explore_army").
bool IsStagePicture(std::string_view name);
std::string StagePictureNames();

// True when `text` is six items "index,level|" with index in [0, catalogueSize) and level 1..11.
bool IsPlayableDeckText(std::string_view text, int catalogueSize, std::string* why = nullptr);

}  // namespace qv
