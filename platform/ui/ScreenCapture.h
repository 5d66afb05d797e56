#pragma once
// Saving what the screen shows to a PNG file. Game code asks; the front end writes the file after it
// has drawn the frame (without a front end, requests stay queued and nothing is written).
//
//   ScreenCapture::Request("Screenshots/Menu42.png");
// The folder is created when missing. Paths come from code (scene names, frame numbers), not players.
#include <string>
#include <vector>

namespace qv {

class ScreenCapture {
 public:
  static void Request(const std::string& path);
  // Front end: the requests made since the last call.
  static std::vector<std::string> TakeRequests();
};

}  // namespace qv
