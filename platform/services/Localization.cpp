/*
 * Loads locale files into in-memory tables and answers text lookups from them. The constructor
 * loads English as the permanent fallback and copies it into the selected tables, so lookups work
 * before the first Select. Select replaces the selected tables and then raises OnLocaleChanged;
 * Text searches the selected tables, then English, then returns the key. The usual start is
 * SystemLanguage, IndexForSystemLanguage, then Select, with the caller handling -1.
 */
#include "platform/services/Localization.h"

#include <cctype>
#include <cstdlib>

#include "platform/services/Assets.h"
#include "platform/services/Log.h"

namespace qv {

// Positions in this list are the indexes that Select takes and IndexForSystemLanguage returns, so
// reordering changes the meaning of any index a caller has kept.
const std::vector<LocaleInfo>& Localization::Locales() {
  static const std::vector<LocaleInfo> list = {
      {"en", "English (en)", "English (US)", "en"},
      {"en-GB", "English (United Kingdom) (en-GB)", "English (UK)", ""},
      {"fr-FR", "French (France) (fr-FR)", "Français", "fr"},
      {"de", "German (de)", "Deutsch", "de"},
      {"ko", "Korean (ko)", "한국어", "ko"},
      {"es-ES", "Spanish (Spain) (es-ES)", "Español", "es"},
      {"ru", "Russian (ru)", "Pусский", "ru"},
      {"zh", "Chinese (Simplified) (zh)", "中文", "zh"},
      {"it", "Italian (it)", "Italiano", "it"},
      {"pt", "Portuguese (pt)", "Português", "pt"},
      {"pl", "Polish (pl)", "Polski", "pl"},
      {"ja", "Japanese (ja)", "日本語", "ja"},
      {"th", "Thai (th)", "ภาษาไทย", "th"},
  };
  return list;
}

int Localization::IndexForSystemLanguage(std::string_view value) {
  // "de_DE.UTF-8" -> "de"; "zh_CN" / "zh-Hans" / "zh_TW" name a Chinese variant, not generic Chinese.
  std::string lang;
  size_t i = 0;
  while (i < value.size() && std::isalpha(static_cast<unsigned char>(value[i])))
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(value[i++])));
  // Only the leading letters count, so "C" (one letter) and "POSIX" (five) are rejected here,
  // while "pt-BR" becomes "pt" and yields index 9.
  if (lang.size() < 2 || lang.size() > 3) return -1;
  if (lang == "zh") {
    // `i` stands just past the letters: "zh_CN" stops at '_' and gives -1, while plain "zh" or
    // "zh.UTF-8" goes on to index 7.
    const bool variant = i < value.size() && (value[i] == '_' || value[i] == '-');
    if (variant) return -1;
  }
  const auto& list = Locales();
  // An entry with an empty systemLanguage is never picked here, so "en_GB" selects "en" at index
  // 0.
  for (size_t k = 0; k < list.size(); ++k)
    if (!list[k].systemLanguage.empty() && list[k].systemLanguage == lang) return static_cast<int>(k);
  return -1;
}

std::string Localization::SystemLanguage() {
  // The first variable that is not empty wins, even if its value, such as "C", matches no locale.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return {};
}

Localization& Localization::Instance() {
  static Localization instance;
  return instance;
}

Localization::Localization() {
  std::string error;
  if (!LoadTables("en", english_, error)) Log::Error("[Localization] ", error);
  // ready_ stays false here; only a successful Select sets it. If English failed to load, both
  // table sets are empty and Text returns keys.
  selectedTables_ = english_;
}

bool Localization::LoadTables(const std::string& code, Tables& out, std::string& error) {
  const std::string file = "locales/" + code + ".json";
  auto doc = LoadJsonFile(AssetPath(file));
  if (!doc) {
    error = file + ": cannot be read";
    return false;
  }
  if (!doc->is_object()) {
    error = file + ": expected an object of tables";
    return false;
  }
  // Tables are built in a local and moved to `out` only at the end, so one bad entry refuses the
  // whole file and leaves `out` unchanged.
  Tables tables;
  for (auto& [tableName, table] : doc->items()) {
    if (!table.is_object()) {
      error = AssetProblem(file, tableName, "", "expected an object of key -> text");
      return false;
    }
    auto& dst = tables[tableName];
    for (auto& [key, text] : table.items()) {
      if (!text.is_string()) {
        error = AssetProblem(file, tableName, key, "expected a text");
        return false;
      }
      dst.emplace(key, text.get<std::string>());
    }
  }
  out = std::move(tables);
  return true;
}

bool Localization::Select(int index) {
  const auto& list = Locales();
  if (index < 0 || index >= static_cast<int>(list.size())) {
    Log::Error("[Localization] no locale at index ", index);
    return false;
  }
  Tables tables;
  std::string error;
  if (!LoadTables(list[index].code, tables, error)) {
    Log::Error("[Localization] ", error, "; keeping ", Selected().name);
    return false;
  }
  // Nothing is changed until the load has succeeded. The event comes last, so handlers already see
  // the new tables and index; selecting the current index again reloads the file and raises it
  // too.
  selectedTables_ = std::move(tables);
  selected_ = index;
  ready_ = true;
  // Cleared so that keys missing in the new locale are reported even if the previous one lacked
  // them too.
  reportedMissing_.clear();
  Log::Step("[Localization] selected ", list[index].name);
  OnLocaleChanged.Invoke();
  return true;
}

const LocaleInfo& Localization::Selected() const { return Locales()[selected_]; }

// The result points into the table's map and is invalid once that table set is replaced, which is
// why Text returns a copy.
const std::string* Localization::Find(const Tables& tables, std::string_view table,
                                      std::string_view key) const {
  auto t = tables.find(table);
  if (t == tables.end()) return nullptr;
  auto e = t->second.find(key);
  return e == t->second.end() ? nullptr : &e->second;
}

bool Localization::Has(std::string_view table, std::string_view key) const {
  return Find(selectedTables_, table, key) != nullptr;
}

std::string Localization::Text(std::string_view table, std::string_view key) const {
  if (const auto* s = Find(selectedTables_, table, key)) return *s;
  std::string id = std::string(table) + "/" + std::string(key);
  // Reported even when English has the text, so gaps in a translation show up in the log.
  if (!reportedMissing_.count(id)) {
    reportedMissing_[id] = true;
    Log::Error("[Localization] missing text ", id, " in ", Selected().code);
  }
  if (const auto* s = Find(english_, table, key)) return *s;
  return std::string(key);
}

void Localization::Lookup(std::string_view table, std::string_view key,
                          const std::function<void(const std::string&)>& done) const {
  // `done` runs before Lookup returns; an empty function is skipped.
  if (done) done(Text(table, key));
}

}  // namespace qv
