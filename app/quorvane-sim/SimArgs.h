#pragma once
// Reading the values of quorvane-sim's options: numbers must be finite and inside the option's range, so
// "nan", "inf" or "-5" get a clear refusal instead of slipping past a comparison.
//
//   std::string why;
//   long long n;
//   if (!ReadWhole("--count", text, 1, 100000, n, why)) return Usage(why.c_str());
#include <string>
#include <string_view>

namespace qv::sim {

// A finite number in [min, max] (minExclusive: above min). False with `why` naming the option otherwise.
bool ReadNumber(std::string_view option, const char* text, double min, double max, double& out,
                std::string& why, bool minExclusive = false);
// A whole number in [min, max].
bool ReadWhole(std::string_view option, const char* text, long long min, long long max, long long& out,
               std::string& why);
// "--help" or "-h".
bool IsHelp(std::string_view arg);

// The simulator's log: errors on standard error, nothing else (a scene is loaded for every battle).
void QuietLog();

}  // namespace qv::sim
