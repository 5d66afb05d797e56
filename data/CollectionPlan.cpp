/*
 * Works on plain values only: wallet, hero holdings and coins are changed in place, and a flag is
 * raised for each part touched so that the commit knows what to write. Draw and RollDice both add
 * heroes through AddCopy, so AddCopies alone decides what a new or an owned hero gains, and
 * Upgrade takes its gold through Pay. Each operation tests before it stores, so a refusal leaves
 * values and flags as they were.
 */
#include "data/CollectionPlan.h"

#include <limits>

#include "data/EconomyRules.h"
#include "heroes/HeroCatalogue.h"
#include "heroes/HeroData.h"
#include "platform/engine/Random.h"
#include "platform/services/Log.h"

namespace qv {

namespace {
// The sum is formed in 64 bits, so it cannot wrap before the range test: 2147483647 + 1 gives
// 2147483648 and is refused. On false, value is untouched.
bool AddWithin(std::int32_t& value, std::int64_t delta) {
  const std::int64_t next = static_cast<std::int64_t>(value) + delta;
  if (next < 0 || next > std::numeric_limits<std::int32_t>::max()) return false;
  value = static_cast<std::int32_t>(next);
  return true;
}
}  // namespace

CollectionPlan::CollectionPlan(std::int32_t gold, std::int32_t moonstone, std::vector<HeroHolding> heroes,
                               std::vector<EnchantCoin> coins, int nGroup)
    : gold(gold), moonstone(moonstone), heroes(std::move(heroes)), coins(std::move(coins)), nGroup(nGroup) {}

bool CollectionPlan::Pay(std::int32_t price, CurrencyType currency) {
  // Subtracting a negative price would raise the balance, so it is refused before the currency is
  // looked at.
  if (price < 0) {
    Log::Error("purchase: negative price ", price, " refused");
    return false;
  }
  switch (currency) {
    case CurrencyType::gold:
      if (gold < price) return false;
      gold -= price;
      goldChanged = true;
      return true;
    case CurrencyType::moonstone:
      if (moonstone < price) return false;
      moonstone -= price;
      moonstoneChanged = true;
      return true;
    default:
      return true;
  }
}

bool CollectionPlan::Receive(std::int32_t amount, CurrencyType currency) {
  std::int32_t& balance = currency == CurrencyType::gold ? gold : moonstone;
  if (!AddWithin(balance, amount)) {
    Log::Error("purchase: receiving ", amount, " would leave the balance's range; refused");
    return false;
  }
  (currency == CurrencyType::gold ? goldChanged : moonstoneChanged) = true;
  return true;
}

bool CollectionPlan::AddCopy(int idx) {
  return AddCopies(idx, 1);
}

bool CollectionPlan::AddCopies(int idx, std::int32_t n) {
  if (!ValidHero(idx) || n < 1) {
    Log::Error("collection: ", n, " copies of hero ", idx, " refused");
    return false;
  }
  // A local copy is changed and stored back only at the end, so a sum refused halfway cannot leave
  // a hero at level 1 without its cards.
  HeroHolding h = heroes[static_cast<size_t>(idx)];
  if (h.level == 0 && h.quantity == 0) {
    h.level = 1;
    // The first copy is spent on owning the hero: 3 copies of an unowned hero give level 1 and 2
    // spare cards.
    if (!AddWithin(h.quantity, static_cast<std::int64_t>(n) - 1)) return false;
    levelsChanged = true;
  } else if (!AddWithin(h.quantity, n)) {
    Log::Error("collection: hero ", idx, " cannot hold ", n, " more cards");
    return false;
  }
  heroes[static_cast<size_t>(idx)] = h;
  heroesChanged = true;
  // Counts successful calls, not cards: adding 5 copies at once raises it by 1.
  ++heroesGained;
  return true;
}

std::deque<int> CollectionPlan::Draw(int n, bool bNobleHeroes) {
  std::deque<int> drawn;
  if (nGroup < 1) {
    Log::Error("draw: the catalogue holds no hero group");
    return drawn;
  }
  for (int i = 0; i < n; ++i) {
    int idx = 0;
    // The rarity is rolled first, then a hero within it. A group has one legendary, two special
    // and three common places, so with 4 groups the second roll picks among 4, 8 or 12 heroes.
    switch (RarityForRoll(Random::Range(0, 100), bNobleHeroes)) {
      case HeroRarity::legendary:
        idx = LegendIndex(Random::Range(0, nGroup));
        break;
      case HeroRarity::special:
        idx = SpecialIndex(Random::Range(0, 2 * nGroup));
        break;
      default:
        idx = CommonIndex(Random::Range(0, 3 * nGroup));
        break;
    }
    // A refused copy is left out, so the result can be shorter than n.
    if (AddCopy(idx)) drawn.push_back(idx);
  }
  return drawn;
}

int CollectionPlan::RollDice() {
  if (nGroup < 1) {
    Log::Error("dice: the catalogue holds no hero group");
    return -1;
  }
  const DiceWeights w = ComputeDiceWeights(coins, nGroup);
  const HeroRarity rarity = DiceRarity(w, Random::Range(0, 100));
  const int g = DiceGroup(w, Random::Value());
  int slot = 0;
  if (rarity == HeroRarity::legendary)
    slot = 5;
  else if (rarity == HeroRarity::special)
    slot = 3 + Random::Range(0, 2);
  else
    slot = Random::Range(0, 3);
  const int idx = CataloguePosition(g, slot);
  // The coins are cleared only after the hero was added; a refused copy returns with them still in
  // hand.
  if (!AddCopy(idx)) return -1;
  coins.clear();
  coinsChanged = true;
  return idx;
}

bool CollectionPlan::Upgrade(int idx) {
  if (!ValidHero(idx)) return false;
  HeroHolding& h = heroes[static_cast<size_t>(idx)];
  if (h.level < 1 || h.level >= kMaxHeroLevel) return false;
  const std::int32_t copies = GetRequiredCollections(h.level);
  // Cards are tested before Pay because Pay deducts at once; the other order could take the gold
  // and then refuse the upgrade.
  if (h.quantity < copies) return false;
  if (!Pay(GetRequiredGolds(h.level), CurrencyType::gold)) return false;
  h.quantity -= copies;
  h.level += 1;
  heroesChanged = levelsChanged = true;
  return true;
}

bool CollectionPlan::Compose(int idx) {
  if (!ValidHero(idx)) return false;
  HeroHolding& h = heroes[static_cast<size_t>(idx)];
  if (h.level < 1 || h.level >= kMaxHeroLevel) return false;
  h.quantity = GetRequiredCollections(h.level);
  heroesChanged = true;
  return true;
}

bool CollectionPlan::Decompose(int idx) {
  if (!ValidHero(idx)) return false;
  heroes[static_cast<size_t>(idx)].quantity = 0;
  heroesChanged = true;
  return true;
}

}  // namespace qv
