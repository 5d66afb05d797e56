#pragma once
// Enchant coins won in battles and spent by the dice roll.
//
//   EnchantCoin           coinIdx -1 is a rarity coin, otherwise a hero-group index; coinGrade is 0-based.
//   EnchantCoinsListData  the player's coins in the order won (stored as the coins string).
#include <cstdint>
#include <vector>

namespace qv {

inline constexpr std::int32_t kRarityCoin = -1;

class EnchantCoin {
 public:
  std::int32_t coinIdx = 0;
  std::int32_t coinGrade = 0;

  EnchantCoin() = default;
  EnchantCoin(std::int32_t cIndex, std::int32_t cGrade) : coinIdx(cIndex), coinGrade(cGrade) {}
  bool IsRarityCoin() const { return coinIdx == kRarityCoin; }
  bool IsDisposed() const { return disposed_; }
  void Dispose() { disposed_ = true; }
  bool operator==(const EnchantCoin& o) const { return coinIdx == o.coinIdx && coinGrade == o.coinGrade; }

 private:
  bool disposed_ = false;
};

struct EnchantCoinsListData {
  std::vector<EnchantCoin> coinsList;
  int Count() const { return static_cast<int>(coinsList.size()); }
};

}  // namespace qv
