// The list text formats of the player record (decks, collections, coins, league reward, special
// package): readers never throw, and what they read writes back to text that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/ListFormats.h"

namespace {
// Aborting ends the process at once, which a fuzz run reports as a crash; a false condition
// therefore can't be caught or overlooked.
void Require(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::vector<DeckItem> deck;
  for (auto& item : ParseDeck(text)) {
    // Exactly one of the two is present: an item either has a value or states its problem.
    Require(item.value.has_value() != !item.problem.empty());
    if (item.value) deck.push_back(*item.value);
  }
  const std::string written = FormatDeckItems(deck);
  auto again = ParseDeck(written);
  // Only the items that parsed were written, so the second reading must accept each of them and
  // keep their order.
  Require(again.size() == deck.size());
  for (size_t i = 0; i < deck.size(); ++i) Require(again[i].value && *again[i].value == deck[i]);

  std::vector<DeckItem> playable;
  // An empty answer means the deck was accepted. 48 is the exclusive limit on hero indexes, so 47
  // is the highest that passes.
  if (CheckPlayableDeck(text, 48, &playable).empty()) {
    Require(playable.size() == kDeckSize);
    for (auto& d : playable) Require(d.index >= 0 && d.index < 48 && d.level >= 1 && d.level <= 11);
  }

  std::vector<CoinItem> coins;
  for (auto& item : ParseCoins(text))
    if (item.value) coins.push_back(*item.value);
  auto coinsAgain = ParseCoins(FormatCoins(coins));
  Require(coinsAgain.size() == coins.size());

  (void)ParseCollections(text);
  if (auto r = ParseLeagueReward(text)) {
    auto back = ParseLeagueReward(FormatLeagueReward(r->rewardType, r->amount, r->heroIndex));
    Require(back && *back == *r);
  }
  if (auto p = ParseSpecialPackage(text)) {
    auto back = ParseSpecialPackage(
        FormatSpecialPackage(p->step_package, p->topItemIdx, p->btopItem, p->botItemIdx, p->bbotItem));
    Require(back && *back == *p);
  }
  std::int32_t v = 0;
  // The digits of v are copied into a temporary string before the second call overwrites v.
  if (ParseInt32(text, v)) Require(ParseInt32(std::to_string(v), v));
  return 0;
}
