#pragma once
// The check of every designer file the game reads, made once at start: heroes.json, balance.json,
// stages.json, timers.json, goods.json and the locale files assets/locales/<code>.json.
//
//   std::vector<std::string> problems = CheckDesignerData();
//   if (!problems.empty()) ...   // the first screen says the game cannot start, and why
//
// One line per problem, naming file, entry and field ("stages.json: stage 3: field picture: ..."), in
// the order of the list above. Each file is read by its own loader, so the check and the game see the
// same rules: ranges, finite numbers, unknown (misspelt) fields. Locale files other than en.json may be
// missing (English is then shown); those present must be an object of tables of key -> text, with
// tables and keys that en.json has. Every problem is logged as well. Main thread; reads the disk.
#include <string>
#include <vector>

namespace qv {

std::vector<std::string> CheckDesignerData();

// The locale part on its own (appends to `problems`).
void CheckLocaleFiles(std::vector<std::string>& problems);

}  // namespace qv
