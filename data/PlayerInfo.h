#pragma once
// The player record: PlayerInfo in memory (owned by the player-data manager) and PlayerInfoInit, the form
// written once as the whole node users/<uid> when a player is created.
//
// Both keep the stored key names as field names; ToJson/PlayerInfoFromNode live in RecordJson.h.
#include <array>
#include <cstdint>
#include <string>

namespace qv {

inline constexpr int kDeckSlots = 4;
inline constexpr int kDefenseDeckSlot = 3;
inline constexpr std::int32_t kStartingRankPoint = 1000;

struct PlayerInfo {
  std::string userID;  // empty until a player is signed in and loaded or created
  std::string playerName = "Player1";
  std::int32_t rankPoint = kStartingRankPoint;
  std::int32_t gold = 0;
  std::int32_t moonstone = 0;
  std::int32_t stage = 0;  // one more than the highest exploration stage cleared
  std::string leagueReward;
  std::string specialPackage;
  std::string collections;
  std::array<std::string, kDeckSlots> deck{};  // slot 3 is the defence deck
  std::string coins;

  PlayerInfo() = default;
  PlayerInfo(std::string userID, std::string playerName, std::int32_t rankPoint, std::int32_t gold,
             std::int32_t moonstone, std::int32_t stage, std::string lReward, std::string sPackage,
             std::string quantitiy, std::string deck_1, std::string deck_2, std::string deck_3,
             std::string defenseDeck, std::string coinsList)
      : userID(std::move(userID)),
        playerName(std::move(playerName)),
        rankPoint(rankPoint),
        gold(gold),
        moonstone(moonstone),
        stage(stage),
        leagueReward(std::move(lReward)),
        specialPackage(std::move(sPackage)),
        collections(std::move(quantitiy)),
        deck{std::move(deck_1), std::move(deck_2), std::move(deck_3), std::move(defenseDeck)},
        coins(std::move(coinsList)) {}
};

// Same fields, same order; a separate type because it is the stored shape of a new record.
struct PlayerInfoInit : PlayerInfo {
  using PlayerInfo::PlayerInfo;
};

}  // namespace qv
