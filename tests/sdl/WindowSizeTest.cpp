// The window's size is remembered between starts in the device settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/sdl/WindowSize.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/Log.h"

namespace qv::test {
namespace {

TEST(WindowSize, RememberedAcrossStartsAndBadValuesIgnored) {
  const auto dir = std::filesystem::temp_directory_path() / ("qv-window-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "settings.json";
  DeviceSettings::UseFile(file);
  DeviceSettings::DeleteAll();
  Log::SetQuiet(true);

  WindowSize s = RememberedWindowSize(540, 960);
  EXPECT_EQ(s.width, 540);
  EXPECT_EQ(s.height, 960) << "first start: the default";

  RememberWindowSize(600, 1100);
  DeviceSettings::UseFile(file);  // the next start reads the file anew
  s = RememberedWindowSize(540, 960);
  EXPECT_EQ(s.width, 600);
  EXPECT_EQ(s.height, 1100);

  RememberWindowSize(10, 10);  // a window squeezed to nothing is not remembered
  s = RememberedWindowSize(540, 960);
  EXPECT_EQ(s.width, 600);

  struct Case {
    int w, h;
  } broken[] = {{100, 900}, {700, 90000}, {-5, 800}};
  for (const Case& c : broken) {
    DeviceSettings::SetInt("windowWidth", c.w);
    DeviceSettings::SetInt("windowHeight", c.h);
    s = RememberedWindowSize(540, 960);
    EXPECT_EQ(s.width, 540) << c.w << "x" << c.h;
    EXPECT_EQ(s.height, 960) << c.w << "x" << c.h;
  }
  Log::SetQuiet(false);
  DeviceSettings::DeleteAll();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv::test
