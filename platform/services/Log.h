#pragma once
// One logger for the whole program, two levels.
//
//   Log::Info(...)  / Log::Error(...)  write one line each; safe from any thread.
//   Log::SetSink(fn)                   routes lines elsewhere (tests capture them); nullptr restores stderr.
//   Log::ErrorCount()                  errors logged since start or the last ResetCounts(); tests read it.
//
// Never pass identity tokens or secrets to the logger.
#include <atomic>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace qv {

enum class LogLevel { Info, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  template <class... A>
  static void Info(A&&... parts) { Write(LogLevel::Info, Join(std::forward<A>(parts)...)); }
  template <class... A>
  static void Error(A&&... parts) { Write(LogLevel::Error, Join(std::forward<A>(parts)...)); }

  static void Write(LogLevel level, const std::string& line);
  static void SetSink(Sink sink);
  // Quiet mode drops information lines (the simulator uses it); errors always pass.
  static void SetQuiet(bool quiet);
  static int ErrorCount();
  static void ResetCounts();

 private:
  template <class... A>
  static std::string Join(A&&... parts) {
    std::ostringstream os;
    (os << ... << parts);
    return os.str();
  }
};

}  // namespace qv
