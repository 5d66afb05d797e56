/*
 * Keeps one queue of screenshot paths for the whole process and builds file names that clash with
 * neither the disk nor that queue.
 */
#include "platform/ui/ScreenCapture.h"

#include <algorithm>
#include <filesystem>

namespace qv {
namespace {
std::vector<std::string>& Pending() {
  static std::vector<std::string> p;
  return p;
}
}  // namespace

void ScreenCapture::Request(const std::string& path) {
  Pending().push_back(path);
}

std::vector<std::string> ScreenCapture::TakeRequests() {
  std::vector<std::string> out;
  // The swap empties the queue, so each request is handed out once.
  out.swap(Pending());
  return out;
}

std::string ScreenshotFileName(const std::string& dataFolder, std::time_t now) {
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "quorvane-%Y-%m-%d_%H-%M-%S", &tm);
  const std::filesystem::path dir = std::filesystem::path(dataFolder) / "screenshots";
  const auto& pending = Pending();
  for (int n = 1;; ++n) {
    std::string name = std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".png";
    std::string path = (dir / name).string();
    std::error_code ec;
    // A queued path may not be on disk yet, so both places are checked. If exists fails it returns
    // false, which counts as free.
    if (!std::filesystem::exists(path, ec) &&
        std::find(pending.begin(), pending.end(), path) == pending.end())
      return path;
  }
}

}  // namespace qv
