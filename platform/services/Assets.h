#pragma once
// Where designer data lives, and reading it.
//
//   AssetPath("heroes.json")   $QUORVANE_ASSETS/heroes.json when that variable is set and not empty,
//                              else the source tree's assets folder fixed at build time.
//   LoadJsonFile(path)         the parsed file, or nullopt after one logged error naming the file and the
//                              reason (missing, unreadable, bad JSON with line and column). Comments are
//                              allowed in asset files so designers can annotate them.
//   AssetProblem(...)          the one format every asset loader uses for a bad entry:
//                              "heroes.json: record 12 (Archer): field skillValues: expected ...".
//   UnknownKeys(obj, known)    the keys of an object that no loader reads (a misspelt field would
//                              otherwise be lost without a word); notes ("_about", "//") are allowed.
//
// Asset names come from code, never from players, so no path checks are made here.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qv {

std::string AssetPath(std::string_view name);

// `why`, when given, receives the logged reason (file named) on failure.
std::optional<nlohmann::json> LoadJsonFile(const std::string& path, std::string* why = nullptr);

// Parses text as an asset file would be parsed; `source` names it in the error.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view source,
                                            std::string* why = nullptr);

// A designer's note rather than data: a key starting with "_" or "//".
bool IsNoteKey(std::string_view key);
std::vector<std::string> UnknownKeys(const nlohmann::json& obj, std::initializer_list<std::string_view> known);

std::string AssetProblem(std::string_view file, std::string_view entry, std::string_view field,
                         std::string_view problem);

}  // namespace qv
