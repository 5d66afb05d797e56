#pragma once
// The localisation tables: thirteen locales in a fixed order, one selected for the whole run.
//
//   auto& l10n = Localization::Instance();
//   l10n.Select(4);                           // Korean; loads assets/locales/ko.json
//   l10n.Text("MenuButtons", "HEROES");       // the entry in the selected locale
//   l10n.Lookup("HERO", "Archer", done);      // the same, handed to `done` (now: tables load at Select)
//   l10n.OnLocaleChanged.Add(this, [this] { Relabel(); });
//
// Contracts:
// - Main thread only. Tables are read whole when a locale is selected; lookups never touch the disk.
// - A key missing in the selected locale falls back to English, then to the key itself; each missing key
//   is logged once. `Has` tells whether the selected locale (not the fallback) holds the entry.
// - Select refuses an index outside the list or a locale file that cannot be read; the selection then
//   stays as it was (English before any selection) and an error names the file.
// - IsReady() is true once a locale has been selected; the start-up selects one before any screen shows.
// - Locale files: assets/locales/<code>.json, an object of tables, each an object of key -> text.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"

namespace qv {

struct LocaleInfo {
  std::string code;            // file name without ".json": "en", "en-GB", "fr-FR", ...
  std::string name;            // the locale's name: "English (en)", "Korean (ko)", ...
  std::string menuText;        // what the language menu shows: "English (US)", "한국어", ...
  std::string systemLanguage;  // ISO 639-1 code of the system language that picks it, "" for none
};

class Localization {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;
  using Tables = std::map<std::string, Table, std::less<>>;

  static Localization& Instance();

  // The thirteen locales, in the fixed list order.
  static const std::vector<LocaleInfo>& Locales();
  // Index of the locale chosen by a system language ("de", "de_DE.UTF-8", "pt-BR", "C"), or -1.
  static int IndexForSystemLanguage(std::string_view systemLanguage);
  // The desktop's system language: LC_ALL, then LC_MESSAGES, then LANG ("" when none is set).
  static std::string SystemLanguage();

  bool Select(int index);
  int SelectedIndex() const { return selected_; }
  const LocaleInfo& Selected() const;
  bool IsReady() const { return ready_; }

  std::string Text(std::string_view table, std::string_view key) const;
  bool Has(std::string_view table, std::string_view key) const;
  void Lookup(std::string_view table, std::string_view key,
              const std::function<void(const std::string&)>& done) const;

  // Reads one locale's tables (tests and checks); false with `error` set when the file is unusable.
  static bool LoadTables(const std::string& code, Tables& out, std::string& error);

  // Raised after every successful Select.
  Event<> OnLocaleChanged;

 private:
  Localization();
  const std::string* Find(const Tables& tables, std::string_view table, std::string_view key) const;

  Tables english_;
  Tables selectedTables_;
  int selected_ = 0;
  bool ready_ = false;
  mutable std::map<std::string, bool, std::less<>> reportedMissing_;
};

}  // namespace qv
