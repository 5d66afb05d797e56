/*
 * Keeps a JSON tree in one SQLite table with a row per node below the root: leaves hold their JSON
 * text in `raw`, objects hold NULL there. A write deletes the old subtree, makes the ancestors
 * object rows and inserts the new subtree, all in one transaction or in a savepoint of an open
 * batch. Reads select leaf rows by path range and rebuild the objects from them. Indexed queries
 * first pick child keys, then fetch those subtrees with one statement. The sort columns hold
 * order-preserving byte strings, so SQLite's own comparison yields the query order.
 */
#include "platform/db/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/db/DbPath.h"
#include "platform/db/JsonOrder.h"
#include "platform/db/QueryEval.h"

namespace qv {
namespace {

// Written to meta when a file is new and compared on each later Open. A file with another number
// is refused, so raising it shuts out existing files unless Open also learns to convert them.
constexpr int kSchemaVersion = 1;
const std::string kObjectOrder(1, '\x05');

// For "users/abc/gold", parent is "users/abc", name "gold", gparent "users", and pksort the key
// order of "abc". That lets node_by_child find the gold of every child of users, ordered by value
// and then by key. WITHOUT ROWID stores the rows in path order, so a subtree is one range scan.
// Open runs this text on each start, hence IF NOT EXISTS.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS node(
  path    TEXT PRIMARY KEY,
  parent  TEXT NOT NULL,
  name    TEXT NOT NULL,
  ksort   BLOB NOT NULL,
  gparent TEXT,
  pksort  BLOB,
  vsort   BLOB NOT NULL,
  raw     TEXT
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS node_by_key ON node(parent, ksort);
CREATE INDEX IF NOT EXISTS node_by_child ON node(gparent, name, vsort, pksort);
)";

// Everything below `path` lies in [path + "/", path + "0"): '0' is the byte after '/', and keys never
// hold '/'.
std::string Low(const std::string& path) {
  // For "a" the range runs from "a/" to "a0": "a/b" is inside, "a-b" sorts before it and "ab"
  // after it.
  return path + "/";
}
std::string High(const std::string& path) {
  return path + "0";
}

}  // namespace

// A prepared statement kept for reuse. Binding copies the data (SQLITE_TRANSIENT), so temporaries
// may be passed. Each use must end in Reset or Run; a statement left in mid-read keeps its read
// open and cannot be bound again.
class SqliteStore::Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) : sql_(sql) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) != SQLITE_OK) s_ = nullptr;
  }
  ~Stmt() { sqlite3_finalize(s_); }
  bool ok() const { return s_ != nullptr; }
  const char* sql() const { return sql_; }
  Stmt& Text(int i, const std::string& v) {
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& Blob(int i, const std::string& v) {
    sqlite3_bind_blob(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& Null(int i) {
    sqlite3_bind_null(s_, i);
    return *this;
  }
  Stmt& Int(int i, int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return sqlite3_step(s_); }
  std::string Column(int i) const {
    // The pointer is fetched before the length, the order SQLite wants, because fetching may
    // convert the value and change its size.
    const void* p = sqlite3_column_blob(s_, i);
    int n = sqlite3_column_bytes(s_, i);
    return p ? std::string(static_cast<const char*>(p), n) : std::string();
  }
  // Valid until the next Step or Reset.
  std::string_view ColumnView(int i) const {
    const void* p = sqlite3_column_blob(s_, i);
    int n = sqlite3_column_bytes(s_, i);
    return p ? std::string_view(static_cast<const char*>(p), n) : std::string_view();
  }
  int64_t ColumnInt(int i) const { return sqlite3_column_int64(s_, i); }
  bool IsNull(int i) const { return sqlite3_column_type(s_, i) == SQLITE_NULL; }
  void Reset() {
    if (!s_) return;
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  // Runs a statement without result rows.
  bool Run() {
    int rc = Step();
    Reset();
    return rc == SQLITE_DONE;
  }

 private:
  const char* sql_;
  sqlite3_stmt* s_ = nullptr;
};

// The order of steps matters: lock, damage check, journal mode, schema, version. Until the store
// object exists, each failure closes the descriptor and the database by hand; afterwards the store
// owns both and its destructor closes them on every return.
std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& file, std::string& error) {
  std::string lockName = file + ".lock";
  int fd = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create lock file " + lockName + ": " + std::strerror(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may overwrite errno. The lock belongs to this one open
    // descriptor, so a second Open in the same process is refused too.
    int e = errno;
    ::close(fd);
    error = e == EWOULDBLOCK ? "database " + file + " is already open in another process"
                             : "cannot lock " + lockName + ": " + std::strerror(e);
    return nullptr;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = "cannot open database " + file + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<SqliteStore> store(new SqliteStore(db, fd, file));
  std::string why;
  // Checked before anything writes to the file: a damaged index or page would otherwise be used and
  // damage more, and the file is left exactly as it is so that it can be saved or inspected.
  {
    Stmt& q = store->Prepare("PRAGMA quick_check");
    std::string findings;
    int rc = q.ok() ? SQLITE_ROW : SQLITE_ERROR;
    // An intact file answers with the single row "ok". The row count is tested after Step, so a
    // sixth row ends the loop with rc still SQLITE_ROW; that is no error, and the first five
    // findings are reported.
    for (int rows = 0; q.ok() && (rc = q.Step()) == SQLITE_ROW && rows < 5; ++rows) {
      if (!findings.empty()) findings += "; ";
      findings += q.Column(0);
    }
    q.Reset();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) findings = store->SqlError();
    if (findings != "ok") {
      error = "database " + file + " is damaged (SQLite quick check: " + Printable(findings, 300) +
              "); it was not used and is kept unchanged";
      return nullptr;
    }
  }
  // journal_mode answers with the mode in force; a file that cannot do WAL would lose the guarantee.
  {
    Stmt& s = store->Prepare("PRAGMA journal_mode=WAL");
    std::string mode = s.ok() && s.Step() == SQLITE_ROW ? s.Column(0) : std::string();
    s.Reset();
    if (mode.empty()) {
      error = "database " + file + " cannot be opened: " + store->SqlError() +
              "; it was not used and is kept unchanged";
      return nullptr;
    }
    if (mode != "wal") {
      error = "database " + file + " cannot use write-ahead logging (journal mode " + mode + ")";
      return nullptr;
    }
  }
  // FULL syncs the log at each commit, so a reported write survives a power loss. The setting
  // belongs to the connection, not the file, and must be made on each Open.
  if (!store->Exec("PRAGMA synchronous=FULL", why) || !store->Exec(kSchema, why)) {
    error = "database " + file + " is not usable: " + why;
    return nullptr;
  }
  Stmt& v = store->Prepare("SELECT value FROM meta WHERE name='schema'");
  int rc = v.ok() ? v.Step() : SQLITE_ERROR;
  // The version is stored as an integer; SQLite converts it to text when it is read this way, so 1
  // arrives as "1" and can be compared with std::to_string.
  std::string version = rc == SQLITE_ROW ? v.Column(0) : std::string();
  v.Reset();
  if (rc == SQLITE_DONE) {
    Stmt& w = store->Prepare("INSERT INTO meta(name, value) VALUES('schema', ?1)");
    if (!w.ok() || !w.Int(1, kSchemaVersion).Run()) {
      error = "database " + file + " is not usable: " + store->SqlError();
      return nullptr;
    }
  } else if (rc != SQLITE_ROW || version != std::to_string(kSchemaVersion)) {
    error = "database " + file + " has an unknown layout (schema \"" + version + "\")";
    return nullptr;
  }
  return store;
}

SqliteStore::SqliteStore(sqlite3* db, int lockFd, std::string file)
    : db_(db), lockFd_(lockFd), file_(std::move(file)) {
  sqlite3_busy_timeout(db_, 5000);
}

SqliteStore::~SqliteStore() {
  // Statements must be finalized first, since sqlite3_close refuses a connection that still has
  // some. The file lock goes last, so another process gets in only once the database is closed.
  stmts_.clear();
  sqlite3_close(db_);
  if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

SqliteStore::Stmt& SqliteStore::Prepare(const char* sql) {
  // Statements are string literals, so their address names them.
  for (auto& s : stmts_)
    if (s->sql() == sql) return *s;
  // Each Stmt lives in its own allocation, so references handed out earlier stay valid while the
  // list grows; callers hold two or three at once.
  stmts_.push_back(std::make_unique<Stmt>(db_, sql));
  return *stmts_.back();
}

std::string SqliteStore::SqlError() const {
  return sqlite3_errmsg(db_);
}

bool SqliteStore::Exec(const char* sql, std::string& error) {
  char* msg = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  error = msg ? msg : SqlError();
  sqlite3_free(msg);
  return false;
}

// IMMEDIATE takes the write lock before the first read, so a read-modify-write cannot interleave with
// another writer on the file. Inside a batch each write is a savepoint of the batch's transaction.
bool SqliteStore::Begin(std::string& error) {
  return Exec(batch_ ? "SAVEPOINT one_write" : "BEGIN IMMEDIATE", error);
}

// Ends what Begin started, and undoes the write when `ok` is false or the commit fails. In a
// batch, ROLLBACK TO keeps the savepoint itself, so a RELEASE must follow. Outside one, SQLite may
// have rolled back by itself or Begin may have failed; the autocommit test then skips a ROLLBACK
// that has nothing to end. Errors of the undo go to `ignored`, so the first cause is reported.
StoreStatus SqliteStore::Finish(bool ok, std::string error) {
  std::string ignored;
  if (batch_) {
    if (ok && Exec("RELEASE one_write", error)) return StoreStatus::Ok();
    Exec("ROLLBACK TO one_write", ignored);
    Exec("RELEASE one_write", ignored);
    return StoreStatus::Fail("database " + file_ + ": " + error);
  }
  if (ok && Exec("COMMIT", error)) return StoreStatus::Ok();
  if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK", ignored);
  return StoreStatus::Fail("database " + file_ + ": " + error);
}

StoreStatus SqliteStore::BeginBatch() {
  std::string error;
  if (batch_) return StoreStatus::Fail("a batch is already open");
  if (!Exec("BEGIN IMMEDIATE", error)) return StoreStatus::Fail("database " + file_ + ": " + error);
  batch_ = true;
  return StoreStatus::Ok();
}

StoreStatus SqliteStore::EndBatch(bool commit) {
  if (!batch_) return StoreStatus::Fail("no batch is open");
  // Cleared before the commit, so the store leaves batch mode even when that fails and the batch
  // is rolled back. A rollback asked for with commit false reports Ok.
  batch_ = false;
  std::string error, ignored;
  if (commit && Exec("COMMIT", error)) return StoreStatus::Ok();
  if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK", ignored);
  return commit ? StoreStatus::Fail("database " + file_ + ": " + error) : StoreStatus::Ok();
}

// Takes no file lock (descriptor -1), so it can open a file that a writing store holds. The file
// must exist already, and neither its condition nor its schema version is checked here.
std::unique_ptr<SqliteStore> SqliteStore::OpenReader(const std::string& file, std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = "cannot open database " + file + " for reading: " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<SqliteStore> store(new SqliteStore(db, -1, file));
  store->readOnly_ = true;
  return store;
}

// Works only in a function that returns bool and has a string named `error` in scope. It expands
// to several statements, so it cannot be the body of an if without braces.
#define QV_STMT(var, sql)   \
  Stmt& var = Prepare(sql); \
  if (!var.ok()) {          \
    error = SqlError();     \
    return false;           \
  }

namespace {

// Places the stored leaf `raw` at `rel` (a canonical path relative to `root`, "" for root itself).
bool PlaceLeaf(nlohmann::json& root, std::string_view rel, std::string_view raw, std::string_view full,
               std::string& error) {
  nlohmann::json leaf = nlohmann::json::parse(raw, nullptr, false);
  if (leaf.is_discarded()) {
    error = "stored value at " + std::string(full) + " is not JSON";
    return false;
  }
  nlohmann::json* cur = &root;
  size_t i = 0;
  // For "a/b" the first pass steps to root["a"], the second to root["a"]["b"] and breaks. An empty
  // `rel` skips the loop, so the leaf becomes the root itself. Missing objects are made on the
  // way, so leaves may arrive in any order.
  while (!rel.empty()) {
    size_t j = rel.find('/', i);
    std::string key(rel.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i));
    if (!cur->is_object()) *cur = nlohmann::json::object();
    cur = &(*cur)[key];
    if (j == std::string_view::npos) break;
    i = j + 1;
  }
  *cur = std::move(leaf);
  return true;
}

// The part of `full` below `base` when `full` is `base` itself ("") or lies below it; nullopt for a
// sibling that only shares the prefix ("a-b" for "a").
std::optional<std::string_view> Below(std::string_view full, std::string_view base) {
  // Needs `full` to start with `base`, which the callers' ranges ensure: then equal length means
  // equal paths, and a longer `full` has a byte at base.size(). "a/b" below "a" gives "b".
  if (full.size() == base.size()) return std::string_view();
  if (full[base.size()] != '/') return std::nullopt;
  return full.substr(base.size() + 1);
}

}  // namespace

// A reading statement sees one state of the file; several reading statements share one by running in
// a read transaction, which in WAL mode neither waits for nor blocks the writer.
class SqliteStore::ReadScope {
 public:
  explicit ReadScope(SqliteStore& s) : s_(s) {
    // Inside a transaction that is already open, such as a batch, the reads share its state, and
    // ending it is left to its owner.
    own_ = sqlite3_get_autocommit(s_.db_) != 0;
    if (own_) {
      Stmt& b = s_.Prepare("BEGIN");
      own_ = b.ok() && b.Run();
    }
  }
  ~ReadScope() {
    if (!own_) return;
    // A transaction left open would make the next BEGIN IMMEDIATE fail, so ROLLBACK follows when
    // COMMIT does not succeed.
    Stmt& c = s_.Prepare("COMMIT");
    if (!c.ok() || !c.Run()) {
      std::string ignored;
      s_.Exec("ROLLBACK", ignored);
    }
  }

 private:
  SqliteStore& s_;
  bool own_ = false;
};

bool SqliteStore::ReadTree(const std::string& path, nlohmann::json& out, std::string& error) {
  // Stays null when no leaf row is found, so a missing node is a successful read of null.
  out = nullptr;
  // One statement: the node and everything below it lie in [path, path + "0"); rows of siblings that
  // merely share the prefix are skipped.
  QV_STMT(below, "SELECT path, raw FROM node WHERE path >= ?1 AND path < ?2 AND raw IS NOT NULL");
  QV_STMT(all, "SELECT path, raw FROM node WHERE raw IS NOT NULL");
  Stmt& s = path.empty() ? all : below.Text(1, path).Text(2, High(path));
  int rc;
  bool ok = true;
  while ((rc = s.Step()) == SQLITE_ROW) {
    std::string_view full = s.ColumnView(0);
    std::optional<std::string_view> rel = path.empty() ? std::optional(full) : Below(full, path);
    // An unreadable leaf does not stop the scan, so the statement still runs to its end and is
    // reset; the result is then false.
    if (rel && !PlaceLeaf(out, *rel, s.ColumnView(1), full, error)) ok = false;
  }
  s.Reset();
  if (rc != SQLITE_DONE) {
    error = SqlError();
    return false;
  }
  return ok;
}

bool SqliteStore::ReadChildren(const std::string& path, std::vector<std::string> keys, StoreChildren& out,
                               std::string& error) {
  out.clear();
  if (keys.empty()) return true;
  // One statement for every chosen subtree: the keys arrive as a JSON array, and each one seeks its
  // range of the primary key.
  QV_STMT(rows,
          "SELECT k.key, n.path, n.raw FROM json_each(?2) AS k JOIN node AS n "
          "ON n.path >= ?1 || k.value AND n.path < ?1 || k.value || '0' "
          "WHERE n.raw IS NOT NULL ORDER BY k.key, n.path");
  // json_each numbers the array's elements, and that number returns as column 0. Values are
  // collected under it, so `out` follows the order of `keys` whatever order the rows come in.
  nlohmann::json list = nlohmann::json::array();
  for (const std::string& k : keys) list.push_back(k);
  std::string prefix = path.empty() ? std::string() : path + "/";
  rows.Text(1, prefix).Text(2, list.dump());
  std::vector<nlohmann::json> values(keys.size());
  int rc;
  bool ok = true;
  while ((rc = rows.Step()) == SQLITE_ROW) {
    int64_t i = rows.ColumnInt(0);
    if (i < 0 || static_cast<size_t>(i) >= keys.size()) continue;
    std::string_view full = rows.ColumnView(1);
    // Cuts the child's own path from the front of the row's path. With prefix "users/" and key
    // "abc" that is 9 bytes, so "users/abc/gold" is placed at "gold", while "users/abc-d" has '-'
    // at byte 9 and is skipped.
    std::string_view base(full.data(), std::min(full.size(), prefix.size() + keys[i].size()));
    std::optional<std::string_view> rel = Below(full, base);
    if (rel && !PlaceLeaf(values[i], *rel, rows.ColumnView(2), full, error)) ok = false;
  }
  rows.Reset();
  if (rc != SQLITE_DONE) {
    error = SqlError();
    return false;
  }
  out.reserve(keys.size());
  // Keys for which no leaf was found are dropped, so `out` can be shorter than `keys`.
  for (size_t i = 0; i < keys.size(); ++i)
    if (!values[i].is_null()) out.emplace_back(std::move(keys[i]), std::move(values[i]));
  return ok;
}

// Inserts the node's row and then recurses into its children. The INSERT fails on an existing
// path, so Put must have deleted the old subtree.
bool SqliteStore::InsertTree(const std::string& path, const nlohmann::json& value, std::string& error) {
  QV_STMT(ins,
          "INSERT INTO node(path, parent, name, ksort, gparent, pksort, vsort, raw) "
          "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
  std::string parent = ParentPath(path), name = LastKey(path);
  ins.Text(1, path).Text(2, parent).Text(3, name).Blob(4, EncodeKeyOrder(name));
  // A top-level node gets NULL rather than "" as gparent, because "" is what the root's
  // grandchildren carry and what a query on the root looks up.
  if (parent.empty())
    ins.Null(5).Null(6);
  else
    ins.Text(5, ParentPath(parent)).Blob(6, EncodeKeyOrder(LastKey(parent)));
  if (value.is_object()) {
    ins.Blob(7, kObjectOrder).Null(8);
  } else {
    // The seam refuses malformed text before it gets here; a direct caller gets an error, not a throw.
    if (value.is_string() && !IsValidUtf8(value.get_ref<const std::string&>())) {
      ins.Reset();
      error = "text at " + Printable(path) + " is not valid UTF-8";
      return false;
    }
    ins.Blob(7, EncodeValueOrder(value)).Text(8, value.dump());
  }
  if (!ins.Run()) {
    error = SqlError();
    return false;
  }
  // The recursion binds the same cached statement again, which works only because Run has already
  // reset it.
  if (value.is_object())
    for (auto it = value.begin(); it != value.end(); ++it)
      if (!InsertTree(JoinPath(path, it.key()), it.value(), error)) return false;
  return true;
}

// Walks down from the top: for "a/b/c" it handles "a", then "a/b", and stops when no slash is
// left. A missing ancestor is inserted as an object, a leaf is turned into one, and an existing
// object row is left alone by the WHERE.
bool SqliteStore::EnsureAncestors(const std::string& path, std::string& error) {
  QV_STMT(up,
          "INSERT INTO node(path, parent, name, ksort, gparent, pksort, vsort, raw) "
          "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, NULL) "
          "ON CONFLICT(path) DO UPDATE SET vsort = excluded.vsort, raw = NULL WHERE raw IS NOT NULL");
  std::string anc;
  size_t i = 0;
  while (true) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) return true;
    std::string parent = anc;
    anc = path.substr(0, j);
    std::string name = LastKey(anc);
    up.Text(1, anc).Text(2, parent).Text(3, name).Blob(4, EncodeKeyOrder(name));
    if (parent.empty())
      up.Null(5).Null(6);
    else
      up.Text(5, ParentPath(parent)).Blob(6, EncodeKeyOrder(LastKey(parent)));
    up.Blob(7, kObjectOrder);
    if (!up.Run()) {
      error = SqlError();
      return false;
    }
    i = j + 1;
  }
}

bool SqliteStore::PruneAncestors(const std::string& path, std::string& error) {
  QV_STMT(del,
          "DELETE FROM node WHERE path = ?1 AND raw IS NULL "
          "AND NOT EXISTS (SELECT 1 FROM node WHERE parent = ?1)");
  for (std::string anc = ParentPath(path); !anc.empty(); anc = ParentPath(anc)) {
    if (!del.Text(1, anc).Run()) {
      error = SqlError();
      return false;
    }
    // The first ancestor that stays ends the walk, since those above it still have a child. After
    // removing "a/b/c" beside an existing "a/d", "a/b" is deleted, "a" is kept and the loop stops.
    if (sqlite3_changes(db_) == 0) break;
  }
  return true;
}

bool SqliteStore::Put(const std::string& path, const nlohmann::json& value, std::string& error) {
  if (path.empty()) {
    if (!Exec("DELETE FROM node", error)) return false;
    if (value.is_object())
      for (auto it = value.begin(); it != value.end(); ++it)
        if (!InsertTree(it.key(), it.value(), error)) return false;
    return true;
  }
  // The node and its descendants are deleted separately, because a single range from "a" to "a0"
  // would also take the sibling "a-b".
  QV_STMT(delSelf, "DELETE FROM node WHERE path = ?1");
  QV_STMT(delBelow, "DELETE FROM node WHERE path >= ?1 AND path < ?2");
  if (!delSelf.Text(1, path).Run() || !delBelow.Text(1, Low(path)).Text(2, High(path)).Run()) {
    error = SqlError();
    return false;
  }
  if (value.is_null()) return PruneAncestors(path, error);
  return EnsureAncestors(path, error) && InsertTree(path, value, error);
}

StoreStatus SqliteStore::Get(const std::string& path, nlohmann::json& out) {
  std::string error;
  if (!ReadTree(path, out, error)) return StoreStatus::Fail("database " + file_ + ": " + error);
  return StoreStatus::Ok();
}

StoreStatus SqliteStore::Update(const std::vector<StoreWrite>& writes) {
  if (readOnly_) return StoreStatus::Fail("database " + file_ + " is open for reading only");
  for (const StoreWrite& w : writes)
    if (StoreStatus st = CheckRootWrite(w.path, w.value); !st.ok()) return st;
  std::string error;
  // All writes share this one transaction, so a failure in a later write also undoes the earlier
  // ones.
  if (!Begin(error)) return Finish(false, error);
  bool ok = true;
  for (const StoreWrite& w : writes)
    if (!(ok = Put(w.path, w.value, error))) break;
  return Finish(ok, error);
}

StoreStatus SqliteStore::CompareAndSet(const std::string& path, const nlohmann::json& expected,
                                       const nlohmann::json& value, bool& swapped) {
  swapped = false;
  if (readOnly_) return StoreStatus::Fail("database " + file_ + " is open for reading only");
  if (StoreStatus st = CheckRootWrite(path, value); !st.ok()) return st;
  std::string error;
  if (!Begin(error)) return Finish(false, error);
  nlohmann::json current;
  bool ok = ReadTree(path, current, error);
  // The read and the write happen under the write lock taken by Begin, so nothing can change the
  // node in between. A mismatch is no error: the empty transaction commits and `swapped` stays
  // false.
  if (ok && current == expected) {
    ok = Put(path, value, error);
    swapped = ok;
  }
  StoreStatus st = Finish(ok, error);
  // A failed commit has undone the write, so the swap must not be reported.
  if (!st.ok()) swapped = false;
  return st;
}

StoreStatus SqliteStore::Query(const std::string& path, const QuerySpec& spec, StoreChildren& out) {
  out.clear();
  std::string error;
  bool ok;
  // The indexed paths pick keys in one statement and read the values in another; the scope makes
  // both see the same state of the file.
  ReadScope scope(*this);
  if (spec.order == QuerySpec::Order::Key) {
    ok = QueryByKeyIndex(path, spec, out, error);
  } else {
    std::string child = CanonicalPath(spec.childPath, error);
    if (!error.empty()) return StoreStatus::Fail(error);
    if (child.find('/') == std::string::npos) {
      ok = QueryByChildIndex(path, spec, child, out, error);
    } else {
      // A nested child path has no index; read the node and order it in memory.
      nlohmann::json node;
      ok = ReadTree(path, node, error);
      if (ok) EvaluateQuery(node, spec, out);
    }
  }
  if (!ok) {
    out.clear();
    return StoreStatus::Fail("database " + file_ + ": " + error);
  }
  return StoreStatus::Ok();
}

namespace {
// Lower and upper limits that no encoding passes: encodings start with a class byte 0..5.
const std::string kBottom;
// Bound when a query has no upper limit, so the same statement serves queries with and without
// bounds.
const std::string kTop(1, '\x7f');
}  // namespace

bool SqliteStore::QueryByKeyIndex(const std::string& path, const QuerySpec& spec, StoreChildren& out,
                                  std::string& error) {
  EncodedBounds b;
  if (!EncodeBounds(spec, b, error)) return false;
  QV_STMT(asc,
          "SELECT name FROM node WHERE parent = ?1 AND ksort >= ?2 AND ksort <= ?3 "
          "ORDER BY ksort LIMIT ?4");
  QV_STMT(desc,
          "SELECT name FROM node WHERE parent = ?1 AND ksort >= ?2 AND ksort <= ?3 "
          "ORDER BY ksort DESC LIMIT ?4");
  bool last = spec.limitToLast.has_value();
  Stmt& s = last ? desc : asc;
  // SQLite takes a negative LIMIT as no limit. For the last n, the index is read backwards and the
  // names are reversed afterwards: the last 2 of 1 to 5 arrive as 5, 4 and leave as 4, 5.
  int64_t limit = last ? *spec.limitToLast : spec.limitToFirst ? *spec.limitToFirst : -1;
  s.Text(1, path).Blob(2, b.start.value_or(kBottom)).Blob(3, b.end.value_or(kTop)).Int(4, limit);
  std::vector<std::string> names;
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) names.push_back(s.Column(0));
  s.Reset();
  if (rc != SQLITE_DONE) {
    error = SqlError();
    return false;
  }
  if (last) std::reverse(names.begin(), names.end());
  return ReadChildren(path, std::move(names), out, error);
}

bool SqliteStore::QueryByChildIndex(const std::string& path, const QuerySpec& spec, const std::string& child,
                                    StoreChildren& out, std::string& error) {
  EncodedBounds b;
  if (!EncodeBounds(spec, b, error)) return false;
  QV_STMT(asc,
          "SELECT path FROM node WHERE gparent = ?1 AND name = ?2 AND vsort >= ?3 AND vsort <= ?4 "
          "ORDER BY vsort, pksort LIMIT ?5");
  // Both columns descend, so reversing the rows restores key order among equal values too.
  QV_STMT(desc,
          "SELECT path FROM node WHERE gparent = ?1 AND name = ?2 AND vsort >= ?3 AND vsort <= ?4 "
          "ORDER BY vsort DESC, pksort DESC LIMIT ?5");
  bool last = spec.limitToLast.has_value();
  std::optional<size_t> limit = last ? spec.limitToLast : spec.limitToFirst;
  Stmt& s = last ? desc : asc;
  s.Text(1, path).Text(2, child).Blob(3, b.start.value_or(kBottom)).Blob(4, b.end.value_or(kTop));
  s.Int(5, limit ? static_cast<int64_t>(*limit) : -1);
  // The key is the path segment between `path` and the child name.
  size_t skip = path.empty() ? 0 : path.size() + 1;
  std::vector<std::string> present;
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) {
    std::string p = s.Column(0);
    // With path "users", child "gold" and p "users/abc/gold", skip is 6 and the length is 14 - 6 -
    // 4 - 1 = 3, which leaves "abc".
    present.push_back(p.substr(skip, p.size() - skip - child.size() - 1));
  }
  s.Reset();
  if (rc != SQLITE_DONE) {
    error = SqlError();
    return false;
  }
  if (last) std::reverse(present.begin(), present.end());

  // Children without the ordering child are not in the index; they sort first (as null), so they
  // count only when the window starts at null and the limit is not filled by indexed children.
  const std::string nullOrder = EncodeValueOrder(nullptr);
  bool nullInWindow = (!b.start || *b.start <= nullOrder) && (!b.end || nullOrder <= *b.end);
  std::vector<std::string> missing;
  // When indexed children alone fill a last-limit, the missing ones would be cut anyway. Under a
  // first-limit they must be looked up even then, because they take the front places.
  if (nullInWindow && !(last && limit && present.size() >= *limit)) {
    QV_STMT(miss,
            "SELECT name FROM node AS c WHERE c.parent = ?1 AND NOT EXISTS "
            "(SELECT 1 FROM node WHERE path = c.path || '/' || ?2) ORDER BY c.ksort");
    miss.Text(1, path).Text(2, child);
    while ((rc = miss.Step()) == SQLITE_ROW) missing.push_back(miss.Column(0));
    miss.Reset();
    if (rc != SQLITE_DONE) {
      error = SqlError();
      return false;
    }
  }
  std::vector<std::string> keys = std::move(missing);
  keys.insert(keys.end(), present.begin(), present.end());
  size_t from = 0, to = keys.size();
  if (spec.limitToFirst) to = std::min(to, *spec.limitToFirst);
  // With missing m and n, indexed p and a last-limit of 2, there are 3 keys, from becomes 1, and n
  // and p are kept.
  if (spec.limitToLast && *spec.limitToLast < to) from = to - *spec.limitToLast;
  std::vector<std::string> chosen(std::make_move_iterator(keys.begin() + from),
                                  std::make_move_iterator(keys.begin() + to));
  return ReadChildren(path, std::move(chosen), out, error);
}

// Gives "ok" for an intact database, otherwise the findings joined by "; " or the SQL error.
// Unlike the quick check in Open, it also compares index contents with the table, which takes
// longer.
std::string SqliteStore::IntegrityCheck() {
  Stmt& s = Prepare("PRAGMA integrity_check");
  if (!s.ok()) return SqlError();
  std::string result;
  while (s.Step() == SQLITE_ROW) {
    if (!result.empty()) result += "; ";
    result += s.Column(0);
  }
  s.Reset();
  return result;
}

}  // namespace qv
