#pragma once
// JSON forms of the stored records and their tolerant readers.
//
// Writers produce the stored key order (ordered JSON) so the text written matches the record layout.
// Readers take a node as read from the database and never throw: a field that is missing or of the wrong
// kind makes the reader return nullopt and say which field in `problem`. Numbers stored as text are
// accepted ("integers parsed from their text"), as are booleans stored as "True"/"false".
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/Mail.h"
#include "data/MatchEntry.h"
#include "data/PlayerInfo.h"

namespace qv {

nlohmann::ordered_json ToJson(const PlayerInfoInit& p);
nlohmann::ordered_json ToJson(const MatchEntry& e);
nlohmann::ordered_json ToJson(const ReMatchEntry& e);
nlohmann::ordered_json ToJson(const Mail& m);

// The same value as plain JSON, for SetValue: text is not serialised on the way, so text that is not
// UTF-8 reaches the database's check (and is refused there) instead of throwing here.
nlohmann::json ToPlainJson(const nlohmann::ordered_json& j);

// Field readers shared by every record reader.
bool ReadTextField(const nlohmann::json& node, const char* key, std::string& out);
bool ReadIntField(const nlohmann::json& node, const char* key, std::int32_t& out, bool* clamped = nullptr);
bool ReadBoolField(const nlohmann::json& node, const char* key, bool& out);
// The text form of a leaf value (a string as it is, a number or boolean as written).
std::optional<std::string> LeafText(const nlohmann::json& v);
// Integers (or integral floats, or integer text) as int32. Numbers beyond the range read as the nearest
// bound and set *clamped; text beyond it does not read.
std::optional<std::int32_t> LeafInt(const nlohmann::json& v, bool* clamped = nullptr);

std::optional<MatchEntry> ReadMatchEntry(const nlohmann::json& node, std::string& problem);
std::optional<ReMatchEntry> ReadReMatchEntry(const nlohmann::json& node, std::string& problem);
std::optional<Mail> ReadMail(const nlohmann::json& node, std::string& problem);

// The player node users/<uid>. Every field that can be read is taken; each one that cannot is left at
// its empty value (text) or 0 (numbers, as a missing number reads) and named in `problems`. Only a
// node that is not an object yields nullopt.
std::optional<PlayerInfo> ReadPlayerInfo(const nlohmann::json& node, std::vector<std::string>& problems);

// users/<uid>/settlement, the rank change a ranked settlement recorded; empty when none or unreadable.
struct PendingRankChange;
PendingRankChange ReadPendingRankChange(const nlohmann::json& playerNode);
nlohmann::json ToJson(const PendingRankChange& p);

}  // namespace qv
