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
  std::string dir = (env != nullptr && *env != '\0') ? std::string(env) : std::string(QUORVANE_ASSET_DIR);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + std::string(name);
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view source) {
  try {
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true,
                                 /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {
    // Not only syntax: a number too large for a double ("6e2525") is an out_of_range error.
    Log::Error(source, ": not valid JSON: ", e.what());
  }
  return std::nullopt;
}

std::optional<nlohmann::json> LoadJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error(path, ": cannot open the file");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    Log::Error(path, ": read failed");
    return std::nullopt;
  }
  return ParseJsonText(text.str(), path);
}

std::string AssetProblem(std::string_view file, std::string_view entry, std::string_view field,
                         std::string_view problem) {
  std::string out(file);
  if (!entry.empty()) out.append(": ").append(entry);
  if (!field.empty()) out.append(": field ").append(field);
  out.append(": ").append(problem);
  return out;
}

}  // namespace qv
