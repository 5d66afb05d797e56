// The economy: currencies, hero copies, draws, the dice, upgrades, battle payouts, coins, the league
// reward and shop articles. Each rule changes memory first and saves what it changed.
#include <algorithm>

#include "data/Amounts.h"
#include "data/DBManager.h"
#include "data/EconomyRules.h"
#include "platform/engine/Random.h"
#include "platform/services/Log.h"

namespace qv {

// ---- currencies ---------------------------------------------------------------------------------------

bool DBManager::PurchasePack(int price, CurrencyType currency) {
  // Subtracting a negative price would add currency: a price of -50 would raise the balance by 50.
  if (price < 0) {
    Log::Error("PurchasePack: price ", price, " is negative; refused");
    return false;
  }
  switch (currency) {
    case CurrencyType::moonstone:
      // Tested before the subtraction, so the balance cannot fall below zero. A price equal to the
      // balance is accepted and leaves 0.
      if (PlayerInfo.moonstone < price) return false;
      PlayerInfo.moonstone -= price;
      SaveUserMoonstone();
      return true;
    case CurrencyType::gold:
      if (PlayerInfo.gold < price) return false;
      PlayerInfo.gold -= price;
      SaveUserGold();
      return true;
    // Any other currency takes nothing from the balances here and counts as paid.
    default:
      return true;
  }
}

void DBManager::GetExchanged(int exchanged, CurrencyType currency) {
  if (IsOutsideGrantRefused(exchanged)) {
    Log::Error("GetExchanged: a grant of ", exchanged, " is negative; refused");
    return;
  }
  // Every currency other than gold is credited as moonstones. The sum saturates, so a balance near
  // its limit stops there instead of wrapping round.
  if (currency == CurrencyType::gold) {
    PlayerInfo.gold = SaturatingAdd(PlayerInfo.gold, exchanged);
    SaveUserGold();
  } else {
    PlayerInfo.moonstone = SaturatingAdd(PlayerInfo.moonstone, exchanged);
    SaveUserMoonstone();
  }
}

Async<Unit> DBManager::GetWinReward(int gold, int moonstone) {
  // Both amounts are tested before either is added, so a refused reward leaves both balances as
  // they were.
  if (IsOutsideGrantRefused(gold) || IsOutsideGrantRefused(moonstone)) {
    Log::Error("GetWinReward: a negative reward (", gold, " gold, ", moonstone, " moonstones); refused");
    return Async<Unit>::FromError("negative reward");
  }
  PlayerInfo.gold = SaturatingAdd(PlayerInfo.gold, gold);
  PlayerInfo.moonstone = SaturatingAdd(PlayerInfo.moonstone, moonstone);
  if (!HasUser("GetWinReward")) return Async<Unit>::FromError("no player");
  // Sends the new totals of both balances in one update, so the store does not hold one half of
  // the reward without the other.
  return UpdateUser({{"/gold", PlayerInfo.gold}, {"/moonstone", PlayerInfo.moonstone}});
}

// ---- hero copies --------------------------------------------------------------------------------------

void DBManager::AddHeroCollection(int idx) {
  HeroData* h = Hero(idx);
  if (!h) {
    Log::Error("AddHeroCollection: no hero ", idx, " in the catalogue");
    return;
  }
  // Level 0 with no copies means not owned. The first copy unlocks the hero at level 1 and leaves
  // the quantity at 0; the second makes it 1. The quantity therefore counts spare copies only.
  if (h->level == 0 && h->quantity == 0)
    h->SetLevel(1);
  else
    h->quantity = SaturatingAdd(h->quantity, 1);
  // Nothing is saved here. DrawHeroes and RollDice call SaveUserCollections after adding, and any
  // new caller has to do the same.
  OnHeroAdded.Invoke();
}

void DBManager::AddHeroByPackage(int idx, int n) {
  HeroData* h = Hero(idx);
  if (!h) {
    Log::Error("AddHeroByPackage: no hero ", idx, " in the catalogue");
    return;
  }
  // Below 1 the n - 1 further down would go negative and take copies away.
  if (n < 1) {
    Log::Error("AddHeroByPackage: ", n, " copies of hero ", idx, "; refused");
    return;
  }
  if (h->level == 0 && h->quantity == 0) {
    h->SetLevel(h->level + 1);
    // One of the n copies was used to unlock the hero: a package of 3 for a new hero gives level 1
    // and quantity 2.
    h->quantity = SaturatingAdd(h->quantity, static_cast<std::int64_t>(n) - 1);
  } else {
    h->quantity = SaturatingAdd(h->quantity, n);
  }
  OnHeroAdded.Invoke();
  SaveUserCollections();
}

// ---- draws --------------------------------------------------------------------------------------------

int DBManager::PickSpecial() const {
  // Each group has two specials, against three commons and one legend, so the range grows with the
  // number of groups. Picking grants nothing, which lets ChooseLeagueReward offer a hero without
  // adding it.
  return SpecialIndex(Random::Range(0, 2 * nGroup));
}
int DBManager::PickLegend() const {
  return LegendIndex(Random::Range(0, nGroup));
}

int DBManager::DrawCommon() {
  int idx = CommonIndex(Random::Range(0, 3 * nGroup));
  AddHeroCollection(idx);
  return idx;
}
int DBManager::DrawSpecial() {
  int idx = PickSpecial();
  AddHeroCollection(idx);
  return idx;
}
int DBManager::DrawLegend() {
  int idx = PickLegend();
  AddHeroCollection(idx);
  return idx;
}

std::deque<int> DBManager::DrawHeroes(int n, bool bNobleHeroes) {
  std::deque<int> drawn;
  // Without a group the index ranges would be empty, so the result is an empty list and nothing is
  // saved.
  if (nGroup < 1) {
    Log::Error("DrawHeroes: the catalogue holds no hero group");
    return drawn;
  }
  for (int i = 0; i < n; ++i) {
    // Each hero has its own rarity roll and its own pick, so the same hero can appear more than
    // once in the list.
    switch (RarityForRoll(Random::Range(0, 100), bNobleHeroes)) {
      case HeroRarity::legendary:
        drawn.push_back(DrawLegend());
        break;
      case HeroRarity::special:
        drawn.push_back(DrawSpecial());
        break;
      default:
        drawn.push_back(DrawCommon());
        break;
    }
  }
  // One save after the loop covers all the copies added in it.
  SaveUserCollections();
  return drawn;
}

int DBManager::RollDice() {
  if (nGroup < 1) {
    Log::Error("RollDice: the catalogue holds no hero group");
    return -1;
  }
  // The weights depend on the coins held, so they must be worked out before the coins are cleared
  // below.
  const DiceWeights w = ComputeDiceWeights(enchantCoinsList.coinsList, nGroup);
  const HeroRarity rarity = DiceRarity(w, Random::Range(0, 100));
  // The group is rolled separately from the rarity; together they name one catalogue position.
  // Within a group, places 0 to 2 are common, 3 and 4 special, and 5 legendary.
  const int g = DiceGroup(w, Random::Value());
  int idx = 0;
  switch (rarity) {
    case HeroRarity::legendary:
      idx = CataloguePosition(g, 5);
      break;
    case HeroRarity::special:
      idx = CataloguePosition(g, 3 + Random::Range(0, 2));
      break;
    default:
      idx = CataloguePosition(g, Random::Range(0, 3));
      break;
  }
  // The hero and the spent coins in one update: apart, a stop between them kept the coins for a
  // second roll.
  BeginWriteBatch();
  AddHeroCollection(idx);
  SaveUserCollections();
  // Spends all the coins held, however many there are.
  enchantCoinsList.coinsList.clear();
  SaveCoins();
  EndWriteBatch();
  return idx;
}

// ---- upgrade, compose, decompose ---------------------------------------------------------------------

int DBManager::GetRequiredGolds(int lv) {
  // The qv:: is needed: without it the name would find this member again, and the call would never
  // end.
  return qv::GetRequiredGolds(lv);
}
int DBManager::GetRequiredCollections(int lv) {
  return qv::GetRequiredCollections(lv);
}

bool DBManager::UpgradeHero(int idx, int lv) {
  HeroData* h = Hero(idx);
  // Refusals beyond the gold test keep a screen's mistake from spending cards that are not there.
  if (!h || h->level != lv || lv < 1 || lv >= kMaxHeroLevel) {
    Log::Error("UpgradeHero: hero ", idx, " cannot be upgraded from level ", lv);
    return false;
  }
  const int gold = GetRequiredGolds(lv);
  const int copies = GetRequiredCollections(lv);
  // Both costs are tested before anything is taken, so the payment below cannot fail for lack of
  // gold and its result need not be checked. A shortage returns false without a log entry, unlike
  // the refusals above.
  if (PlayerInfo.gold < gold || h->quantity < copies) return false;
  BeginWriteBatch();  // the gold, the spent copies and the new level together
  PurchasePack(gold, CurrencyType::gold);
  h->quantity -= copies;
  h->UpgradeHero();
  SaveUserCollections();
  // The deck texts carry levels, so they are saved along with the collection.
  SaveALLDecks();
  EndWriteBatch();
  return true;
}

void DBManager::ComposeHero(HeroData& h) {
  // Sets the copies to exactly what the next upgrade from the present level requires. The level
  // stays, and any payment is left to the caller.
  h.quantity = GetRequiredCollections(h.level);
  SaveUserCollections();
}

void DBManager::DecomposeHero(HeroData& h, int ms) {
  BeginWriteBatch();  // the cards go and the moonstones come in one update
  // Only the copies are given up; the hero keeps its level and stays owned.
  h.quantity = 0;
  SaveUserCollections();
  GetExchanged(ms, CurrencyType::moonstone);
  EndWriteBatch();
}

// ---- coins from battles -------------------------------------------------------------------------------

void DBManager::GetCoin(const EnchantCoin& coin) {
  // A coin won while the list is full is dropped, and nothing is saved.
  if (enchantCoinsList.Count() >= kMaxCoins) return;
  enchantCoinsList.coinsList.push_back(coin);
  SaveCoins();
}

void DBManager::UpgradeCoinByAds() {
  // The empty test protects back() below, which needs at least one coin. The coin raised is the
  // last one added.
  if (enchantCoinsList.coinsList.empty() || enchantCoinsList.Count() > kMaxCoins - 1) return;
  enchantCoinsList.coinsList.back().coinGrade += 1;
  SaveCoins();
}

// ---- league reward ------------------------------------------------------------------------------------

LeagueRewardInfo DBManager::ChooseLeagueReward() {
  const int p = EnumValue(userRank);
  const float x = Random::Range(0.0f, 100.0f);
  // Only the rarity the roll landed on is picked: one draw for x, one more for a hero, none otherwise.
  int legend = -1, special = -1;
  // With no group both indices stay -1, which the check after the choice turns into a gold reward.
  if (nGroup > 0) {
    const HeroRarity rarity = LeagueRewardHeroRarity(p, x);
    if (rarity == HeroRarity::legendary)
      legend = PickLegend();
    else if (rarity == HeroRarity::special)
      special = PickSpecial();
  }
  LeagueRewardInfo reward = qv::ChooseLeagueReward(p, x, legend, special);
  // The replacement grows with the rank value: 0 gives 20 gold, 3 gives 20 + 10 * 3 = 50.
  if (reward.rewardType == EnumValue(RewardType::Hero) && reward.heroIndex < 0)
    reward = {EnumValue(RewardType::Gold), 20 + 10 * p,
              -1};  // no catalogue: never offer a hero that is not there
  // Choosing also saves, so each call replaces the offer the player had.
  SaveLeagueReward(reward.rewardType, reward.amount, reward.heroIndex);
  return reward;
}

LeagueRewardInfo DBManager::CurrentLeagueReward() {
  // Not a plain read: with no stored offer, or one that cannot be parsed, a new one is chosen and
  // saved. Later calls then find that saved offer instead of rolling again.
  if (PlayerInfo.leagueReward.empty()) return ChooseLeagueReward();
  std::string problem;
  if (auto r = ParseLeagueReward(PlayerInfo.leagueReward, &problem)) return *r;
  Log::Error("league reward: ", problem, "; a new reward is chosen");
  return ChooseLeagueReward();
}

void DBManager::GrantLeagueReward(const LeagueRewardInfo& reward) {
  switch (static_cast<RewardType>(reward.rewardType)) {
    case RewardType::Gold:
      GetExchanged(reward.amount, CurrencyType::gold);
      break;
    case RewardType::Moonstone:
      GetExchanged(reward.amount, CurrencyType::moonstone);
      break;
    case RewardType::Hero:
      AddHeroByPackage(reward.heroIndex, reward.amount);
      break;
    // An unknown reward type grants nothing.
    default:
      break;
  }
}

Async<bool> DBManager::ClaimLeagueReward() {
  AsyncSource<bool> done;
  // The server status is loaded first, because it decides whether anything is granted; the result
  // tells the caller which way it went.
  Then(LoadServerStatus(), [this, done](const Async<Unit>&) mutable {
    const bool open = CheckServerStatus();
    BeginWriteBatch();  // the grant and the next reward together, so a reward is never taken twice
    // The grant must come before the next choice, which overwrites the stored offer. When the
    // server is not open, the offer is replaced without being granted.
    if (open) GrantLeagueReward(CurrentLeagueReward());
    ChooseLeagueReward();
    EndWriteBatch();
    done.SetResult(open);
  });
  return done.GetAsync();
}

// ---- shop articles ------------------------------------------------------------------------------------

std::optional<std::deque<int>> DBManager::BuyGoods(const GoodsData& goods) {
  // The payment and everything the article grants are one update: a stop between them lost the article
  // or kept the price.
  struct Batch {
    DBManager* m;
    // Ends the batch on every way out, including the early return when the payment fails. The
    // comma expression below begins the batch before this object exists, so begin and end stay
    // paired.
    ~Batch() { m->EndWriteBatch(); }
  } batch{(BeginWriteBatch(), this)};
  // No value means not paid; an empty list means paid, but with no heroes drawn. Callers have to
  // tell the two apart.
  if (!PurchasePack(goods.ChargedPrice(), goods.payType)) return std::nullopt;
  std::deque<int> drawn;
  switch (goods.goodsType) {
    case GoodsType::hero:
    case GoodsType::noblehero:
      drawn = DrawHeroes(goods.nHeroes, goods.bNobleHero);
      break;
    case GoodsType::exchange:
      if (!goods.exchanged.empty())
        GetExchanged(goods.exchanged[0],
                     goods.exchangedType.empty() ? CurrencyType::gold : goods.exchangedType[0]);
      break;
    case GoodsType::specialPackage: {
      // The two lists are read in pairs, so entries beyond the shorter one are ignored.
      const size_t packed = std::min(goods.packedHeroCount.size(), goods.packedHeroIdx.size());
      for (size_t i = 0; i < packed; ++i) AddHeroByPackage(goods.packedHeroIdx[i], goods.packedHeroCount[i]);
      for (size_t i = 0; i < goods.exchanged.size() && i < goods.exchangedType.size(); ++i)
        GetExchanged(goods.exchanged[i], goods.exchangedType[i]);
      // Only the drawn heroes are returned; the packed ones are added without being listed.
      if (goods.bNobleHero) drawn = DrawHeroes(goods.nHeroes, true);
      break;
    }
    case GoodsType::package:
      break;
  }
  return drawn;
}

}  // namespace qv
