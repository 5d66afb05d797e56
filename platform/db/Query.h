#pragma once
// Queries and references: the handles the game reads and writes the database through.
//
// Threading and ownership
// - Every method may be called from any thread; the work runs in order on the database's own worker
//   thread. Results (Async completion, Then continuations) and listener callbacks always run on the
//   main thread, delivered by Dispatcher::Drain.
// - A Query / DatabaseReference is a small value holding a shared handle on its database; copies are
//   cheap and keep the database open.
// - An invalid path or query (bad key, too deep, two limits, ...) does not throw: the handle remembers
//   the error, and every operation on it logs it and completes faulted without touching the data.
//
// Ordering (as the hosted service orders children)
// - OrderByChild(c): by the value at child path c: missing or null, false, true, numbers ascending,
//   strings (byte order), objects; equal values by key order.
// - OrderByKey(): keys that read as 32-bit integers first, numerically, then the others as strings.
// - StartAt/EndAt are inclusive bounds in that order; LimitToFirst/LimitToLast keep the first/last n
//   of the window. A query without an order is ordered by key.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/db/DataSnapshot.h"
#include "platform/db/QuerySpec.h"
#include "platform/engine/Async.h"

namespace qv {

class DatabaseCore;
struct ListenerState;

// What a value listener receives. `error` is empty for a normal notification; when it is set the
// snapshot is empty and the listener stays registered (no further calls follow for a bad path).
struct ValueEvent {
  DataSnapshot snapshot;
  std::string error;
};

// The handle returned by AddValueListener. Copyable; dropping it leaves the listener registered.
// Remove() (main thread) guarantees no callback runs afterwards, even one already queued.
class ValueListener {
 public:
  ValueListener() = default;
  void Remove();
  bool IsActive() const;

 private:
  friend class Query;
  ValueListener(std::shared_ptr<DatabaseCore> core, std::shared_ptr<ListenerState> state)
      : core_(std::move(core)), state_(std::move(state)) {}
  std::shared_ptr<DatabaseCore> core_;
  std::shared_ptr<ListenerState> state_;
};

class Query {
 public:
  Query() = default;

  // Builders return a new query; the original is unchanged.
  Query OrderByChild(std::string_view childPath) const;
  Query OrderByKey() const;
  Query StartAt(nlohmann::json value) const;
  Query EndAt(nlohmann::json value) const;
  Query LimitToFirst(size_t n) const;
  Query LimitToLast(size_t n) const;

  // One-time read. A plain reference gives the node; a query gives an object of the selected children
  // whose Children() come in query order.
  Async<DataSnapshot> GetValue() const;

  // Calls `fn` on the main thread once with the current value, then after every change of the value
  // (a write that leaves it equal does not call). Own writes included.
  ValueListener AddValueListener(std::function<void(const ValueEvent&)> fn) const;

  const std::string& Path() const { return path_; }  // "users/abc"; "" for the root
  const std::string& Error() const { return error_; }
  bool IsValid() const { return error_.empty() && core_ != nullptr; }
  const QuerySpec& Spec() const { return spec_; }

 protected:
  friend class Database;
  Query(std::shared_ptr<DatabaseCore> core, std::string path, std::string error)
      : core_(std::move(core)), path_(std::move(path)), error_(std::move(error)) {}

  // The reason this handle cannot be used, or "".
  std::string Problem() const;

  std::shared_ptr<DatabaseCore> core_;
  std::string path_;
  std::string error_;
  QuerySpec spec_;
  bool isQuery_ = false;
  bool hasOrder_ = false;
};

// Outcome of RunTransaction. `committed` is false when the function aborted; `snapshot` is the value
// stored afterwards (the current value when aborted).
struct TransactionResult {
  bool committed = false;
  DataSnapshot snapshot;
};

enum class TransactionAction { Commit, Abort };

class DatabaseReference : public Query {
 public:
  DatabaseReference() = default;

  DatabaseReference Child(std::string_view path) const;  // "users/abc" or "abc"; empty segments ignored
  DatabaseReference Parent() const;                      // the root's parent is the root
  DatabaseReference Root() const;
  std::string Key() const;  // last segment; "" for the root

  // A child under a new push key: 20 characters, unique, ordered by creation time. Nothing is written.
  DatabaseReference Push() const;

  // Replace the node. Null or an empty object removes it; arrays become children "0".."n-1".
  Async<Unit> SetValue(nlohmann::json value) const;
  // Same with JSON text; text that does not parse faults.
  Async<Unit> SetRawJson(std::string_view jsonText) const;
  // Several writes below this node applied atomically: keys are relative paths ("/gold", "deck/0").
  // Two paths of which one lies inside the other are refused.
  Async<Unit> UpdateChildren(const std::map<std::string, nlohmann::json>& updates) const;
  Async<Unit> RemoveValue() const;

  // Read-modify-write. `fn` receives the current value (null when missing) and edits it in place, then
  // returns Commit or Abort. When another write lands between the read and the write the value is
  // re-read and `fn` runs again; after 25 such conflicts the transaction gives up and faults.
  // `fn` runs on the database worker thread, possibly several times: it must touch only its argument
  // and what it captured by value. An exception thrown by `fn` faults the transaction.
  Async<TransactionResult> RunTransaction(std::function<TransactionAction(nlohmann::json&)> fn) const;

 private:
  friend class Database;
  using Query::Query;
  Async<Unit> Set(const char* op, const nlohmann::json& value) const;
};

}  // namespace qv
