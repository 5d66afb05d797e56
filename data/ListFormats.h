#pragma once
// The text forms in which the player record stores its lists, and their readers.
//
// Index
//   ParseInt32 / SplitListItems / SplitFields    the shared grammar
//   Deck strings         "index,level|" per hero        ParseDeck, FormatDeck, CheckPlayableDeck
//   Collections strings  "level,quantity|" per hero     ParseCollections, FormatCollections
//   Coins strings        "coinIdx,coinGrade|" per coin  ParseCoins, FormatCoins
//   League reward        "type, amount, heroIndex"      ParseLeagueReward, FormatLeagueReward
//   Special package      five integers, comma-joined    ParseSpecialPackage, FormatSpecialPackage
//
// Grammar: every list is a run of items, each closed by '|'; fields inside an item are separated by ','.
// A list of n items splits into n+1 pieces and readers take all but the last, so text after the last bar
// is ignored. Fields are 32-bit decimal integers; spaces around a field are accepted, nothing else is.
//
// These functions are pure: they never touch the database or the catalogue, never throw, and report a
// bad item by position instead of guessing a value for it. Callers decide whether a bad item is skipped
// (the player's own record: keep everything readable) or refuses the whole text (another player's deck).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "heroes/HeroesListData.h"

namespace qv {

// Strict: optional spaces, an optional '-', digits, optional spaces; within int32.
bool ParseInt32(std::string_view field, std::int32_t& out);
// Every piece of `text` split on '|' but the last; empty for empty text.
std::vector<std::string_view> SplitListItems(std::string_view text);
std::vector<std::string_view> SplitFields(std::string_view item);

// One item of a list, or why it could not be read.
template <class T>
struct ListItem {
  std::optional<T> value;
  std::string problem;  // set when value is empty
};

// ---- decks ----
struct DeckItem {
  std::int32_t index = 0;
  std::int32_t level = 0;
  bool operator==(const DeckItem&) const = default;
};
std::vector<ListItem<DeckItem>> ParseDeck(std::string_view text);
// "index,level|" for each record, in list order; "" for an empty list.
std::string FormatDeck(const HeroesListData& list);
std::string FormatDeckItems(const std::vector<DeckItem>& items);

inline constexpr int kDeckSize = 6;
// Checks a deck that another player (or a generated opponent) brings to a battle: exactly six items,
// each two integers, an index inside the catalogue and a level 1..11. Empty result means playable;
// otherwise the first problem found. `items` receives the parsed deck when given.
std::string CheckPlayableDeck(std::string_view text, int catalogueSize,
                              std::vector<DeckItem>* items = nullptr);

// ---- collections ----
struct CollectionItem {
  std::int32_t level = 0;
  std::int32_t quantity = 0;
  bool operator==(const CollectionItem&) const = default;
};
std::vector<ListItem<CollectionItem>> ParseCollections(std::string_view text);
// "level,quantity|" for every record in list order.
std::string FormatCollections(const HeroesListData& catalogue);

// ---- coins ----
struct CoinItem {
  std::int32_t coinIdx = 0;
  std::int32_t coinGrade = 0;
  bool operator==(const CoinItem&) const = default;
};
std::vector<ListItem<CoinItem>> ParseCoins(std::string_view text);
std::string FormatCoins(const std::vector<CoinItem>& coins);

// ---- single-item strings (no closing bar) ----
struct LeagueRewardInfo {
  std::int32_t rewardType = 0;  // RewardType value
  std::int32_t amount = 0;
  std::int32_t heroIndex = -1;
  bool operator==(const LeagueRewardInfo&) const = default;
};
// nullopt (with `problem` set) unless the text is exactly three integers.
std::optional<LeagueRewardInfo> ParseLeagueReward(std::string_view text, std::string* problem = nullptr);
std::string FormatLeagueReward(std::int32_t rtype, std::int32_t rValue, std::int32_t hIndex);

struct SpecialPackageInfo {
  std::int32_t step_package = 0;  // hero group of the packages
  std::int32_t topItemIdx = 0;
  std::int32_t btopItem = 0;
  std::int32_t botItemIdx = 1;
  std::int32_t bbotItem = 0;
  bool operator==(const SpecialPackageInfo&) const = default;
};
std::optional<SpecialPackageInfo> ParseSpecialPackage(std::string_view text, std::string* problem = nullptr);
std::string FormatSpecialPackage(std::int32_t step_package, std::int32_t topItemIdx, std::int32_t btopItem,
                                 std::int32_t botItemIdx, std::int32_t bbotItem);

// The values a new player record starts with; the spaced forms are stored exactly so.
inline constexpr std::string_view kStartingLeagueReward = "1, 50, 0";
inline constexpr std::string_view kStartingSpecialPackage = "0, 0, 0, 1, 0";
inline constexpr std::string_view kStartingCoins = "1,0|2,1|-1,2|-1,3|";
inline constexpr std::string_view kStartingDeck = "0,1|1,1|2,1|3,1|4,1|5,1|";

}  // namespace qv
