#include "platform/services/DeviceSettings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"

namespace qv {
namespace {
struct SettingsState {
  std::filesystem::path file;
  nlohmann::json values = nlohmann::json::object();
  bool loaded = false;
};
SettingsState& S() {
  static SettingsState s;
  return s;
}

// Settings are flat (key -> number or text); a file nested deeper than this is not ours. The limit is
// checked before parsing: a deeply nested value would parse, then overflow the stack when written back.
constexpr int kMaxSettingsDepth = 16;

// The deepest nesting of arrays and objects in `text`, brackets inside strings not counted; stops
// counting once past `limit`.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

void Load() {
  auto& s = S();
  if (s.loaded) return;
  s.loaded = true;
  if (s.file.empty()) s.file = DataFolder() / "settings.json";
  s.values = nlohmann::json::object();
  std::ifstream in(s.file, std::ios::binary);
  if (!in) return;
  std::stringstream buf;
  buf << in.rdbuf();
  const std::string text = buf.str();
  const bool tooDeep = NestingDepth(text, kMaxSettingsDepth) > kMaxSettingsDepth;
  auto parsed = tooDeep ? nlohmann::json(nlohmann::json::value_t::discarded)
                        : nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Error("device settings ", s.file.string(), " are unreadable",
               tooDeep ? " (nested deeper than " + std::to_string(kMaxSettingsDepth) + " levels)" : "",
               "; using defaults");
    std::error_code ec;
    std::filesystem::copy_file(s.file, s.file.string() + ".corrupt",
                               std::filesystem::copy_options::overwrite_existing, ec);
    return;
  }
  s.values = std::move(parsed);
}

const nlohmann::json* Lookup(const std::string& key) {
  Load();
  auto it = S().values.find(key);
  return it == S().values.end() ? nullptr : &*it;
}

void Put(const std::string& key, nlohmann::json v) {
  Load();
  S().values[key] = std::move(v);
  DeviceSettings::Save();
}
}  // namespace

int DeviceSettings::GetInt(const std::string& key, int def) {
  auto* v = Lookup(key);
  return v && v->is_number_integer() ? v->get<int>() : def;
}
float DeviceSettings::GetFloat(const std::string& key, float def) {
  auto* v = Lookup(key);
  return v && v->is_number() ? v->get<float>() : def;
}
std::string DeviceSettings::GetString(const std::string& key, const std::string& def) {
  auto* v = Lookup(key);
  return v && v->is_string() ? v->get<std::string>() : def;
}
void DeviceSettings::SetInt(const std::string& key, int v) { Put(key, v); }
void DeviceSettings::SetFloat(const std::string& key, float v) { Put(key, v); }
void DeviceSettings::SetString(const std::string& key, const std::string& v) { Put(key, v); }
bool DeviceSettings::HasKey(const std::string& key) { return Lookup(key) != nullptr; }
void DeviceSettings::DeleteKey(const std::string& key) {
  Load();
  if (S().values.erase(key)) Save();
}
void DeviceSettings::DeleteAll() {
  Load();
  S().values = nlohmann::json::object();
  Save();
}
void DeviceSettings::Save() {
  Load();
  // Text set through the setters is the game's own; a value that cannot be written as JSON (not UTF-8)
  // is replaced rather than ending the program.
  WriteFileAtomic(S().file, S().values.dump(1, ' ', false, nlohmann::json::error_handler_t::replace));
}
void DeviceSettings::UseFile(const std::filesystem::path& file) {
  S().file = file;
  S().loaded = false;
  Load();
}
std::filesystem::path DeviceSettings::File() {
  Load();
  return S().file;
}

}  // namespace qv
