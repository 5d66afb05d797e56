// The thirteen locale files hold the same texts: the same tables and keys as English, the same rich-text
// tags and "(placeholder)" words in every text, and every key the code or the hero data asks for exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "heroes/HeroCatalogue.h"
#include "heroes/HeroTexts.h"
#include "platform/services/Localization.h"

namespace qv {
namespace {

using Tables = Localization::Tables;

// Loads each locale once per run. References into a std::map stay valid when other entries are
// added, so a test can hold the English tables while loading the rest. A failed load is reported
// on the first request, and whatever was read is cached.
const Tables& LocaleTables(const std::string& code) {
  static std::map<std::string, Tables> cache;
  auto it = cache.find(code);
  if (it == cache.end()) {
    Tables t;
    std::string error;
    EXPECT_TRUE(Localization::LoadTables(code, t, error)) << error;
    it = cache.emplace(code, std::move(t)).first;
  }
  return it->second;
}

// Rich-text tags and "(word)" placeholders of a text, sorted (a translation may reorder them).
std::vector<std::string> Markers(const std::string& text) {
  // A tag needs a non-space character right after '<', and a placeholder holds only letters and
  // underscores. It is static because building a regex is slow and this runs for every text.
  static const std::regex marker(R"(<[^<>\s][^<>]*>|\([A-Za-z_]+\))");
  std::vector<std::string> out;
  for (auto m = std::sregex_iterator(text.begin(), text.end(), marker); m != std::sregex_iterator(); ++m)
    out.push_back(m->str());
  std::sort(out.begin(), out.end());
  return out;
}

// One string per list lets two marker lists be compared directly and printed readably when they
// differ.
std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (auto& x : v) s += (s.empty() ? "" : " ") + x;
  return s;
}

TEST(LocaleTables, EveryLocaleHoldsExactlyTheEnglishKeys) {
  const Tables& en = LocaleTables("en");
  // With no English tables there would be nothing to look for, and the search for missing keys
  // would pass without checking anything.
  ASSERT_FALSE(en.empty());
  for (const auto& locale : Localization::Locales()) {
    if (locale.code == "en") continue;
    const Tables& tr = LocaleTables(locale.code);
    // Both directions are needed: the first loop finds English keys the locale lacks, the second
    // finds keys only the locale has. They are collected so that one failure lists them all.
    std::vector<std::string> missing, extra;
    for (const auto& [table, entries] : en)
      for (const auto& [key, text] : entries) {
        auto t = tr.find(table);
        if (t == tr.end() || !t->second.count(key)) missing.push_back(table + "/" + key);
      }
    for (const auto& [table, entries] : tr)
      for (const auto& [key, text] : entries) {
        auto t = en.find(table);
        if (t == en.end() || !t->second.count(key)) extra.push_back(table + "/" + key);
      }
    EXPECT_TRUE(missing.empty()) << locale.code << " lacks " << missing.size() << ": " << Join(missing);
    EXPECT_TRUE(extra.empty()) << locale.code << " holds keys English does not: " << Join(extra);
  }
}

TEST(LocaleTables, ALeagueHasOneNameInThePlayerPanelAndOnTheRankPage) {
  // The player panel writes "League", the rank page's slider "RANKED": a player reads them side by side.
  for (const LocaleInfo& l : Localization::Locales()) {
    const Tables& t = LocaleTables(l.code);
    const auto league = t.find("League");
    const auto ranked = t.find("RANKED");
    // A locale without one of the two tables has nothing to compare here. Likewise, only keys
    // present in both tables are checked below.
    if (league == t.end() || ranked == t.end()) continue;
    for (const auto& [key, name] : league->second) {
      const auto other = ranked->second.find(key);
      if (other != ranked->second.end()) EXPECT_EQ(other->second, name) << l.code << " " << key;
    }
  }
}

TEST(LocaleTables, TagsAndPlaceholdersSurviveTranslation) {
  const Tables& en = LocaleTables("en");
  for (const auto& locale : Localization::Locales()) {
    const Tables& tr = LocaleTables(locale.code);
    for (const auto& [table, entries] : en)
      for (const auto& [key, text] : entries) {
        auto t = tr.find(table);
        // Missing tables and keys are skipped here, as the key comparison test already reports
        // them.
        if (t == tr.end()) continue;
        auto e = t->second.find(key);
        if (e == t->second.end()) continue;
        // Sorted lists keep duplicates, so a placeholder used twice in English must appear twice
        // in the translation, in any order.
        EXPECT_EQ(Join(Markers(e->second)), Join(Markers(text)))
            << locale.code << " " << table << "/" << key << ": " << e->second;
        // English is not skipped in this loop, so its own texts must be non-empty as well.
        EXPECT_FALSE(e->second.empty()) << locale.code << " " << table << "/" << key;
      }
  }
}

TEST(LocaleTables, MarkersAreFoundWhereTheyStand) {
  // The result is in byte order: '(' sorts before '<', and '/' before letters, which puts the
  // closing tags ahead of the opening ones.
  EXPECT_EQ(Join(Markers("Deals (skillvalue)% <b>more</b> to <color=#ff0000>bosses</color>")),
            "(skillvalue) </b> </color> <b> <color=#ff0000>");
  EXPECT_EQ(Join(Markers("a < b and (2) (x y)")), "");  // a lone '<' and numbers are plain text
}

// Every literal Text("Table", "Key")-style lookup in the sources names an English entry.
TEST(LocaleTables, KeysNamedInTheCodeExist) {
  namespace fs = std::filesystem;
  // The source root is taken to be the directory that holds the asset directory.
  const fs::path root = fs::path(QUORVANE_ASSET_DIR).parent_path();
  const Tables& en = LocaleTables("en");
  // Matches only calls whose table and key are both string literals on one line; keys put together
  // at run time are not seen. The word boundary keeps out longer names that merely end in one of
  // these words, which is why LookupText is listed separately.
  static const std::regex call(
      R"re(\b(?:Text|Has|Lookup|LookupText|Localize|Localized)\s*\(\s*"([^"]+)"\s*,\s*"([^"]+)")re");
  int found = 0;
  std::vector<std::string> unknown;
  for (const char* dir : {"app", "battle", "data", "enemies", "heroes", "menus", "platform", "scenes",
                          "services", "shell", "tutorial"}) {
    // A directory that does not exist is skipped, because iterating over it would throw.
    if (!fs::exists(root / dir)) continue;
    for (const auto& f : fs::recursive_directory_iterator(root / dir)) {
      const auto ext = f.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(f.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        // Only lines that start with "//" after indentation are skipped; a lookup in a comment
        // behind code is still checked.
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 2, "//") == 0)
          continue;  // examples in comments
        for (auto m = std::sregex_iterator(line.begin(), line.end(), call); m != std::sregex_iterator();
             ++m) {
          ++found;
          const std::string table = (*m)[1], key = (*m)[2];
          auto t = en.find(table);
          if (t == en.end() || !t->second.count(key))
            unknown.push_back(fs::relative(f.path(), root).string() + ":" + std::to_string(n) + " " + table +
                              "/" + key);
        }
      }
    }
  }
  EXPECT_TRUE(unknown.empty()) << "keys no table has: " << Join(unknown);
  // The number of lookups goes into the test report for information; no check depends on it.
  RecordProperty("literal_lookups", found);
}

// The keys the hero texts are looked up by, for every hero of the catalogue and every named skill.
TEST(LocaleTables, KeysTheHeroDataAsksForExist) {
  const Tables& en = LocaleTables("en");
  auto has = [&](const TextKey& k) {
    auto t = en.find(k.table);
    return t != en.end() && t->second.count(k.key) > 0;
  };
  std::vector<std::string> errors;
  auto catalogue = HeroCatalogue::LoadDefault(&errors);
  // The catalogue is dereferenced below, so the test has to stop here if loading failed. An empty
  // catalogue also stops it, as the loop would then check nothing.
  ASSERT_TRUE(catalogue) << Join(errors);
  ASSERT_GT(catalogue->Count(), 0);
  std::vector<std::string> unknown;
  for (int i = 0; i < catalogue->Count(); ++i) {
    const HeroData* h = catalogue->Get(i);
    std::vector<TextKey> keys = {HeroNameKey(*h), HeroStoryKey(*h), HeroDialogKey(*h)};
    // Covers all four promotion tiers. Heroes with fewer than four descriptions produce the same
    // key for several tiers, so one missing entry can be listed more than once.
    for (int tier = 0; tier <= 3; ++tier) keys.push_back(SkillDescKey(h->heroName, h->skillDescs, tier));
    for (const auto& k : keys)
      if (!has(k)) unknown.push_back(k.table + "/" + k.key);
  }
  // Walks the enum by number from 0 up to duplicity. The values must be contiguous, and a skill
  // added after duplicity needs this bound moved to be checked.
  for (int s = 0; s <= static_cast<int>(NamedSkill::duplicity); ++s) {
    for (const auto& k :
         {NamedSkillNameKey(static_cast<NamedSkill>(s)), NamedSkillDescKey(static_cast<NamedSkill>(s))})
      if (!has(k)) unknown.push_back(k.table + "/" + k.key);
  }
  for (auto t : {SkillType::passive, SkillType::active})
    if (!has(SkillTypeKey(t))) unknown.push_back(SkillTypeKey(t).key);
  EXPECT_TRUE(unknown.empty()) << Join(unknown);
}

}  // namespace
}  // namespace qv
