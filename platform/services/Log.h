#pragma once
// One logger for the whole program, three kinds of line.
//
//   Log::Error(...)   something failed: console and log file
//   Log::Step(...)    a main step a player starting the game from a terminal wants to see (the data
//                     folder, a scene shown, the language chosen): console and log file
//   Log::Info(...)    detail (every database operation, ads, timers): the log file only while one is
//                     open; without one (tools, tests) it goes to the console as before
//   Log::OpenFile(path)                a rotated log file (below); CloseFile() ends it
//   Log::SetSink(fn)                   routes every line elsewhere instead (tests capture them); nullptr
//                                      restores the console and file
//   Log::ErrorCount()                  errors logged since start or the last ResetCounts(); tests read it
//
// The log file: lines carry a local date and time; when a line would take the file past `maxBytes` it
// becomes <path>.1 (the older ones move to .2 ... .keep, the oldest is dropped) and a new file starts.
// A file that cannot be opened or rotated costs one console error; logging goes on on the console.
// All calls are safe from any thread. Never pass identity tokens or secrets to the logger.
#include <atomic>
#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace qv {

enum class LogLevel { Info, Error, Step };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  template <class... A>
  static void Info(A&&... parts) {
    Write(LogLevel::Info, Join(std::forward<A>(parts)...));
  }
  template <class... A>
  static void Step(A&&... parts) {
    Write(LogLevel::Step, Join(std::forward<A>(parts)...));
  }
  template <class... A>
  static void Error(A&&... parts) {
    Write(LogLevel::Error, Join(std::forward<A>(parts)...));
  }

  static void Write(LogLevel level, const std::string& line);
  static void SetSink(Sink sink);
  // Quiet mode drops information lines (the simulator uses it); steps and errors always pass.
  static void SetQuiet(bool quiet);
  static int ErrorCount();
  static void ResetCounts();

  static constexpr std::size_t kDefaultMaxBytes = 1 << 20;
  static constexpr int kDefaultKeep = 3;
  static bool OpenFile(const std::string& path, std::size_t maxBytes = kDefaultMaxBytes,
                       int keep = kDefaultKeep);
  static void CloseFile();
  // The open log file's path ("" when none).
  static std::string FilePath();

 private:
  template <class... A>
  static std::string Join(A&&... parts) {
    std::ostringstream os;
    (os << ... << parts);
    return os.str();
  }
};

}  // namespace qv
