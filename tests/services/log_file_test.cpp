// The console shows errors and main steps; the log file in the data folder gets every line, rotated.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/services/Log.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed search
// in the caller.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each case an empty folder, with the process id in its name so that test programs running
// side by side do not share one.
class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quorvane-log-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // The log is global and outlives the case, so its file is closed before the folder under it is
  // removed.
  void TearDown() override {
    Log::CloseFile();
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(LogFile, DetailGoesToTheFileOnlyStepsAndErrorsToBoth) {
  const fs::path file = dir_ / "quorvane.log";
  ASSERT_TRUE(Log::OpenFile(file.string()));
  EXPECT_EQ(Log::FilePath(), file.string());
  testing::internal::CaptureStderr();
  Log::Info("[Database] GetValue users/u1 IsCompleted");
  Log::Step("scene 'Menu' loaded");
  Log::Error("[Database] SetValue users/u1 IsFaulted: disk full");
  const std::string console = testing::internal::GetCapturedStderr();
  // The info line must be missing here and present in the file below; the step and the error must
  // appear in both.
  EXPECT_EQ(console.find("GetValue"), std::string::npos) << console;
  EXPECT_NE(console.find("[step]  scene 'Menu' loaded"), std::string::npos) << console;
  EXPECT_NE(console.find("[error] [Database] SetValue"), std::string::npos) << console;
  const std::string logged = Slurp(file);
  for (const char* part :
       {"[info]  [Database] GetValue users/u1", "[step]  scene 'Menu'", "[error] [Database] SetValue"})
    EXPECT_NE(logged.find(part), std::string::npos) << part << "\n" << logged;
  // Without a file, details reach the console again (tools and tests read them there).
  Log::CloseFile();
  testing::internal::CaptureStderr();
  Log::Info("detail without a file");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("detail without a file"), std::string::npos);
}

TEST_F(LogFile, RotatesAtTheLimitAndKeepsThreeOldFiles) {
  const fs::path file = dir_ / "quorvane.log";
  ASSERT_TRUE(Log::OpenFile(file.string(), 1000, 3));
  const std::string filler(80, 'x');
  for (int i = 0; i < 100; ++i) Log::Info("line ", i, " ", filler);
  Log::CloseFile();
  for (const char* name : {"quorvane.log", "quorvane.log.1", "quorvane.log.2", "quorvane.log.3"}) {
    ASSERT_TRUE(fs::exists(dir_ / name)) << name;
    EXPECT_LE(fs::file_size(dir_ / name), 1000u) << name;
  }
  EXPECT_FALSE(fs::exists(dir_ / "quorvane.log.4"));
  // The newest lines are in the current file, the ones before them in .1; nothing is lost in between.
  EXPECT_NE(Slurp(file).find("line 99 "), std::string::npos);
  const std::string current = Slurp(file), previous = Slurp(dir_ / "quorvane.log.1");
  const auto firstCurrent = current.find("line ");
  ASSERT_NE(firstCurrent, std::string::npos);
  const int n = std::stoi(current.substr(firstCurrent + 5));
  EXPECT_NE(previous.find("line " + std::to_string(n - 1) + " "), std::string::npos);
  // A reopened file continues where it was, and its size counts toward the next rotation.
  ASSERT_TRUE(Log::OpenFile(file.string(), 1000, 3));
  Log::Info("after reopening");
  Log::CloseFile();
  // Holds whether the new line still fitted or started a fresh file.
  EXPECT_LE(fs::file_size(file), 1000u);
}

TEST_F(LogFile, AFileThatCannotBeOpenedLeavesTheConsole) {
  // Capturing starts before OpenFile because the failure itself is reported on the console.
  testing::internal::CaptureStderr();
  // The parent folders were never created, so opening fails whatever rights the test runs with.
  EXPECT_FALSE(Log::OpenFile((dir_ / "missing" / "folder" / "q.log").string()));
  Log::Info("still logged");
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("cannot be opened"), std::string::npos) << console;
  EXPECT_NE(console.find("still logged"), std::string::npos) << console;
  EXPECT_EQ(Log::FilePath(), "");
}

TEST_F(LogFile, ASinkStillReceivesEveryLevel) {
  ASSERT_TRUE(Log::OpenFile((dir_ / "q.log").string()));
  std::vector<std::pair<LogLevel, std::string>> lines;
  Log::SetSink([&](LogLevel l, const std::string& s) { lines.emplace_back(l, s); });
  Log::Info("a");
  Log::Step("b");
  Log::Error("c");
  // The sink writes to a local vector by reference, so it must go before the vector does. It is
  // removed ahead of the checks because a failed ASSERT returns at once and would leave it
  // installed.
  Log::SetSink(nullptr);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].first, LogLevel::Info);
  EXPECT_EQ(lines[1].first, LogLevel::Step);
  EXPECT_EQ(lines[2].first, LogLevel::Error);
}

}  // namespace
}  // namespace qv
