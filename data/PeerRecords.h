#pragma once
// Checks on records that other players wrote (published rank records, defence logs). Anything read from
// another player is bounded and checked field by field before the game uses it; a record that fails is
// skipped with the reason, never repaired.
//
//   CheckPublishedRecord(key, node, catalogueSize, out)   a rank/<key> node: the entry or why not
//   CheckDefenseLog(node, defender, catalogueSize, out)   a defenseLog/<defender>/logs/<push> node
//   CheckLogAgainstRecord(log, published)                 a log matches its attacker's published record
//   CheckPlayerName(name)                                 a name as the name entry allows it, in bytes
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "data/MatchEntry.h"

namespace qv {

inline constexpr size_t kMaxPlayerNameBytes = 64;  // 13 characters of up to 4 bytes, with room
inline constexpr size_t kMaxDeckTextBytes = 128;   // six "index,level|" items
inline constexpr std::int32_t kMaxPublishedRankPoint = 1'000'000;
inline constexpr std::int32_t kMaxRankPointChange = 32;  // the rating's largest K

// Empty result means acceptable.
std::string CheckPlayerName(std::string_view name);
std::string CheckPublishedRecord(std::string_view key, const nlohmann::json& node, int catalogueSize,
                                 MatchEntry& out);
std::string CheckDefenseLog(const nlohmann::json& node, std::string_view defender, int catalogueSize,
                            ReMatchEntry& out);
// The log names a player whose published record exists and carries the same name and defence deck.
std::string CheckLogAgainstRecord(const ReMatchEntry& log, const MatchEntry& published);

}  // namespace qv
