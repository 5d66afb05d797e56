/*
 * Builds a fixed local time and asks for its file name three times, making the previous name taken
 * before each repeat, so the suffix must go from none to -2 to -3.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/ScreenCapture.h"

namespace qv {
namespace {

TEST(ScreenshotName, DateAndTimeAndNeverAnExistingFile) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run side by side out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("quorvane-shots-" + std::to_string(::getpid()));
  fs::create_directories(dir / "screenshots");
  std::tm tm{};
  // tm_year counts from 1900 and tm_mon from 0, so 11 is December.
  tm.tm_year = 2026 - 1900, tm.tm_mon = 11, tm.tm_mday = 25, tm.tm_hour = 9, tm.tm_min = 5, tm.tm_sec = 7;
  // A negative value lets mktime work out daylight saving for that date.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  const std::string first = ScreenshotFileName(dir.string(), t);
  EXPECT_EQ(first, (dir / "screenshots" / "quorvane-2026-12-25_09-05-07.png").string());
  std::ofstream(first) << "png";
  const std::string second = ScreenshotFileName(dir.string(), t);
  EXPECT_EQ(second, (dir / "screenshots" / "quorvane-2026-12-25_09-05-07-2.png").string());
  // Asked for and not yet written counts as taken too.
  ScreenCapture::Request(second);
  EXPECT_EQ(ScreenshotFileName(dir.string(), t),
            (dir / "screenshots" / "quorvane-2026-12-25_09-05-07-3.png").string());
  // Request is static, so the pending name would otherwise outlast this test.
  ScreenCapture::TakeRequests();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qv
