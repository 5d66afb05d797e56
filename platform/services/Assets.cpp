/*
 * Turns asset names into paths and JSON text into documents, handing failures back as text rather
 * than as exceptions. LoadJsonFile opens and reads, then passes the text to ParseJsonText;
 * whichever of the two fails logs the reason, copies it to `why` and returns nullopt. The other
 * helpers keep no state and serve loaders that check keys and word their messages.
 */
#include "platform/services/Assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/services/Log.h"

#ifndef QUORVANE_ASSET_DIR
#define QUORVANE_ASSET_DIR "assets"
#endif

namespace qv {

std::string AssetPath(std::string_view name) {
  const char* env = std::getenv("QUORVANE_ASSETS");
  // An empty variable counts as unset; otherwise names would resolve against the current
  // directory.
  std::string dir = (env != nullptr && *env != '\0') ? std::string(env) : std::string(QUORVANE_ASSET_DIR);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + std::string(name);
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view source, std::string* why) {
  std::string problem;
  try {
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true,
                                 /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    problem = std::string(source) + ": not valid JSON: " + e.what();
  } catch (const nlohmann::json::exception& e) {
    // A number too large for any type (1e999) is reported as out of range, not as a syntax error.
    problem = std::string(source) + ": not usable JSON: " + e.what();
  }
  Log::Error(problem);
  if (why) *why = problem;
  return std::nullopt;
}

std::optional<nlohmann::json> LoadJsonFile(const std::string& path, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  std::string problem;
  if (!in) {
    problem = path + ": cannot open the file";
  } else {
    std::ostringstream text;
    text << in.rdbuf();
    // ParseJsonText logs and fills `why` itself, so returning its result directly keeps one
    // failure from being logged twice.
    if (!in.bad()) return ParseJsonText(text.str(), path, why);
    problem = path + ": read failed";
  }
  Log::Error(problem);
  if (why) *why = problem;
  return std::nullopt;
}

bool IsNoteKey(std::string_view key) {
  return (!key.empty() && key[0] == '_') || key.substr(0, 2) == "//";
}

std::vector<std::string> UnknownKeys(const nlohmann::json& obj, std::initializer_list<std::string_view> known) {
  std::vector<std::string> out;
  // A value that is not an object yields an empty list, so callers must check the type themselves.
  if (!obj.is_object()) return out;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (IsNoteKey(it.key())) continue;
    bool ok = false;
    for (std::string_view k : known) ok = ok || k == it.key();
    if (!ok) out.push_back(it.key());
  }
  return out;
}

std::string AssetProblem(std::string_view file, std::string_view entry, std::string_view field,
                         std::string_view problem) {
  std::string out(file);
  // Empty parts vanish with their separators: with no entry and no field the result is just
  // "heroes.json: expected ...".
  if (!entry.empty()) out.append(": ").append(entry);
  if (!field.empty()) out.append(": field ").append(field);
  out.append(": ").append(problem);
  return out;
}

}  // namespace qv
