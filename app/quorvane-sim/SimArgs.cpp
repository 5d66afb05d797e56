/*
 * Turns an option's text into a checked number, or into a sentence saying why it was refused.
 * ReadWhole goes through ReadNumber, so both share the same parsing, range test and wording. The
 * caller's output is written only on success.
 */
#include "SimArgs.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/services/Log.h"

namespace qv::sim {
namespace {

std::string Range(double min, double max, bool minExclusive) {
  auto num = [](double v) {
    std::string s = std::to_string(v);
    // std::to_string gives six decimals: 0.500000 becomes 0.5, and 100000.000000 becomes 100000.
    // with its own zeros shielded by the point, which is then dropped.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  return minExclusive ? "above " + num(min) + " and at most " + num(max)
                      : "from " + num(min) + " to " + num(max);
}

}  // namespace

bool ReadNumber(std::string_view option, const char* text, double min, double max, double& out,
                std::string& why, bool minExclusive) {
  const std::string name(option);
  char* end = nullptr;
  errno = 0;
  const double v = text ? std::strtod(text, &end) : 0;
  // Refuses null, empty text and trailing characters: "12x" stops at the x, not at the terminator.
  if (!text || end == text || *end != '\0') {
    why = name + " needs a number, not '" + (text ? text : "") + "'";
    return false;
  }
  // ERANGE also catches a nonzero value too small for a double, such as 1e-400.
  if (!std::isfinite(v) || errno == ERANGE) {
    why = name + " needs a finite number, not '" + text + "'";
    return false;
  }
  if (v < min || (minExclusive && v == min) || v > max) {
    why = name + " must be " + Range(min, max, minExclusive) + ", not " + text;
    return false;
  }
  out = v;
  return true;
}

bool ReadWhole(std::string_view option, const char* text, long long min, long long max, long long& out,
               std::string& why) {
  double v = 0;
  if (!ReadNumber(option, text, static_cast<double>(min), static_cast<double>(max), v, why)) return false;
  // 3.0 and 1e3 pass as whole numbers; 2.5 does not.
  if (v != std::floor(v)) {
    why = std::string(option) + " needs a whole number, not " + text;
    return false;
  }
  out = static_cast<long long>(v);
  return true;
}

bool IsHelp(std::string_view arg) {
  return arg == "--help" || arg == "-h";
}

void QuietLog() {
  Log::SetQuiet(true);
  Log::SetSink([](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) std::fprintf(stderr, "[error] %s\n", line.c_str());
  });
}

}  // namespace qv::sim
