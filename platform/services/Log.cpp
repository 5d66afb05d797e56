#include "platform/services/Log.h"

#include <cstdio>
#include <mutex>

namespace qv {
namespace {
std::mutex gMutex;
Log::Sink gSink;
std::atomic<int> gErrors{0};
std::atomic<bool> gQuiet{false};
}  // namespace

void Log::Write(LogLevel level, const std::string& line) {
  if (level == LogLevel::Error) gErrors.fetch_add(1);
  else if (gQuiet.load()) return;
  std::lock_guard lock(gMutex);
  if (gSink) {
    gSink(level, line);
    return;
  }
  std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info] ", line.c_str());
}

void Log::SetSink(Sink sink) {
  std::lock_guard lock(gMutex);
  gSink = std::move(sink);
}
void Log::SetQuiet(bool quiet) { gQuiet = quiet; }
int Log::ErrorCount() { return gErrors.load(); }
void Log::ResetCounts() { gErrors = 0; }

}  // namespace qv
