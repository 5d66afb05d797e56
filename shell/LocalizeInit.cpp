/*
 * Picks the start-up language from the stored index or, for -1, from the system language, and
 * makes sure the localisation is loaded even when neither names a usable locale.
 */
#include "shell/LocalizeInit.h"

#include "platform/services/DeviceSettings.h"
#include "platform/services/Localization.h"
#include "platform/services/Log.h"

namespace qv {
namespace {
bool gDone = false;
}

void LocalizeInit::Run() {
  if (gDone) return;
  // Set before the work, so later calls return at once whatever the selection led to.
  gDone = true;
  LocaleSelected(DeviceSettings::GetInt("languageIdx", -1));
}

void LocalizeInit::ResetForTests() {
  gDone = false;
}

void LocalizeInit::LocaleSelected(int index) {
  LocaleSelected(index, Localization::SystemLanguage());
}

void LocalizeInit::LocaleSelected(int index, const std::string& systemLanguage) {
  auto& l10n = Localization::Instance();
  const int count = static_cast<int>(Localization::Locales().size());
  if (index == -1) {
    index = Localization::IndexForSystemLanguage(systemLanguage);
    if (index < 0) {
      // No locale for this system language: the localisation's own choice stays.
      if (!l10n.IsReady()) l10n.Select(l10n.SelectedIndex());
      return;
    }
  }
  if (index < 0 || index >= count) {
    // A bad index changes nothing, but selecting the current locale again gets the tables loaded
    // if they are not ready.
    Log::Error("language: stored index ", index, " names no language; the selection stays");
    if (!l10n.IsReady()) l10n.Select(l10n.SelectedIndex());
    return;
  }
  // Locale 0 is the last resort, used only when the selection fails and nothing is loaded yet.
  if (!l10n.Select(index) && !l10n.IsReady()) l10n.Select(0);
}

}  // namespace qv
