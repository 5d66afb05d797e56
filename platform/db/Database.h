#pragma once
// The realtime JSON-tree database the game keeps all player state in.
//
// Index
//   Database / OpenDatabase    open a store: "memory" (tests) or a SQLite file (the embedded default)
//   DatabaseReference          a node by path: Child, Push, SetValue, SetRawJson, UpdateChildren,
//                              RemoveValue, RunTransaction, GetValue, AddValueListener  (Query.h)
//   Query                      OrderByChild / OrderByKey, StartAt, EndAt, LimitToFirst / LimitToLast
//   DataSnapshot               what a read returns (DataSnapshot.h)
//   PlayerDataFolder()         where the player's database file lives (platform/services/DataFolder.h)
//
// Usage
//   std::shared_ptr<Database> db = OpenDatabase(PlayerDataFolder() + "/quorvane.db");
//   if (!db->IsOpen()) ...;  // still usable: every operation faults with db->OpenError()
//   DatabaseReference root = db->Root();
//
//   root.Child("users").Child(uid).SetRawJson(text);                          // replace a node
//   root.Child("users").Child(uid).UpdateChildren({{"/gold", 50}, {"deck/0", deck}});
//   Async<DataSnapshot> read = root.Child("users").Child(uid).GetValue();
//   read.Then([](const Async<DataSnapshot>& r) {                              // main thread
//     if (r.IsFaulted()) { Log::Error(r.Error()); return; }
//     const nlohmann::json& gold = r.Result().Child("gold").Value();   // null when missing
//     int g = gold.is_number_integer() ? gold.get<int>() : 0;
//   });
//   // or, inside an engine task:  co_await WaitFor(read);
//
//   root.Child("rank").OrderByChild("rankPoint").StartAt(990).EndAt(1010).LimitToLast(3).GetValue();
//   root.Child("rank").Child(uid).Child("rankPoint").RunTransaction([d](nlohmann::json& v) {
//     int now = v.is_number() ? v.get<int>() : 0;   // missing arrives as null
//     v = std::max(1000, now + d);
//     return TransactionAction::Commit;
//   });
//   DatabaseReference log = root.Child("defenseLog").Child(uid).Child("logs").Push();  // log.Key()
//   ValueListener l = root.Child("users").Child(uid).AddValueListener([](const ValueEvent& e) {...});
//   l.Remove();
//
// Contract
// - Operations may be started from any thread; they run one at a time, in the order started, on the
//   database's worker thread. Results and listener calls arrive on the main thread through
//   Dispatcher::Drain; nothing completes inline. Use a returned Async (Then, WaitFor, IsCompleted)
//   on the main thread only.
// - Handles (Database, references, queries, ValueListener) share ownership of the open database; a
//   registered listener whose function captures a handle keeps the database open until removed.
// - Every operation completes exactly once, faulted (with a reason) or successfully, and logs one line
//   "[Database] <Operation> <path> IsCompleted" or "... IsFaulted: <reason>" (errors at error level).
// - A completed write is durable in the SQLite store: it has reached the disk before it is reported.
// - Keys: at most 768 bytes, none of . $ # [ ] / or ASCII control characters; paths at most 32 deep.
//   A write that breaks these rules faults and writes nothing.
// - The Database object may be dropped while references exist; the worker stops when the last handle
//   goes, after finishing the work already started.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/db/DataSnapshot.h"
#include "platform/db/Query.h"
#include "platform/engine/Async.h"

namespace qv {

class Store;

class Database {
 public:
  // Takes ownership of `store`; `openError` non-empty makes a database that faults every operation.
  Database(std::unique_ptr<Store> store, std::string openError, std::string description);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  bool IsOpen() const;
  const std::string& OpenError() const;

  DatabaseReference Root() const;
  DatabaseReference Reference(std::string_view path) const { return Root().Child(path); }
  std::string NewPushKey() const;

  // Blocks the calling thread (not the main thread's Drain) until the worker has finished everything
  // started before the call; results may still be waiting in the Dispatcher. For tools and benchmarks.
  void WaitIdle() const;

  // Test seams -------------------------------------------------------------------------------------
  // The push-key clock in milliseconds since 1970 and the seed of the push-key random part.
  void SetPushKeyClock(std::function<int64_t()> nowMs, uint64_t seed) const;
  // Runs on the worker between a transaction's read and its compare-and-set (attempt counts from 1).
  // Writes made through `store` there are the competing writer; they do not notify listeners.
  using TransactionHook = std::function<void(Store& store, const std::string& path, int attempt)>;
  void SetTransactionHook(TransactionHook hook) const;

 private:
  std::shared_ptr<DatabaseCore> core_;
};

// "memory" (or "") opens an empty in-memory store; anything else is a SQLite file path, created when
// missing. Never null: a store that cannot be opened (bad file, held by another process) gives a
// database whose IsOpen() is false and whose operations fault with the reason, which is also logged.
std::shared_ptr<Database> OpenDatabase(const std::string& where);

}  // namespace qv
