#pragma once
// The device's key-value settings (volumes, language, vibration, timer start times).
//
//   DeviceSettings::SetInt("languageIdx", 3);  GetInt("languageIdx", 0);
//   Floats and strings likewise; HasKey, DeleteKey, DeleteAll.
//
// Values live in memory and are written to settings.json in the data folder on every change, by atomic
// replace. A missing file gives the defaults quietly; a corrupt one gives the defaults and one logged
// error, and the broken file is kept beside as settings.json.corrupt for inspection. Main thread only.
#include <filesystem>
#include <string>

namespace qv {

class DeviceSettings {
 public:
  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetInt(const std::string& key, int v);
  static void SetFloat(const std::string& key, float v);
  static void SetString(const std::string& key, const std::string& v);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();

  // Points the store at another file (tests, a second profile); reloads from it.
  static void UseFile(const std::filesystem::path& file);
  static std::filesystem::path File();
};

}  // namespace qv
