#pragma once
// Saving what the screen shows to a PNG file. Game code asks; the front end writes the file after it
// has drawn the frame (without a front end, requests stay queued and nothing is written).
//
//   ScreenCapture::Request("Screenshots/Menu42.png");
// The folder is created when missing. Paths come from code (scene names, frame numbers), not players.
#include <ctime>
#include <string>
#include <vector>

namespace qv {

class ScreenCapture {
 public:
  static void Request(const std::string& path);
  // Front end: the requests made since the last call.
  static std::vector<std::string> TakeRequests();
};

// Where the screenshot key saves: <dataFolder>/screenshots/quorvane-YYYY-MM-DD_HH-MM-SS.png in local
// time, with "-2", "-3", ... before ".png" when that file exists already or is asked for and not yet
// written, so a screenshot never replaces another.
std::string ScreenshotFileName(const std::string& dataFolder, std::time_t now = std::time(nullptr));

}  // namespace qv
