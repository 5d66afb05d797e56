#pragma once
// CollectionPlan: a change to the player's wallet, heroes, coins and offer strings worked out in full on a
// copy before anything is stored. DBManager::CommitCollection writes the whole plan as one multi-path
// update and takes it into memory only when that write succeeded, so a purchase is paid together with
// its goods or not at all (a game killed in the middle finds either both or neither on restart).
//
//   CollectionPlan plan = db.PlanCollection();
//   if (!plan.Pay(price, CurrencyType::moonstone)) ...;   // refused: nothing planned
//   std::deque<int> drawn = plan.Draw(10, false);          // the same rules as DBManager::DrawHeroes
//   db.CommitCollection(std::move(plan), "PurchaseGoods");
//
// The rules are those of the economy (EconomyRules.h); amounts that would leave the 32-bit range are
// refused (Pay/Receive/AddCopies return false and plan nothing).
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "data/EnchantCoin.h"
#include "data/ListFormats.h"
#include "heroes/GameEnums.h"

namespace qv {

struct HeroHolding {
  std::int32_t level = 0;
  std::int32_t quantity = 0;
};

class CollectionPlan {
 public:
  CollectionPlan() = default;
  CollectionPlan(std::int32_t gold, std::int32_t moonstone, std::vector<HeroHolding> heroes,
                 std::vector<EnchantCoin> coins, int nGroup);

  // ---- planned values ----
  std::int32_t gold = 0, moonstone = 0;
  std::vector<HeroHolding> heroes;  // the whole catalogue, by index
  std::vector<EnchantCoin> coins;
  std::optional<LeagueRewardInfo> leagueReward;
  std::optional<SpecialPackageInfo> specialPackage;
  int nGroup = 0;

  // ---- what changed (what the commit writes) ----
  bool goldChanged = false, moonstoneChanged = false, heroesChanged = false, coinsChanged = false;
  bool levelsChanged = false;  // deck strings carry levels: the decks are written too
  int heroesGained = 0;

  // False when the balance is short (nothing taken). `none` is free.
  bool Pay(std::int32_t price, CurrencyType currency);
  // Gold for `gold`, moonstones for every other currency.
  bool Receive(std::int32_t amount, CurrencyType currency);
  // One copy: an unowned hero becomes level 1, an owned one gains a spare card.
  bool AddCopy(int idx);
  // n copies: an unowned hero becomes level 1 with n - 1 spare cards, an owned one gains n.
  bool AddCopies(int idx, std::int32_t n);
  // n recruitment draws (noble or normal odds), each copy added; indices in draw order.
  std::deque<int> Draw(int n, bool bNobleHeroes);
  // The enchant dice: one hero by the odds the coins set, then the coins are used up. -1 without groups.
  int RollDice();
  // Next level for gold and spare cards; false (nothing planned) when either is short or the level is
  // not 1..10.
  bool Upgrade(int idx);
  // Spare cards set to exactly what the next level needs.
  bool Compose(int idx);
  // All spare cards removed (the moonstones are a separate Receive).
  bool Decompose(int idx);

  bool ValidHero(int idx) const { return idx >= 0 && idx < static_cast<int>(heroes.size()); }
};

}  // namespace qv
