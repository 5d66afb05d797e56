#pragma once
// Who may read and write what: every request of a signed-in player (or an operator) passes these
// checks before it touches the tree. The table itself is in Rules.cpp.
#include <string>
#include <vector>

#include "platform/db/Store.h"
#include "server/Backend.h"

namespace qv::server {

struct Actor {
  std::string uid;  // the signed-in player; empty for an operator
  bool isOperator = false;
};

// status 0 means allowed; otherwise the HTTP status to answer (403, 400) and why.
struct Decision {
  int status = 0;
  std::string message;
  bool ok() const { return status == 0; }
  static Decision Allow() { return {}; }
  static Decision Deny(std::string why) { return {403, std::move(why)}; }
  static Decision Bad(std::string why) { return {400, std::move(why)}; }
};

// Reading (or listening to) `path`, canonical.
Decision CheckRead(const Actor& who, const std::string& path);

// A write of `writes` (canonical absolute paths, normalised values) inside a unit; `conditional` when
// the client named the value it replaces (If-Match). May add the server's own bookkeeping writes to
// `writes` (closing a battle), which the unit applies with the rest.
Decision CheckWrite(const Actor& who, ReadView& view, std::vector<StoreWrite>& writes, bool conditional);

// Battles are recorded under this node: battles/<attacker>/<defender>.
inline constexpr const char* kBattlesNode = "battles";
// The server's own node (accounts, tokens); never reachable over HTTP.
inline constexpr const char* kServerNode = "_server";
// The largest change of rank points one battle's rating can make.
inline constexpr int kMaxRankPointChange = 32;

}  // namespace qv::server
