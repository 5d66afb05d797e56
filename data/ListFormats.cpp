/*
 * Converts between the stored text of player lists and typed records. Reading splits the text into
 * items, the items into fields and the fields into integers; ParseItems does this for the
 * bar-closed lists, while the two single-item forms call ReadFields directly. Both routes check
 * only the field count and that each field is an integer; CheckPlayableDeck alone adds range
 * checks. Splitting works on views into the caller's text, so that text must stay alive until the
 * pieces have been used.
 */
#include "data/ListFormats.h"

#include <charconv>

#include "heroes/HeroData.h"

namespace qv {

namespace {

// Strips spaces only; a tab or line break stays and makes the integer parse fail.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string Quote(std::string_view s) {
  constexpr size_t kShown = 40;  // a hostile record may hold a huge item; the log needs only a glimpse
  std::string out = "\"";
  out.append(s.substr(0, kShown));
  if (s.size() > kShown) out += "...";
  return out + "\"";
}

// Reads an item of exactly `n` integer fields.
bool ReadFields(std::string_view item, size_t n, std::int32_t* out, std::string& problem) {
  auto fields = SplitFields(item);
  if (fields.size() != n) {
    problem = "item " + Quote(item) + " has " + std::to_string(fields.size()) + " fields, expected " +
              std::to_string(n);
    return false;
  }
  // Fields before a bad one have already been written to out, so its contents count only when true
  // is returned.
  for (size_t i = 0; i < n; ++i)
    if (!ParseInt32(fields[i], out[i])) {
      problem = "item " + Quote(item) + ": field " + std::to_string(i) + " is not an integer";
      return false;
    }
  return true;
}

// Gives one entry per item, in order, with a bad item keeping its place as an empty value plus a
// problem. Positions therefore still match the text, which matters for lists whose items carry no
// index. N is both the field count and the size of the array passed to make.
template <class T, size_t N, class Make>
std::vector<ListItem<T>> ParseItems(std::string_view text, Make make) {
  std::vector<ListItem<T>> out;
  for (std::string_view piece : SplitListItems(text)) {
    ListItem<T> item;
    std::int32_t f[N];
    if (ReadFields(piece, N, f, item.problem)) item.value = make(f);
    out.push_back(std::move(item));
  }
  return out;
}

// Writes no spaces after the commas, so a value stored as "1, 50, 0" comes back as "1,50,0" once
// read and formatted. Compare such values parsed, not as text.
std::string JoinInts(std::initializer_list<std::int32_t> values) {
  std::string out;
  for (std::int32_t v : values) {
    if (!out.empty()) out += ',';
    out += std::to_string(v);
  }
  return out;
}

}  // namespace

bool ParseInt32(std::string_view field, std::int32_t& out) {
  field = Trim(field);
  if (field.empty()) return false;
  if (field.front() == '+') return false;
  std::int32_t v = 0;
  auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  // A number outside 32 bits sets ec, and leftover characters, as in "12a", leave ptr short of the
  // end. Both are refused, with out untouched.
  if (ec != std::errc() || ptr != field.data() + field.size()) return false;
  out = v;
  return true;
}

std::vector<std::string_view> SplitListItems(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t bar = text.find('|', start);
    // What follows the last bar is dropped: "0,1|1,1" gives just "0,1", and text without a bar
    // gives no items.
    if (bar == std::string_view::npos) break;
    out.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  return out;
}

std::vector<std::string_view> SplitFields(std::string_view item) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t comma = item.find(',', start);
    // An empty field is kept, so "1,,2" has three fields and an empty item has one. The gap is
    // then refused by ParseInt32 instead of shifting the later fields.
    out.push_back(
        item.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

std::vector<ListItem<DeckItem>> ParseDeck(std::string_view text) {
  return ParseItems<DeckItem, 2>(text, [](const std::int32_t* f) { return DeckItem{f[0], f[1]}; });
}

std::string FormatDeckItems(const std::vector<DeckItem>& items) {
  std::string out;
  for (const DeckItem& d : items) out += std::to_string(d.index) + "," + std::to_string(d.level) + "|";
  return out;
}

std::string FormatDeck(const HeroesListData& list) {
  std::string out;
  for (const HeroData* h : list)
    if (h) out += std::to_string(h->Index()) + "," + std::to_string(h->Level()) + "|";
  return out;
}

// Stops at the first problem, and items is written only if the whole deck passes, so a refused
// deck leaves the caller's vector as it was.
std::string CheckPlayableDeck(std::string_view text, int catalogueSize, std::vector<DeckItem>* items) {
  auto parsed = ParseDeck(text);
  // Because only closed items count, a deck whose sixth hero lacks its bar is refused here as
  // having five.
  if (parsed.size() != static_cast<size_t>(kDeckSize))
    return "deck " + Quote(text) + " has " + std::to_string(parsed.size()) + " heroes, expected " +
           std::to_string(kDeckSize);
  std::vector<DeckItem> ok;
  for (auto& item : parsed) {
    if (!item.value) return "deck " + item.problem;
    const DeckItem& d = *item.value;
    if (d.index < 0 || d.index >= catalogueSize)
      return "deck hero index " + std::to_string(d.index) + " is outside the catalogue (0.." +
             std::to_string(catalogueSize - 1) + ")";
    if (d.level < 1 || d.level > kMaxHeroLevel)
      return "deck hero " + std::to_string(d.index) + " has level " + std::to_string(d.level) +
             ", expected 1.." + std::to_string(kMaxHeroLevel);
    ok.push_back(d);
  }
  if (items) *items = std::move(ok);
  return {};
}

std::vector<ListItem<CollectionItem>> ParseCollections(std::string_view text) {
  return ParseItems<CollectionItem, 2>(text, [](const std::int32_t* f) {
    return CollectionItem{f[0], f[1]};
  });
}

std::string FormatCollections(const HeroesListData& catalogue) {
  std::string out;
  // An item names no hero, so its place in the string is the only link to one. A null entry is
  // skipped without a placeholder, and the items after it move up by one.
  for (const HeroData* h : catalogue)
    if (h) out += std::to_string(h->Level()) + "," + std::to_string(h->Quantity()) + "|";
  return out;
}

std::vector<ListItem<CoinItem>> ParseCoins(std::string_view text) {
  return ParseItems<CoinItem, 2>(text, [](const std::int32_t* f) { return CoinItem{f[0], f[1]}; });
}

std::string FormatCoins(const std::vector<CoinItem>& coins) {
  std::string out;
  for (const CoinItem& c : coins) out += std::to_string(c.coinIdx) + "," + std::to_string(c.coinGrade) + "|";
  return out;
}

// The reward type and hero index are not checked against any range; the caller must do that before
// using them. problem is written only on failure.
std::optional<LeagueRewardInfo> ParseLeagueReward(std::string_view text, std::string* problem) {
  std::int32_t f[3];
  std::string why;
  if (!ReadFields(text, 3, f, why)) {
    if (problem) *problem = "league reward " + why;
    return std::nullopt;
  }
  return LeagueRewardInfo{f[0], f[1], f[2]};
}

std::string FormatLeagueReward(std::int32_t rtype, std::int32_t rValue, std::int32_t hIndex) {
  return JoinInts({rtype, rValue, hIndex});
}

std::optional<SpecialPackageInfo> ParseSpecialPackage(std::string_view text, std::string* problem) {
  std::int32_t f[5];
  std::string why;
  if (!ReadFields(text, 5, f, why)) {
    if (problem) *problem = "special package " + why;
    return std::nullopt;
  }
  return SpecialPackageInfo{f[0], f[1], f[2], f[3], f[4]};
}

// The argument order is the storage order that ParseSpecialPackage reads back into the fields of
// SpecialPackageInfo, so the two must change together.
std::string FormatSpecialPackage(std::int32_t step_package, std::int32_t topItemIdx, std::int32_t btopItem,
                                 std::int32_t botItemIdx, std::int32_t bbotItem) {
  return JoinInts({step_package, topItemIdx, btopItem, botItemIdx, bbotItem});
}

}  // namespace qv
