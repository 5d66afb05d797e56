/*
 * Sends each log line either to an installed sink or to the log file and console, and rotates the
 * file by size. Log::Write counts errors and drops quiet information lines before taking gMutex,
 * which guards the sink and gFile; the counter and quiet flag are atomic and need no lock. ToFile,
 * Rotate and OpenCurrent rely on their caller holding that lock.
 */
#include "platform/services/Log.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace qv {
namespace {
std::mutex gMutex;
Log::Sink gSink;
std::atomic<int> gErrors{0};
std::atomic<bool> gQuiet{false};

struct LogFile {
  std::string path;
  std::FILE* f = nullptr;
  std::size_t size = 0, maxBytes = Log::kDefaultMaxBytes;
  int keep = Log::kDefaultKeep;
} gFile;

// Tags are all seven characters wide, which aligns the lines and is part of the fixed 10 in
// ToFile's byte count.
const char* Tag(LogLevel level) {
  switch (level) {
    case LogLevel::Error:
      return "[error]";
    case LogLevel::Step:
      return "[step] ";
    default:
      return "[info] ";
  }
}

bool OpenCurrent() {
  gFile.f = std::fopen(gFile.path.c_str(), "a");
  if (!gFile.f) return false;
  std::error_code ec;
  // The file is opened for appending, so bytes from earlier runs count towards the limit.
  auto sz = std::filesystem::file_size(gFile.path, ec);
  gFile.size = ec ? 0 : static_cast<std::size_t>(sz);
  return true;
}

// Called with the lock held. Moves path -> path.1 -> ... -> path.keep and starts a new file.
void Rotate() {
  std::fclose(gFile.f);
  gFile.f = nullptr;
  std::error_code ec;
  auto numbered = [](int i) { return gFile.path + "." + std::to_string(i); };
  std::filesystem::remove(numbered(gFile.keep), ec);
  // Goes from the oldest down so that no file is overwritten: with keep 3, .3 is removed, .2
  // becomes .3, .1 becomes .2, and the current file becomes .1.
  for (int i = gFile.keep - 1; i >= 1; --i)
    if (std::filesystem::exists(numbered(i), ec)) std::filesystem::rename(numbered(i), numbered(i + 1), ec);
  if (gFile.keep > 0)
    std::filesystem::rename(gFile.path, numbered(1), ec);
  else
    std::filesystem::remove(gFile.path, ec);
  // Printed directly, because Log::Error would try to lock gMutex again.
  if (!OpenCurrent()) std::fprintf(stderr, "[error] log file %s cannot be reopened\n", gFile.path.c_str());
}

void ToFile(LogLevel level, const std::string& line) {
  if (!gFile.f) return;
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
  // The 10 covers the tag (7), two spaces and the newline: a 19-character stamp and a 50-character
  // line make 79 bytes.
  const std::size_t bytes = std::strlen(stamp) + 10 + line.size();
  // An empty file is never rotated, so a line longer than maxBytes is still written whole.
  if (gFile.size > 0 && gFile.size + bytes > gFile.maxBytes) {
    Rotate();
    if (!gFile.f) return;
  }
  std::fprintf(gFile.f, "%s %s %s\n", stamp, Tag(level), line.c_str());
  std::fflush(gFile.f);
  gFile.size += bytes;
}
}  // namespace

void Log::Write(LogLevel level, const std::string& line) {
  if (level == LogLevel::Error)
    gErrors.fetch_add(1);
  else if (level == LogLevel::Info && gQuiet.load())
    return;
  std::lock_guard lock(gMutex);
  if (gSink) {
    // The sink runs with gMutex held, so it must not write log lines itself: the mutex is not
    // recursive.
    gSink(level, line);
    return;
  }
  ToFile(level, line);
  // Tested after ToFile, since a failed rotation clears gFile.f and the line must then reach the
  // console.
  if (level != LogLevel::Info || !gFile.f) std::fprintf(stderr, "%s %s\n", Tag(level), line.c_str());
}

bool Log::OpenFile(const std::string& path, std::size_t maxBytes, int keep) {
  std::lock_guard lock(gMutex);
  if (gFile.f) std::fclose(gFile.f);
  gFile = LogFile{};
  gFile.path = path;
  gFile.maxBytes = maxBytes > 0 ? maxBytes : kDefaultMaxBytes;
  gFile.keep = keep < 0 ? 0 : keep;
  if (OpenCurrent()) return true;
  std::fprintf(stderr, "[error] log file %s cannot be opened; logging to the console only\n", path.c_str());
  gErrors.fetch_add(1);
  // Resetting also clears the path, leaving the same state as CloseFile.
  gFile = LogFile{};
  return false;
}

void Log::CloseFile() {
  std::lock_guard lock(gMutex);
  if (gFile.f) std::fclose(gFile.f);
  gFile = LogFile{};
}

std::string Log::FilePath() {
  std::lock_guard lock(gMutex);
  return gFile.f ? gFile.path : std::string();
}

void Log::SetSink(Sink sink) {
  std::lock_guard lock(gMutex);
  gSink = std::move(sink);
}
void Log::SetQuiet(bool quiet) {
  gQuiet = quiet;
}
int Log::ErrorCount() {
  return gErrors.load();
}
void Log::ResetCounts() {
  gErrors = 0;
}

}  // namespace qv
