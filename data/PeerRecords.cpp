/*
 * Vets rank and defence-log nodes in two passes. The tolerant readers of RecordJson first turn a
 * node into an entry, then stricter checks go over its names, numbers and deck, taking the numbers
 * again from the raw node. Every check returns the reason for a refusal, or an empty string when
 * it has none, and the first reason found ends the work.
 */
#include "data/PeerRecords.h"

#include "data/Leagues.h"
#include "data/ListFormats.h"
#include "data/RecordJson.h"
#include "data/StorePaths.h"
#include "platform/db/DbPath.h"

namespace qv {
namespace {

// Another player's numbers are stored as JSON integers; text would sort above every number.
std::string CheckStoredInt(const nlohmann::json& node, const char* key, std::int32_t lo, std::int32_t hi,
                           std::int32_t& out) {
  // Looks at the node itself because ReadIntField accepts text and pulls large numbers to a bound:
  // a rankPoint stored as the text "1500" passes the reader and is refused here.
  auto it = node.find(key);
  if (it == node.end()) return std::string("field ") + key + " is missing";
  if (!it->is_number_integer()) return std::string("field ") + key + " is not a stored integer";
  // Compared in 64 bits before narrowing, so 4294967297 is reported as out of range and not cut
  // down to 1.
  const std::int64_t v = it->get<std::int64_t>();
  if (v < lo || v > hi)
    return std::string("field ") + key + " holds " + std::to_string(v) + ", outside " + std::to_string(lo) +
           ".." + std::to_string(hi);
  out = static_cast<std::int32_t>(v);
  return {};
}

std::string CheckDeckText(const std::string& deck, int catalogueSize) {
  // The length limit comes first, so CheckPlayableDeck is handed at most 128 bytes.
  if (deck.size() > kMaxDeckTextBytes)
    return "field deckInfo is " + std::to_string(deck.size()) + " bytes long";
  return CheckPlayableDeck(deck, catalogueSize);
}

}  // namespace

std::string CheckPlayerName(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.size() > kMaxPlayerNameBytes) return "the name is " + std::to_string(name.size()) + " bytes long";
  if (!IsValidUtf8(name)) return "the name is not valid UTF-8";
  // The unsigned type matters: as signed chars, the bytes of multi-byte characters (0x80 and up)
  // would be negative and count as below 0x20.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return "the name holds a control character";
  return {};
}

std::string CheckPublishedRecord(std::string_view key, const nlohmann::json& node, int catalogueSize,
                                 MatchEntry& out) {
  if (!IsValidUserID(key)) return "its key is not a player identifier";
  if (!node.is_object()) return "it is not a record";
  std::string problem;
  auto e = ReadMatchEntry(node, problem);
  if (!e) return problem;
  // Ties the entry to the place it was read from, so a player's node cannot stand for somebody
  // else.
  if (e->playerID != key) return "field playerID names another player than its key";
  if (std::string why = CheckPlayerName(e->playerName); !why.empty()) return "field playerName: " + why;
  if (std::string why =
          CheckStoredInt(node, "rankPoint", kRankPointFloor, kMaxPublishedRankPoint, e->rankPoint);
      !why.empty())
    return why;
  if (std::string why = CheckDeckText(e->deckInfo, catalogueSize); !why.empty()) return why;
  // Assigned only after all checks have passed; on a refusal out keeps its old value.
  out = std::move(*e);
  return {};
}

std::string CheckDefenseLog(const nlohmann::json& node, std::string_view defender, int catalogueSize,
                            ReMatchEntry& out) {
  if (!node.is_object()) return "it is not a record";
  std::string problem;
  auto e = ReadReMatchEntry(node, problem);
  if (!e) return problem;
  if (!IsValidUserID(e->playerID)) return "field playerID is not a valid player identifier";
  if (e->playerID == defender) return "field playerID names the defender";
  if (std::string why = CheckPlayerName(e->playerName); !why.empty()) return "field playerName: " + why;
  if (std::string why =
          CheckStoredInt(node, "rankPoint", kRankPointFloor, kMaxPublishedRankPoint, e->rankPoint);
      !why.empty())
    return why;
  // Optional here as in ReadReMatchEntry: without the key the change stays 0. With it, 32 is
  // accepted and 33 refused.
  if (node.contains("rankPointChanged"))
    if (std::string why = CheckStoredInt(node, "rankPointChanged", -kMaxRankPointChange, kMaxRankPointChange,
                                         e->rankPointChanged);
        !why.empty())
      return why;
  if (std::string why = CheckDeckText(e->deckInfo, catalogueSize); !why.empty()) return why;
  out = std::move(*e);
  return {};
}

std::string CheckLogAgainstRecord(const ReMatchEntry& log, const MatchEntry& published) {
  if (log.playerID != published.playerID) return "the published record is another player's";
  // An exact comparison, so a log written under an attacker's earlier name no longer matches.
  if (log.playerName != published.playerName) return "the name differs from the attacker's published name";
  return {};
}

}  // namespace qv
