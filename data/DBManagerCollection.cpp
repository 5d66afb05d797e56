// Collection operations that pay and grant in one stored update: shop purchases, redraws, upgrades,
// compose, decompose, the dice roll and the league reward. The plan is worked out on a copy; memory takes
// it only after the write succeeded, so a failed write (or a game killed before it) grants nothing.
#include <map>

#include "data/DBManager.h"
#include "data/EconomyRules.h"
#include "data/StorePaths.h"
#include "platform/engine/Random.h"
#include "platform/services/Log.h"

namespace qv {

namespace {
using Outcome = DBManager::CollectionOutcome;
using Status = DBManager::CollectionStatus;

// An already completed result with no heroes, for the exits that never reach the store.
Async<Outcome> Finished(Status s) {
  return Async<Outcome>::FromResult(Outcome{s, {}});
}

// Writes "level,quantity|" for each hero: holdings {2,5} and {0,0} give "2,5|0,0|". No index is
// written, so the position alone tells which hero is meant and the list must stay in catalogue
// order.
std::string FormatHoldings(const std::vector<HeroHolding>& heroes) {
  std::string out;
  for (const HeroHolding& h : heroes) out += std::to_string(h.level) + "," + std::to_string(h.quantity) + "|";
  return out;
}

// Takes the levels from the planned holdings, because the heroes in memory keep their old levels
// until the write has succeeded. Hero 7 planned at level 3 becomes "7,3|".
std::string FormatDeckWith(const HeroesListData& deck, const std::vector<HeroHolding>& heroes) {
  std::string out;
  for (const HeroData* h : deck) {
    // An empty place leaves no mark in the text, so later heroes move up.
    if (!h) continue;
    const int idx = h->Index();
    // An index outside the plan falls back to the level the hero itself holds, which keeps the
    // lookup within the vector.
    const int level = idx >= 0 && idx < static_cast<int>(heroes.size()) ? heroes[idx].level : h->Level();
    out += std::to_string(idx) + "," + std::to_string(level) + "|";
  }
  return out;
}
}  // namespace

// Copies the balances, holdings and coins, so the commit methods can pay and grant on the plan and
// simply drop it when a step is refused.
CollectionPlan DBManager::PlanCollection() const {
  std::vector<HeroHolding> heroes;
  heroes.reserve(totalHeroes.heroesList.size());
  for (const HeroData* h : totalHeroes) heroes.push_back({h->Level(), h->Quantity()});
  return CollectionPlan(PlayerInfo.gold, PlayerInfo.moonstone, std::move(heroes), enchantCoinsList.coinsList,
                        nGroup);
}

Async<Outcome> DBManager::CommitCollection(CollectionPlan plan, std::deque<int> heroes,
                                           const std::string& operation) {
  // Plans carry new totals, not differences, so two open at once would undo each other: with 100
  // gold, two purchases of 30 planned side by side would both store 70. The flag stays up until
  // the callback below runs.
  if (collectionWritePending_) {
    Log::Error(kDbTag, operation, ": another purchase is being stored; refused");
    return Finished(Status::Refused);
  }
  if (!HasUser(operation.c_str())) return Finished(Status::Refused);
  // Holdings are matched to heroes by position, here and in the callback, so a different length
  // would give levels to the wrong heroes or read past the end.
  if (plan.heroes.size() != totalHeroes.heroesList.size()) {
    Log::Error(kDbTag, operation, ": the plan does not match the catalogue; refused");
    return Finished(Status::Refused);
  }

  // Every path below the root, so the rank record's deck joins the same write.
  const std::string user = "users/" + PlayerInfo.userID + "/";
  // Holds only the fields the plan changed. The texts are also kept in locals, so that after
  // success memory receives exactly what was stored.
  std::map<std::string, nlohmann::json> updates;
  std::string collections, coins;
  std::array<std::string, kDeckSlots> decks;
  if (plan.goldChanged) updates[user + "gold"] = plan.gold;
  if (plan.moonstoneChanged) updates[user + "moonstone"] = plan.moonstone;
  if (plan.heroesChanged) updates[user + "collections"] = collections = FormatHoldings(plan.heroes);
  // Deck texts contain hero levels, so a level change makes every deck text stale even though its
  // heroes are the same.
  if (plan.levelsChanged) {
    for (int slot = 0; slot < kDeckSlots; ++slot) {
      decks[slot] = FormatDeckWith(playerDecks[slot], plan.heroes);
      updates[user + "deck/" + std::to_string(slot)] = decks[slot];
    }
    // The rank record keeps its own copy of the defense deck; left out here, it would go on
    // showing the old levels.
    updates["rank/" + PlayerInfo.userID + "/deckInfo"] = decks[kDefenseDeckSlot];
  }
  if (plan.coinsChanged) {
    std::vector<CoinItem> items;
    for (const EnchantCoin& c : plan.coins) items.push_back({c.coinIdx, c.coinGrade});
    updates[user + "coins"] = coins = FormatCoins(items);
  }
  std::string leagueReward, specialPackage;
  if (plan.leagueReward) {
    const LeagueRewardInfo& r = *plan.leagueReward;
    updates[user + "leagueReward"] = leagueReward = FormatLeagueReward(r.rewardType, r.amount, r.heroIndex);
  }
  if (plan.specialPackage) {
    const SpecialPackageInfo& p = *plan.specialPackage;
    updates[user + "specialPackage"] = specialPackage =
        FormatSpecialPackage(p.step_package, p.topItemIdx, p.btopItem, p.botItemIdx, p.bbotItem);
  }
  // With nothing to store the outcome is Done at once: the pending flag is not raised and no event
  // is sent.
  if (updates.empty()) return Async<Outcome>::FromResult(Outcome{Status::Done, std::move(heroes)});

  // Raised before the write starts, so that a completion arriving at once still clears it last.
  collectionWritePending_ = true;
  AsyncSource<Outcome> done;
  Async<Unit> write = FDBref.UpdateChildren(updates);
  Ref<DBManager> self(this);
  write.Then([self, done, plan = std::move(plan), heroes = std::move(heroes), collections, coins, decks,
              leagueReward, specialPackage, operation](const Async<Unit>& w) mutable {
    // The manager may be gone by the time the write ends. Then only the outcome is reported and no
    // member is touched.
    if (!self) {
      done.SetResult(Outcome{w.IsFaulted() ? Status::WriteFailed : Status::Done, heroes});
      return;
    }
    DBManager& m = *self;
    // Lowered on success and failure alike, and before the result is set, so whoever waits for the
    // result can commit again straight away. If it stayed up, every later commit would be refused.
    m.collectionWritePending_ = false;
    if (w.IsFaulted()) {
      Log::Error(kDbTag, operation, ".IsFaulted: ", w.Error(), "; nothing was paid or granted");
      done.SetResult(Outcome{Status::WriteFailed, {}});
      OnCollectionWriteFailed.Invoke();
      return;
    }
    Log::Info(kDbTag, operation, ".IsCompleted");
    if (plan.goldChanged) m.PlayerInfo.gold = plan.gold;
    if (plan.moonstoneChanged) m.PlayerInfo.moonstone = plan.moonstone;
    if (plan.heroesChanged) {
      for (size_t i = 0; i < plan.heroes.size(); ++i) {
        HeroData* h = m.totalHeroes.heroesList[i];
        // Heroes the plan left alone are skipped, so SetLevel runs only where the level or the
        // quantity differs.
        if (h->level == plan.heroes[i].level && h->quantity == plan.heroes[i].quantity) continue;
        h->quantity = plan.heroes[i].quantity;
        h->SetLevel(plan.heroes[i].level);
      }
      m.PlayerInfo.collections = collections;
    }
    if (plan.levelsChanged)
      for (int slot = 0; slot < kDeckSlots; ++slot) m.PlayerInfo.deck[slot] = decks[slot];
    if (plan.coinsChanged) {
      m.enchantCoinsList.coinsList = plan.coins;
      m.PlayerInfo.coins = coins;
    }
    if (plan.leagueReward) m.PlayerInfo.leagueReward = leagueReward;
    if (plan.specialPackage) m.PlayerInfo.specialPackage = specialPackage;
    // Set after memory took the plan, so code waiting on the result reads the new balances and
    // holdings.
    done.SetResult(Outcome{Status::Done, std::move(heroes)});
    if (plan.heroesGained > 0) OnHeroAdded.Invoke();
    // The record's listener may have spoken before memory held the new values; say it again.
    OnPlayerLoaded.Invoke();
  });
  return done.GetAsync();
}

// Pays and grants on a plan, then stores both together. The heroes drawn travel with the plan and
// come back in the outcome.
Async<Outcome> DBManager::CommitPurchase(const GoodsData& goods,
                                         std::optional<SpecialPackageInfo> offerState) {
  CollectionPlan plan = PlanCollection();
  // Paying comes before the grants, so currency contained in the article cannot help to pay for
  // it.
  if (!plan.Pay(goods.ChargedPrice(), goods.payType)) return Finished(Status::NotEnough);
  std::deque<int> drawn;
  bool ok = true;
  switch (goods.goodsType) {
    case GoodsType::hero:
    case GoodsType::noblehero:
      drawn = plan.Draw(goods.nHeroes, goods.bNobleHero);
      break;
    case GoodsType::exchange:
      // A plain exchange uses the first amount only, and counts as gold when no type is given.
      if (!goods.exchanged.empty())
        ok = plan.Receive(goods.exchanged[0],
                          goods.exchangedType.empty() ? CurrencyType::gold : goods.exchangedType[0]);
      break;
    case GoodsType::specialPackage: {
      // Counts and indices are parallel lists, so the shorter one sets the limit: three counts
      // with two indices grant two entries. The loops also stop at the first refused grant.
      const size_t packed = std::min(goods.packedHeroCount.size(), goods.packedHeroIdx.size());
      for (size_t i = 0; ok && i < packed; ++i)
        ok = plan.AddCopies(goods.packedHeroIdx[i], goods.packedHeroCount[i]);
      for (size_t i = 0; ok && i < goods.exchanged.size() && i < goods.exchangedType.size(); ++i)
        ok = plan.Receive(goods.exchanged[i], goods.exchangedType[i]);
      if (goods.bNobleHero) drawn = plan.Draw(goods.nHeroes, true);
      break;
    }
    case GoodsType::package:
      break;
  }
  // Leaving here drops the plan with its payment, so a partly granted article changes neither
  // memory nor the store.
  if (!ok) return Finished(Status::Refused);
  // Without an offer state this stays empty, and CommitCollection then leaves the stored offer as
  // it is.
  plan.specialPackage = offerState;
  return CommitCollection(std::move(plan), std::move(drawn), "PurchaseGoods");
}

// The price comes from the caller, not from the article; only the currency, the number of heroes
// and the noble flag are read from the goods.
Async<Outcome> DBManager::CommitRedraw(const GoodsData& goods, int price) {
  CollectionPlan plan = PlanCollection();
  if (!plan.Pay(price, goods.payType)) return Finished(Status::NotEnough);
  std::deque<int> drawn = plan.Draw(goods.nHeroes, goods.bNobleHero);
  return CommitCollection(std::move(plan), std::move(drawn), "RedrawHeroes");
}

Async<Outcome> DBManager::CommitUpgrade(int idx, int lv) {
  HeroData* h = Hero(idx);
  // The caller names the level it saw. If the hero has since gone from 2 to 3, a repeated request
  // for level 2 is refused instead of paying for another upgrade.
  if (!h || h->level != lv || lv < 1 || lv >= kMaxHeroLevel || h->quantity < GetRequiredCollections(lv)) {
    Log::Error("UpgradeHero: hero ", idx, " cannot be upgraded from level ", lv);
    return Finished(Status::Refused);
  }
  CollectionPlan plan = PlanCollection();
  if (!plan.Upgrade(idx)) return Finished(Status::NotEnough);
  return CommitCollection(std::move(plan), {}, "UpgradeHero");
}

Async<Outcome> DBManager::CommitCompose(int idx, int moonstonePrice) {
  CollectionPlan plan = PlanCollection();
  // ValidHero has to come first, since the level tests index the plan with idx. Heroes not yet
  // owned (level 0) and those at the top level are refused before any payment.
  if (!plan.ValidHero(idx) || plan.heroes[idx].level < 1 || plan.heroes[idx].level >= kMaxHeroLevel)
    return Finished(Status::Refused);
  if (!plan.Pay(moonstonePrice, CurrencyType::moonstone)) return Finished(Status::NotEnough);
  plan.Compose(idx);
  return CommitCollection(std::move(plan), {}, "ComposeHero");
}

Async<Outcome> DBManager::CommitDecompose(int idx, int moonstones) {
  CollectionPlan plan = PlanCollection();
  // Without a copy to give up there is nothing to exchange, so no moonstones are paid out.
  if (!plan.ValidHero(idx) || plan.heroes[idx].quantity <= 0) return Finished(Status::Refused);
  plan.Decompose(idx);
  if (!plan.Receive(moonstones, CurrencyType::moonstone)) return Finished(Status::Refused);
  return CommitCollection(std::move(plan), {}, "DecomposeHero");
}

Async<Outcome> DBManager::CommitDiceRoll() {
  if (enchantCoinsList.Count() < 4) {
    Log::Error("RollDice: ", enchantCoinsList.Count(), " coins held, four are needed; refused");
    return Finished(Status::NotEnough);
  }
  CollectionPlan plan = PlanCollection();
  const int idx = plan.RollDice();
  // A negative index means that no hero was rolled; the plan is dropped and the coins stay.
  if (idx < 0) return Finished(Status::Refused);
  return CommitCollection(std::move(plan), {idx}, "RollDice");
}

// With grant the current offer is paid out and replaced; without it the offer is only replaced.
Async<Outcome> DBManager::CommitLeagueReward(bool grant) {
  CollectionPlan plan = PlanCollection();
  if (grant) {
    // Read before the next offer goes into the plan. If the stored text is empty or unreadable,
    // this call itself chooses an offer and saves it.
    const LeagueRewardInfo offered = CurrentLeagueReward();
    switch (static_cast<RewardType>(offered.rewardType)) {
      case RewardType::Gold:
        plan.Receive(offered.amount, CurrencyType::gold);
        break;
      case RewardType::Moonstone:
        plan.Receive(offered.amount, CurrencyType::moonstone);
        break;
      case RewardType::Hero:
        plan.AddCopies(offered.heroIndex, offered.amount);
        break;
      default:
        break;
    }
  }
  // The next offer is chosen as the table says; it is stored with the grant, not before it.
  plan.leagueReward = RollLeagueReward();
  return CommitCollection(std::move(plan), {}, grant ? "ClaimLeagueReward" : "ChangeLeagueReward");
}

}  // namespace qv
