#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/services/DataFolder.h"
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

// A settings file nested 200,000 deep parsed fine and then crashed the next save; it is now refused as
// unreadable before parsing, like any corrupt file.
TEST_F(SettingsFile, AFileNestedTooDeepIsRefusedAndTheNextSaveWorks) {
  {
    std::ofstream out(file);
    out << "{\"languageIdx\": 3, \"x\": " << std::string(200000, '[') << std::string(200000, ']') << "}";
  }
  Log::ResetCounts();
  DeviceSettings::UseFile(file);
  EXPECT_EQ(Log::ErrorCount(), 1);
  EXPECT_EQ(DeviceSettings::GetInt("languageIdx", 0), 0);
  DeviceSettings::SetInt("languageIdx", 5);  // a save, as every later mine result makes one
  DeviceSettings::UseFile(file);
  EXPECT_EQ(DeviceSettings::GetInt("languageIdx"), 5);
  // Brackets inside text do not count as nesting.
  std::ofstream(file) << "{\"name\": \"" << std::string(100, '[') << "\"}";
  DeviceSettings::UseFile(file);
  EXPECT_EQ(DeviceSettings::GetString("name"), std::string(100, '['));
}

// Under a file-size limit the write fails (and says so) instead of SIGXFSZ ending the program; the old
// file stays whole.
TEST_F(SettingsFile, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
  DeviceSettings::UseFile(file);
  DeviceSettings::SetString("small", "kept");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct rlimit lim {1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    Log::SetQuiet(true);
    const bool ok = WriteFileAtomic(file, std::string(4096, 'x'));
    ::_exit(ok ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported failure";
  DeviceSettings::UseFile(file);
  EXPECT_EQ(DeviceSettings::GetString("small"), "kept");
}

}  // namespace
}  // namespace qv
