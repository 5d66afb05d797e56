#pragma once
// Tags that name a node's value for conditional writes over the network: equal values give equal tags
// on every machine (objects dump with sorted keys), so a client can name the value it read without
// keeping the server's answer. Also the hash used for secrets kept by the server.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace qv {

// Lower-case hex SHA-256 of `bytes`.
std::string Sha256Hex(std::string_view bytes);
// The entity tag of `value` as sent in ETag / If-Match, quotes included.
std::string ValueTag(const nlohmann::json& value);
// `n` bytes from the system's secure random source, as lower-case hex; empty when none is available.
std::string RandomHex(size_t n);

}  // namespace qv
