#pragma once
// The durable store: one SQLite file in WAL mode with synchronous=FULL, so a write that returned has
// reached the disk. One process at a time: Open takes an exclusive lock on "<file>.lock" and refuses
// when another process (or another store in this process) holds it.
//
// Layout: one row per node (leaves and the objects above them), keyed by full path, with
//   - (parent, key order)                         for children ordered by key,
//   - (grandparent, name, value order, key order) for children ordered by one child's value,
// both as indexes, so a window query such as rank ordered by rankPoint seeks instead of scanning.
// Order columns hold the byte encodings of JsonOrder.h.
//
// Used from one thread at a time, like every Store. Every SQL statement binds its inputs.
#include <memory>
#include <string>

#include "platform/db/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

class SqliteStore final : public Store {
 public:
  // Nullptr with `error` set when the file cannot be opened, is not a store, or is in use.
  static std::unique_ptr<SqliteStore> Open(const std::string& file, std::string& error);
  ~SqliteStore() override;

  StoreStatus Get(const std::string& path, nlohmann::json& out) override;
  StoreStatus Update(const std::vector<StoreWrite>& writes) override;
  StoreStatus CompareAndSet(const std::string& path, const nlohmann::json& expected,
                            const nlohmann::json& value, bool& swapped) override;
  StoreStatus Query(const std::string& path, const QuerySpec& spec, StoreChildren& out) override;

  // A second connection to a store's file that only reads: it sees what was committed, without waiting
  // for the writer (write-ahead logging). Needs no lock; its writes fail.
  static std::unique_ptr<SqliteStore> OpenReader(const std::string& file, std::string& error);

  // Group commit: between BeginBatch and EndBatch every write joins one transaction, each in a savepoint
  // of its own (a failed write undoes only itself), so one sync makes the whole batch durable.
  // EndBatch(false) undoes the batch.
  StoreStatus BeginBatch();
  StoreStatus EndBatch(bool commit);

  // "ok" when SQLite finds the file sound, else its findings.
  std::string IntegrityCheck();

 private:
  class Stmt;
  class ReadScope;
  SqliteStore(sqlite3* db, int lockFd, std::string file);
  Stmt& Prepare(const char* sql);
  bool Exec(const char* sql, std::string& error);
  bool Begin(std::string& error);
  StoreStatus Finish(bool ok, std::string error);
  bool Put(const std::string& path, const nlohmann::json& value, std::string& error);
  bool InsertTree(const std::string& path, const nlohmann::json& value, std::string& error);
  bool EnsureAncestors(const std::string& path, std::string& error);
  bool PruneAncestors(const std::string& path, std::string& error);
  bool ReadTree(const std::string& path, nlohmann::json& out, std::string& error);
  // The subtrees of `keys` below `path`, in the given order, in one statement.
  bool ReadChildren(const std::string& path, std::vector<std::string> keys, StoreChildren& out,
                    std::string& error);
  bool QueryByChildIndex(const std::string& path, const QuerySpec& spec, const std::string& child,
                         StoreChildren& out, std::string& error);
  bool QueryByKeyIndex(const std::string& path, const QuerySpec& spec, StoreChildren& out,
                       std::string& error);
  std::string SqlError() const;

  sqlite3* db_;
  int lockFd_;
  std::string file_;
  std::vector<std::unique_ptr<Stmt>> stmts_;
  bool batch_ = false;
  bool readOnly_ = false;
};

}  // namespace qv
