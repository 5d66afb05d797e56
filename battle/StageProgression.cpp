/*
 * Simulates one player working through the stages: each battle is built from the current deck, and
 * a win is credited to the wallet and spent on upgrades before the next battle starts. The wallet
 * holds the balances and hero levels, so the deck keeps only catalogue indices and its levels are
 * looked up whenever a battle or a record needs them. UpgradePrice quotes a purchase first and
 * BuyUpgrade carries it out, with the ledger kept beside the wallet's calls.
 */
#include "battle/StageProgression.h"

#include <algorithm>
#include <limits>

#include "battle/GameManager.h"
#include "data/EconomyRules.h"
#include "data/ListFormats.h"
#include "data/Mail.h"
#include "heroes/HeroData.h"
#include "menus/HeroPanel.h"
#include "platform/engine/Random.h"

namespace qv {

SimOptions StageBattleOptions(const StageEntry& entry, const std::string& playerDeck, std::uint64_t seed) {
  SimOptions o;
  o.playerDeck = playerDeck;
  o.opDeck = entry.opTeam;
  o.difficulty = entry.stageDifficulty;
  o.progress = entry.stage;
  o.mode = GameMode::Standard;
  o.seed = seed;
  return o;
}

ProgressionPrices ProgressionPrices::FromGame(const GoodsListData& goods) {
  ProgressionPrices p;
  for (const GoodsData& g : goods.Exchanges) {
    if (g.goodsType != GoodsType::exchange || g.payType != CurrencyType::moonstone) continue;
    if (g.exchanged.empty() || g.exchangedType.empty() || g.exchangedType[0] != CurrencyType::gold) continue;
    if (g.ChargedPrice() <= 0 || g.exchanged[0] <= 0) continue;
    // Picks the lowest price, not the best gold per moonstone; on equal prices the earlier article
    // stays. An exchangeMoonstones of 0 means none has been found yet.
    if (p.exchangeMoonstones == 0 || g.ChargedPrice() < p.exchangeMoonstones) {
      p.exchangeMoonstones = g.ChargedPrice();
      p.exchangeGold = g.exchanged[0];
    }
  }
  const ComposePanel compose;
  for (HeroRarity r : {HeroRarity::legendary, HeroRarity::special, HeroRarity::common})
    p.composePerCard[static_cast<int>(r)] = ComposePricePerCard(compose, r);
  return p;
}

StageProgressionPlayer::StageProgressionPlayer(const HeroesListData& catalogue, ProgressionPrices prices,
                                               std::uint64_t seed, bool watchesAds)
    : prices_(prices), seed_(seed), watchesAds_(watchesAds) {
  std::vector<HeroHolding> heroes(static_cast<std::size_t>(catalogue.Count()));
  for (int i = 0; i < catalogue.Count(); ++i) {
    const HeroData* h = catalogue.At(i);
    rarity_.push_back(h ? h->Rarity() : HeroRarity::common);
  }
  // A new record: the starting deck at level 1 and two spare Civilian cards.
  for (const auto& item : ParseDeck(kStartingDeck)) {
    // An entry that does not parse or lies beyond the catalogue is dropped, so every index in the
    // deck is a valid position in the wallet's heroes.
    if (!item.value || item.value->index >= catalogue.Count()) continue;
    heroes[static_cast<std::size_t>(item.value->index)].level = item.value->level;
    deck.push_back(item.value->index);
  }
  if (!heroes.empty()) heroes[0].quantity = 2;
  std::vector<EnchantCoin> coins;
  for (const auto& c : ParseCoins(kStartingCoins))
    if (c.value) coins.emplace_back(c.value->coinIdx, c.value->coinGrade);
  wallet = CollectionPlan(0, 0, std::move(heroes), std::move(coins), catalogue.Count() / 6);
  // The welcome mail is opened at once.
  wallet.Receive(kWelcomeMailMoonstones, CurrencyType::moonstone);
  ledger.moonstonesEarned += kWelcomeMailMoonstones;
}

std::string StageProgressionPlayer::DeckText() const {
  std::vector<DeckItem> items;
  for (int idx : deck) items.push_back({idx, wallet.heroes[static_cast<std::size_t>(idx)].level});
  return FormatDeckItems(items);
}

std::vector<int> StageProgressionPlayer::DeckLevels() const {
  std::vector<int> levels;
  for (int idx : deck) levels.push_back(wallet.heroes[static_cast<std::size_t>(idx)].level);
  return levels;
}

void StageProgressionPlayer::CheckBalance() {
  if (wallet.gold < 0 || wallet.moonstone < 0) ledger.balanceWentNegative = true;
}

void StageProgressionPlayer::CreditWin(const StageEntry& stage, bool firstClear) {
  // Exploration pays no gold; a first clear pays moonstones, every win a coin of the stage's group.
  if (firstClear) {
    const std::int32_t ms = kFirstClearMoonstones + (watchesAds_ ? kFirstClearAdsMoonstones : 0);
    if (wallet.Receive(ms, CurrencyType::moonstone)) ledger.moonstonesEarned += ms;
  }
  // Tested before adding, so the list can grow to four coins, the count at which SpendSensibly
  // rolls the dice.
  if (static_cast<int>(wallet.coins.size()) <= kMaxBattleCoins) {
    const int group = stage.stageGroup == ExploreGroup::None ? Random::Range(0, std::max(wallet.nGroup, 1))
                                                             : static_cast<int>(stage.stageGroup);
    wallet.coins.emplace_back(group, GameManager::GetExpCoinGrade(stage.stage, false));
    ++ledger.coinsWon;
    if (watchesAds_) {
      wallet.coins.back().coinGrade += 1;
      ++ledger.coinsUpgraded;
    }
  }
  CheckBalance();
}

// Quotes without buying anything. With an exchange of 1000 gold for 10 moonstones, 2500 missing
// gold rounds up to 3 exchanges, so 30 moonstones are added to the price of the missing cards.
std::int64_t StageProgressionPlayer::UpgradePrice(int idx) const {
  const HeroHolding& h = wallet.heroes[static_cast<std::size_t>(idx)];
  if (h.level < 1 || h.level >= kMaxHeroLevel) return -1;
  // Clamped at zero so that spare cards do not make the upgrade cheaper than free.
  const std::int64_t missingCards = std::max<std::int64_t>(0, GetRequiredCollections(h.level) - h.quantity);
  std::int64_t price = missingCards * prices_.composePerCard[static_cast<int>(rarity_[idx])];
  const std::int64_t missingGold = std::max<std::int64_t>(0, GetRequiredGolds(h.level) - wallet.gold);
  if (missingGold > 0) {
    if (prices_.exchangeGold <= 0) return -1;
    const std::int64_t exchanges = (missingGold + prices_.exchangeGold - 1) / prices_.exchangeGold;
    price += exchanges * prices_.exchangeMoonstones;
  }
  return price;
}

// Expects an idx that UpgradePrice has just accepted at a price the wallet covers. The steps are
// paid one by one and nothing is refunded, so a false return can leave exchanges or cards already
// bought.
bool StageProgressionPlayer::BuyUpgrade(int idx) {
  const HeroHolding& h = wallet.heroes[static_cast<std::size_t>(idx)];
  const int lv = h.level;
  const std::int32_t gold = GetRequiredGolds(lv);
  while (wallet.gold < gold) {
    if (!wallet.Pay(prices_.exchangeMoonstones, CurrencyType::moonstone)) return false;
    ledger.moonstonesSpent += prices_.exchangeMoonstones;
    wallet.Receive(prices_.exchangeGold, CurrencyType::gold);
    ledger.goldEarned += prices_.exchangeGold;
    ++ledger.exchanges;
  }
  const std::int32_t missing = std::max(0, GetRequiredCollections(lv) - h.quantity);
  if (missing > 0) {
    const std::int32_t price = missing * prices_.composePerCard[static_cast<int>(rarity_[idx])];
    if (!wallet.Pay(price, CurrencyType::moonstone)) return false;
    ledger.moonstonesSpent += price;
    wallet.Compose(idx);
    ++ledger.composes;
  }
  if (!wallet.Upgrade(idx)) return false;
  ledger.goldSpent += gold;
  ++ledger.upgrades;
  return true;
}

void StageProgressionPlayer::SpendSensibly() {
  if (!spends) return;
  if (wallet.coins.size() == 4) {
    if (wallet.RollDice() >= 0) ++ledger.diceRolls;
  }
  // Prices are worked out again after each purchase, because it changes the hero's level, the gold
  // left and the moonstones left.
  for (;;) {
    int best = -1;
    std::int64_t bestPrice = std::numeric_limits<std::int64_t>::max();
    for (int idx : deck) {
      const std::int64_t price = UpgradePrice(idx);
      if (price < 0 || price > wallet.moonstone) continue;
      const int lv = wallet.heroes[static_cast<std::size_t>(idx)].level;
      // The first affordable hero is below the starting maximum, so best is a real index by the
      // time a tie is tested. Of two heroes at 40 moonstones with levels 3 and 2, the level 2 one
      // is taken.
      if (price < bestPrice ||
          (price == bestPrice && lv < wallet.heroes[static_cast<std::size_t>(best)].level)) {
        best = idx;
        bestPrice = price;
      }
    }
    // A failed purchase has to end the loop, or the same hero could be chosen again without end.
    if (best < 0 || !BuyUpgrade(best)) break;
    CheckBalance();
  }
  CheckBalance();
}

int StageProgressionPlayer::PlayStages(const StageCatalogue& stages, int maxStage, int maxAttempts,
                                       const BattleRunner& battle) {
  int cleared = 0;
  // The first battle comes straight after the board tutorial, with the starting deck at level 1; the
  // welcome mail is opened back in the menu.
  for (const StageEntry& entry : stages.stages) {
    // Relies on the entries being in ascending stage order: the first one above maxStage ends the
    // run.
    if (entry.stage > maxStage) break;
    bool won = false;
    for (int attempt = 1; attempt <= maxAttempts && !won; ++attempt) {
      // Gives each stage and attempt its own repeatable seed: seed_ 2, stage 3, attempt 1 yields
      // 2000006 + 3000 + 1 = 2003007. Attempts up to 999 stay clear of the next stage's seeds.
      const std::uint64_t seed = seed_ * 1000003ULL + static_cast<std::uint64_t>(entry.stage) * 1000ULL +
                                 static_cast<std::uint64_t>(attempt);
      const SimResult r = battle(StageBattleOptions(entry, DeckText(), seed));
      won = r.winner > 0;
      // Recorded before any spending, so the levels are those the battle was fought with.
      battles.push_back({entry.stage, attempt, won, r.seconds, DeckLevels()});
      if (won) {
        // Only the stage equal to progress counts as a first clear; winning an earlier one again
        // leaves progress alone and pays just the coin. A loss skips all of this, so the retry
        // uses the same deck with a new seed.
        const bool firstClear = entry.stage == progress;
        if (firstClear) progress = entry.stage + 1;
        CreditWin(entry, firstClear);
        // The dice's heroes come from the same generator the battles reseed: seed it per player too.
        Random::InitState(seed ^ 0x5eedd1ceULL);
        SpendSensibly();
      }
    }
    if (!won) break;
    cleared = entry.stage;
  }
  return cleared;
}

}  // namespace qv
