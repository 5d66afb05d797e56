#pragma once
// What the server keeps its tree in: a store reached by every request thread, with atomic
// read-check-write units and a feed of changed paths for the listener streams.
//
// A unit (Transact) reads what its checks need through the view and returns the writes to apply; the
// backend applies them atomically, and only when nothing it read has changed meanwhile (the SQLite
// backend by running units one at a time, PostgreSQL by SERIALIZABLE transactions that are retried).
// A unit may run more than once, so it must not have effects of its own besides its answer.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/db/Store.h"

namespace qv::server {

class ReadView {
 public:
  virtual ~ReadView() = default;
  virtual StoreStatus Get(const std::string& path, nlohmann::json& out) = 0;
  virtual StoreStatus Query(const std::string& path, const QuerySpec& spec, StoreChildren& out) = 0;
};

// What a unit decided: apply `writes` (possibly none) and answer, or refuse with nothing written.
struct UnitResult {
  bool apply = true;
  std::vector<StoreWrite> writes;
};
using Unit = std::function<UnitResult(ReadView& view)>;

// Paths written by one committed unit, delivered to every subscriber of every server on the backend.
using ChangeFn = std::function<void(const std::vector<std::string>& paths)>;

class ChangeFeed {
 public:
  int Subscribe(ChangeFn fn);
  void Unsubscribe(int id);
  void Publish(const std::vector<std::string>& paths);
  size_t Count();

 private:
  std::mutex mutex_;
  int next_ = 1;
  std::vector<std::pair<int, std::shared_ptr<ChangeFn>>> subs_;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual StoreStatus Transact(const Unit& unit) = 0;
  // Plain reads outside a unit.
  virtual StoreStatus Get(const std::string& path, nlohmann::json& out) = 0;
  virtual StoreStatus Query(const std::string& path, const QuerySpec& spec, StoreChildren& out) = 0;
  virtual std::string Describe() const = 0;
  ChangeFeed& Changes() { return changes_; }

 protected:
  ChangeFeed changes_;
};

// The embedded store (SQLite file or memory) behind a lock: one process owns the file, so running one
// unit at a time makes every unit atomic.
std::unique_ptr<Backend> MakeStoreBackend(std::unique_ptr<Store> store, std::string description);
// Opens `<dir>/server.db`, creating the folder; nullptr with `error` set.
std::unique_ptr<Backend> OpenSqliteBackend(const std::string& dir, std::string& error);

// A new database starts open for the running version: fills in admin/serverStatus ("on") and
// admin/appVersion where they are missing and leaves an operator's values (a maintenance switch) alone.
// Refuses, writing nothing, when admin/ holds something other than an object.
StoreStatus SeedAdminNode(Backend& backend, const std::string& version);

}  // namespace qv::server
