#include "platform/ui/ScreenCapture.h"

namespace qv {
namespace {
std::vector<std::string>& Pending() {
  static std::vector<std::string> p;
  return p;
}
}  // namespace

void ScreenCapture::Request(const std::string& path) { Pending().push_back(path); }

std::vector<std::string> ScreenCapture::TakeRequests() {
  std::vector<std::string> out;
  out.swap(Pending());
  return out;
}

}  // namespace qv
