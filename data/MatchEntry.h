#pragma once
// Published rank records and defence logs.
//
//   MatchEntry     one opponent or player as published under rank/<uid>; playerID "BOT" marks a
//                  generated opponent.
//   ReMatchEntry   one defence log under defenseLog/<uid>/logs: who attacked with which deck, and how it
//                  ended for the defender (bWin true when the defender won).
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

inline constexpr std::string_view kBotPlayerID = "BOT";

struct MatchEntry {
  std::string playerID;
  std::string playerName;
  std::int32_t rankPoint = 0;
  std::string deckInfo;  // deck string with levels

  MatchEntry() = default;
  MatchEntry(std::string playerID, std::string playerName, std::int32_t rank, std::string deck)
      : playerID(std::move(playerID)),
        playerName(std::move(playerName)),
        rankPoint(rank),
        deckInfo(std::move(deck)) {}
  bool IsBot() const { return playerID == kBotPlayerID; }
  bool operator==(const MatchEntry&) const = default;
};

struct ReMatchEntry {
  std::string playerID;  // the attacker
  std::string playerName;
  std::int32_t rankPoint = 0;         // the attacker's rank points when the battle started
  std::int32_t rankPointChanged = 0;  // the change applied to the defender
  std::string deckInfo;               // the attacker's defence deck
  bool bWin = false;                  // the defender won

  ReMatchEntry() = default;
  ReMatchEntry(const MatchEntry& matchEntry, bool bWin)
      : playerID(matchEntry.playerID),
        playerName(matchEntry.playerName),
        rankPoint(matchEntry.rankPoint),
        deckInfo(matchEntry.deckInfo),
        bWin(bWin) {}
  ReMatchEntry(bool bWin, std::string playerID, std::string playerName, std::int32_t rank, std::string deck)
      : playerID(std::move(playerID)),
        playerName(std::move(playerName)),
        rankPoint(rank),
        deckInfo(std::move(deck)),
        bWin(bWin) {}
  ReMatchEntry(bool bWin, std::string playerID, std::string playerName, std::int32_t rankPointChanged,
               std::int32_t rank, std::string deck)
      : playerID(std::move(playerID)),
        playerName(std::move(playerName)),
        rankPoint(rank),
        rankPointChanged(rankPointChanged),
        deckInfo(std::move(deck)),
        bWin(bWin) {}
  // The attacker as an opponent for a revenge battle.
  MatchEntry AsMatchEntry() const { return MatchEntry(playerID, playerName, rankPoint, deckInfo); }
  bool operator==(const ReMatchEntry&) const = default;
};

}  // namespace qv
