#pragma once
// Query evaluation over a JSON node held in memory: the whole answer of the memory store and the
// fallback of the SQLite store for queries its index cannot serve.
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/db/QuerySpec.h"
#include "platform/db/Store.h"

namespace qv {

// The value at canonical relative `path` below `node`, or nullptr.
const nlohmann::json* FindPath(const nlohmann::json& node, std::string_view path);

// The children of `node` selected and ordered by `spec` (already checked with CheckQuery).
void EvaluateQuery(const nlohmann::json& node, const QuerySpec& spec, StoreChildren& out);

}  // namespace qv
