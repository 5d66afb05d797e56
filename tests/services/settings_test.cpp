#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/services/DeviceSettings.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

struct SettingsFile : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("qv-settings-" + std::to_string(::getpid()));
  fs::path file = dir / "settings.json";
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SettingsFile, ValuesPersistAcrossReloads) {
  DeviceSettings::UseFile(file);
  EXPECT_EQ(DeviceSettings::GetInt("languageIdx", 4), 4) << "missing file gives defaults";
  DeviceSettings::SetInt("languageIdx", 7);
  DeviceSettings::SetFloat("bgmVolume", -12.5f);
  DeviceSettings::SetString("timer0", "638000000000000000");
  DeviceSettings::UseFile(file);  // reload from disk
  EXPECT_EQ(DeviceSettings::GetInt("languageIdx"), 7);
  EXPECT_FLOAT_EQ(DeviceSettings::GetFloat("bgmVolume"), -12.5f);
  EXPECT_EQ(DeviceSettings::GetString("timer0"), "638000000000000000");
  EXPECT_EQ(DeviceSettings::GetInt("timer0", -1), -1) << "a string is not read as an int";
  for (auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "no temporary file left behind";
  DeviceSettings::DeleteKey("languageIdx");
  EXPECT_FALSE(DeviceSettings::HasKey("languageIdx"));
  DeviceSettings::DeleteAll();
  DeviceSettings::UseFile(file);
  EXPECT_FALSE(DeviceSettings::HasKey("bgmVolume"));
}

TEST_F(SettingsFile, CorruptFileGivesDefaultsAndOneError) {
  std::ofstream(file) << "{\"languageIdx\": 3,";  // torn write
  Log::ResetCounts();
  DeviceSettings::UseFile(file);
  EXPECT_EQ(Log::ErrorCount(), 1);
  EXPECT_EQ(DeviceSettings::GetInt("languageIdx", 0), 0);
  EXPECT_TRUE(fs::exists(file.string() + ".corrupt")) << "the broken file is kept for inspection";
  DeviceSettings::SetInt("languageIdx", 2);
  DeviceSettings::UseFile(file);
  EXPECT_EQ(DeviceSettings::GetInt("languageIdx"), 2);
  EXPECT_EQ(Log::ErrorCount(), 1);
}

}  // namespace
}  // namespace qv
