/*
 * Turns the stage list of a JSON file into a sorted catalogue, dropping faulty entries one by one
 * rather than refusing the whole file. LoadDefault resolves the asset path, LoadFile parses the
 * document and FromJson checks it field by field, sending its complaints through Problem to the
 * log and to the caller's list if there is one. An entry joins the result only after passing its
 * checks; the numbering is examined once at the end.
 */
#include "battle/StageCatalogue.h"

#include <algorithm>
#include <cctype>

#include "data/ListFormats.h"
#include "heroes/HeroCatalogue.h"
#include "platform/services/Assets.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

void Problem(std::vector<std::string>* errors, const std::string& line) {
  Log::Error(line);
  if (errors) errors->push_back(line);
}

}  // namespace

bool IsPlayableDeckText(std::string_view text, int catalogueSize, std::string* why) {
  std::string problem = CheckPlayableDeck(text, catalogueSize);
  if (why) *why = problem;
  return problem.empty();
}

bool IsStagePicture(std::string_view name) {
  for (const auto& [group, groupName] : EnumEntries<ExploreGroup>()) {
    if (group == ExploreGroup::None) continue;
    std::string expected = "explore_";
    // tolower is undefined for negative values other than EOF, which a plain char may hold; the
    // cast keeps the argument in range.
    for (char c : groupName) expected += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == expected) return true;
  }
  return false;
}

std::string StagePictureNames() {
  std::string out;
  for (const auto& [group, groupName] : EnumEntries<ExploreGroup>()) {
    if (group == ExploreGroup::None) continue;
    if (!out.empty()) out += ", ";
    out += "explore_";
    for (char c : groupName) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// The pointer leads into the stages vector, so use it only until that vector is changed or
// destroyed.
const StageEntry* StageCatalogue::Find(int stage) const {
  for (const auto& s : stages)
    if (s.stage == stage) return &s;
  return nullptr;
}

StageCatalogue StageCatalogue::LoadDefault(std::vector<std::string>* errors) {
  return LoadFile(AssetPath(kStagesFile), errors);
}

StageCatalogue StageCatalogue::LoadFile(const std::string& path, std::vector<std::string>* errors) {
  std::string why;
  auto doc = LoadJsonFile(path, &why);
  if (!doc) {
    if (errors) errors->push_back(why);
    return {};
  }
  return FromJson(*doc, path, errors);
}

StageCatalogue StageCatalogue::FromJson(const nlohmann::json& doc, std::string_view source,
                                        std::vector<std::string>* errors) {
  StageCatalogue out;
  if (!doc.is_object() || !doc.contains("stages") || !doc["stages"].is_array()) {
    Problem(errors, AssetProblem(source, "", "stages", "expected a list of stages"));
    return out;
  }
  for (const std::string& k : UnknownKeys(doc, {"stages"})) Problem(errors, AssetProblem(source, "", k, "unknown field"));
  if (doc["stages"].empty()) {
    Problem(errors, AssetProblem(source, "", "stages", "is empty: the exploration map needs its stages"));
    return out;
  }
  int i = 0;
  std::vector<int> numbers;  // every stage number the file gives, good entry or not
  for (const auto& e : doc["stages"]) {
    std::string entry = "entry " + std::to_string(i++);
    // Captures entry by reference, so messages switch from "entry 0" to "stage 1" once the number
    // is known.
    auto bad = [&](const char* field, const std::string& what) {
      Problem(errors, AssetProblem(source, entry, field, what));
    };
    if (!e.is_object()) {
      bad("", "expected an object");
      continue;
    }
    StageEntry s;
    // The range is tested as long long before the value is narrowed to int below, so an oversized
    // number is refused instead of being cut down to a wrong stage.
    if (!e.contains("stage") || !e["stage"].is_number_integer() || e["stage"].get<long long>() < 1 ||
        e["stage"].get<long long>() > 1000) {
      bad("stage", "expected a stage number 1..1000");
      continue;
    }
    s.stage = e["stage"].get<int>();
    // Recorded before the remaining checks, so a stage dropped for a bad title is not also
    // reported as missing from the numbering.
    numbers.push_back(s.stage);
    entry = "stage " + std::to_string(s.stage);
    bool unknown = false;
    for (const std::string& k :
         UnknownKeys(e, {"stage", "title", "stageGroup", "picture", "stageDifficulty", "opTeam"})) {
      bad(k.c_str(), "unknown field");
      unknown = true;
    }
    if (unknown) continue;
    if (!e.contains("title") || !e["title"].is_string() || e["title"].get<std::string>().empty()) {
      bad("title", "expected a name");
      continue;
    }
    s.title = e["title"].get<std::string>();
    if (!e.contains("stageGroup") || !e["stageGroup"].is_string() ||
        !ParseEnum<ExploreGroup>(e["stageGroup"].get<std::string>())) {
      bad("stageGroup", "expected a group name");
      continue;
    }
    s.stageGroup = *ParseEnum<ExploreGroup>(e["stageGroup"].get<std::string>());
    // An absent picture is allowed and stays empty; one that is present must be valid, or the
    // whole entry is dropped.
    if (e.contains("picture")) {
      if (!e["picture"].is_string()) {
        bad("picture", "expected a sprite name");
        continue;
      }
      s.picture = e["picture"].get<std::string>();
      if (!IsStagePicture(s.picture)) {
        bad("picture", "unknown picture \"" + s.picture + "\"; expected one of " + StagePictureNames());
        continue;
      }
    }
    if (e.contains("stageDifficulty")) {
      if (!e["stageDifficulty"].is_number() || e["stageDifficulty"].get<double>() <= 0 ||
          e["stageDifficulty"].get<double>() > 10) {
        bad("stageDifficulty", "expected a number above 0 and at most 10");
        continue;
      }
      s.stageDifficulty = e["stageDifficulty"].get<float>();
    }
    std::string why;
    // When opTeam is absent or not a string, the deck check never runs and why stays empty, which
    // selects the general message below.
    if (!e.contains("opTeam") || !e["opTeam"].is_string() ||
        !IsPlayableDeckText(e["opTeam"].get<std::string>(), kCatalogueSize, &why)) {
      bad("opTeam", why.empty() ? "expected a deck text" : why);
      continue;
    }
    s.opTeam = e["opTeam"].get<std::string>();
    // The lookup covers accepted entries only: if the first entry for stage 5 was faulty, a good
    // second one is kept.
    if (out.Find(s.stage)) {
      bad("stage", "named twice; the first entry is used");
      continue;
    }
    out.stages.push_back(std::move(s));
  }
  std::sort(out.stages.begin(), out.stages.end(),
            [](const StageEntry& a, const StageEntry& b) { return a.stage < b.stage; });
  // Stages unlock one after the other: a gap would stop every player's progress there.
  std::sort(numbers.begin(), numbers.end());
  // unique only removes neighbours, so it needs the sort above; dropping repeats keeps 1, 2, 2, 3
  // from looking like a gap.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  // With 1, 2, 4 the mismatch comes at k = 2 and stage 3 is reported. The loop stops there, since
  // one gap shifts the later numbers as well.
  for (std::size_t k = 0; k < numbers.size(); ++k)
    if (numbers[k] != static_cast<int>(k) + 1) {
      Problem(errors, AssetProblem(source, "stage " + std::to_string(k + 1), "stage",
                                   "missing: stages must be numbered 1, 2, 3, ... without gaps"));
      break;
    }
  return out;
}

}  // namespace qv
