#pragma once
// The orders of the hosted service written as byte strings, so that comparing two encodings with
// plain byte comparison (std::string <, SQLite BLOB order) gives the service's order. Both stores sort
// with these encodings, which keeps their answers identical.
//
//   value order: missing or null < false < true < numbers (ascending) < strings (byte order) < objects
//   key order:   keys that read as 32-bit integers ("-5", "0", "17"; no leading zeros or '+'), numerically,
//                then every other key as a string
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/QuerySpec.h"

namespace qv {

std::string EncodeValueOrder(const nlohmann::json& value);
std::string EncodeKeyOrder(std::string_view key);
std::optional<int32_t> KeyAsInt32(std::string_view key);

// The bounds of a query in encoded form; an absent bound is nullopt. Fails (error set) for bounds the
// order cannot compare, such as a non-text bound when ordering by key.
struct EncodedBounds {
  std::optional<std::string> start, end;
};
bool EncodeBounds(const QuerySpec& spec, EncodedBounds& out, std::string& error);

// Nullopt when the query is acceptable, else the reason.
std::optional<std::string> CheckQuery(const QuerySpec& spec);

}  // namespace qv
