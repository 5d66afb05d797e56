#pragma once
// A test's own data folder: the game's files and device settings go to `dir` instead of the player's.
#include <stdlib.h>

#include <filesystem>

#include "platform/services/DeviceSettings.h"

namespace qv::test {

// Empties `dir` and points the data folder and the device settings at it.
inline void UsePrivateDataFolder(const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ::setenv("QUORVANE_DATA_DIR", dir.c_str(), 1);
  DeviceSettings::UseFile(dir / "settings.json");
}

// Points the data folder back at the default and removes `dir`.
inline void LeavePrivateDataFolder(const std::filesystem::path& dir) {
  ::unsetenv("QUORVANE_DATA_DIR");
  std::filesystem::remove_all(dir);
}

}  // namespace qv::test
