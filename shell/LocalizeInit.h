#pragma once
// The language at start-up: the one the player chose in the settings ("languageIdx"), or, while none
// was chosen (-1), the one the desktop's system language names (LANG / LC_ALL; Localization.h).
//
//   LocalizeInit::Run()              once per run, when the first game scene is built
//   LocalizeInit::LocaleSelected(i)  -1: the system language's locale (none matching: the localisation's
//                                    own choice, English, stays); 0..12: that locale; anything else
//                                    leaves the selection as it is. Never writes "languageIdx".
#include <string>

namespace qv {

class LocalizeInit {
 public:
  static void Run();
  static void LocaleSelected(int index);
  // The same with an explicit system language (tests).
  static void LocaleSelected(int index, const std::string& systemLanguage);
  static void ResetForTests();
};

}  // namespace qv
