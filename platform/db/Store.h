#pragma once
// The storage primitive behind Database: a JSON tree addressed by validated, canonical paths
// ("a/b/c", "" for the root). Values handed to a store are already normalised (no nulls inside, no
// arrays, no empty objects, keys valid); the store only keeps and orders them.
//
// A store is used from one thread at a time (the database worker); it does no locking of its own for
// callers. Each write call is atomic: all of it is kept or none.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/QuerySpec.h"

namespace qv {

// Empty error means success.
struct StoreStatus {
  std::string error;
  bool ok() const { return error.empty(); }
  static StoreStatus Ok() { return {}; }
  static StoreStatus Fail(std::string why) { return {std::move(why)}; }
};

// One write of a multi-path update: the node at `path` becomes `value` (null removes it).
struct StoreWrite {
  std::string path;
  nlohmann::json value;
};

// Children selected by a query, in query order.
using StoreChildren = std::vector<std::pair<std::string, nlohmann::json>>;

// The root holds only an object (or nothing); every store refuses anything else there the same way.
inline StoreStatus CheckRootWrite(const std::string& path, const nlohmann::json& value) {
  if (path.empty() && !value.is_null() && !value.is_object())
    return StoreStatus::Fail("the root can only hold an object");
  return StoreStatus::Ok();
}

class Store {
 public:
  virtual ~Store() = default;

  // The node's value, null when missing.
  virtual StoreStatus Get(const std::string& path, nlohmann::json& out) = 0;
  // Applies every write, in order, atomically. Paths must not lie inside one another.
  virtual StoreStatus Update(const std::vector<StoreWrite>& writes) = 0;
  // Writes `value` only when the node still equals `expected`; `swapped` tells which happened.
  virtual StoreStatus CompareAndSet(const std::string& path, const nlohmann::json& expected,
                                    const nlohmann::json& value, bool& swapped) = 0;
  // The children of `path` selected and ordered by `spec`.
  virtual StoreStatus Query(const std::string& path, const QuerySpec& spec, StoreChildren& out) = 0;

  // Stores that others write too (a shared server) tell of changes made elsewhere: `changed` is called,
  // on a thread of the store's, whenever the node at `path` or anything below it may have changed.
  // Returns a handle for Unwatch; 0 when nobody else writes, so that telling of local writes suffices.
  virtual int Watch(const std::string& path, std::function<void()> changed) { return 0; }
  virtual void Unwatch(int handle) {}
};

}  // namespace qv
