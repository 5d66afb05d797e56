// Settlements: each battle result and each advertisement extra is one update of the player's record.
#include "data/Amounts.h"
#include "data/DBManager.h"
#include "data/Leagues.h"
#include "data/RecordJson.h"
#include "data/StorePaths.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

// The coin list after a settlement, and whether its coin went in.
struct CoinsAfter {
  std::vector<EnchantCoin> coins;
  bool added = false;
};

// Works on a copy, so the player's list stays unchanged until the store has accepted the update.
// With three coins, a won coin makes four and can be upgraded at once; with four it makes five and
// the upgrade is skipped. A full list takes no coin, and added stays false.
CoinsAfter CoinsWith(const EnchantCoinsListData& list, const std::optional<EnchantCoin>& coin,
                     bool upgradeLast) {
  CoinsAfter out{list.coinsList, false};
  if (coin && static_cast<int>(out.coins.size()) < kMaxCoins) {
    out.coins.push_back(*coin);
    out.added = true;
  }
  // As UpgradeCoinByAds: only a list of at most four, whose last coin is the one just won.
  if (upgradeLast && !out.coins.empty() && static_cast<int>(out.coins.size()) <= kMaxCoins - 1)
    out.coins.back().coinGrade = SaturatingAdd(out.coins.back().coinGrade, 1);
  return out;
}

std::string CoinsText(const std::vector<EnchantCoin>& coins) {
  std::vector<CoinItem> items;
  for (const EnchantCoin& c : coins) items.push_back({c.coinIdx, c.coinGrade});
  return FormatCoins(items);
}

}  // namespace

// Works out the new totals from memory, stores them in a single update, and changes memory only
// after that succeeds. A ranked result then goes on to RewriteRankRecord as a second step.
Async<SettlementResult> DBManager::SettleBattle(const BattleSettlement& s) {
  if (!HasUser("SettleBattle")) return Async<SettlementResult>::FromError("no player");
  if (IsOutsideGrantRefused(s.gold) || IsOutsideGrantRefused(s.moonstone)) {
    Log::Error("SettleBattle: a negative reward (", s.gold, " gold, ", s.moonstone, " moonstones); refused");
    return Async<SettlementResult>::FromError("negative reward");
  }
  const std::int32_t gold = SaturatingAdd(PlayerInfo.gold, s.gold);
  const std::int32_t moonstone = SaturatingAdd(PlayerInfo.moonstone, s.moonstone);
  CoinsAfter coins = CoinsWith(enchantCoinsList, s.coin, s.upgradeLastCoin);
  const std::string coinsText = CoinsText(coins.coins);
  std::map<std::string, nlohmann::json> updates{{"/gold", gold}, {"/moonstone", moonstone}};
  // The coin text is compared with the one in memory, so an unchanged list is left out of the
  // update.
  if (coinsText != PlayerInfo.coins) updates["/coins"] = coinsText;
  if (s.stage) updates["/stage"] = *s.stage;
  PendingRankChange pending;
  if (s.ranked) {
    // The new key identifies this settlement. It is stored together with the rewards, so a rank
    // change that does not reach the rank record now can still be applied later, and only once.
    pending = {database->NewPushKey(), s.rankPointChange};
    updates["/settlement"] = ToJson(pending);
  }
  const std::string uid = PlayerInfo.userID;
  AsyncSource<SettlementResult> done;
  // Capturing by value copies the settlement behind the reference s, so the callback does not
  // depend on the caller's object still existing.
  Then(UserRef().UpdateChildren(updates), [=, this](const Async<Unit>& w) mutable {
    if (w.IsFaulted()) {
      Log::Error(kDbTag, "SettleBattle.IsFaulted: ", w.Error(), "; nothing of this result was stored");
      done.SetError(w.Error());
      return;
    }
    if (PlayerInfo.userID != uid) {  // another player signed in meanwhile: their memory is not ours
      done.SetResult({coins.added, s.rankPointChange, s.ranked});
      return;
    }
    PlayerInfo.gold = gold;
    PlayerInfo.moonstone = moonstone;
    PlayerInfo.coins = coinsText;
    enchantCoinsList.coinsList = coins.coins;
    if (s.stage) PlayerInfo.stage = *s.stage;
    OnPlayerLoaded.Invoke();  // the record's listener spoke before memory held the result
    SettlementResult result{coins.added, 0, false};
    if (!s.ranked) {
      done.SetResult(result);
      return;
    }
    // Must be set before RewriteRankRecord is called, because that takes its copy of pendingRank_
    // at the start.
    pendingRank_ = pending;
    auto before = std::make_shared<std::int64_t>(kStartingRankPoint);
    Then(RewriteRankRecord(before),
         [this, result, before, pending, done](const Async<TransactionResult>& r) mutable {
           if (r.IsFaulted()) {
             Log::Error(kDbTag, "SettleBattle: the rank points follow at the next start: ", r.Error());
             // The rewards are already stored, so this is no error: the planned change is reported
             // and marked as pending.
             result.rankPointChange = pending.change;
             result.rankPending = true;
             done.SetResult(result);
             return;
           }
           if (auto rp = LeafInt(r.Result().snapshot.Child("rankPoint").Value())) {
             // Reports the real difference, which need not equal the requested change: 1000 before
             // and 1020 after gives 20, and a settlement applied earlier gives 0.
             result.rankPointChange = static_cast<std::int32_t>(*rp - *before);
             PlayerInfo.rankPoint = *rp;
             userRank = ComputeRank(*rp);
           }
           done.SetResult(result);
         });
  });
  return done.GetAsync();
}

// Shares SettleBattle's path, including its refusal of negative amounts and its single update; the
// fields not set here keep their defaults.
Async<SettlementResult> DBManager::SettleAdReward(std::int32_t gold, std::int32_t moonstone,
                                                  bool upgradeLastCoin) {
  BattleSettlement s;
  s.gold = gold;
  s.moonstone = moonstone;
  s.upgradeLastCoin = upgradeLastCoin;
  return SettleBattle(s);
}

}  // namespace qv
