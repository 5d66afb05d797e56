/*
 * Turns paths of a JSON tree into rows of one table and back. OpenPgBackend opens the pool,
 * prepares the table and starts the backend; each request then borrows a connection through Lease
 * and works through Ops, whose statements run inside whatever transaction the caller has opened.
 * Put splits a value into one row per node, and reads rebuild values from the leaf rows alone.
 * Errors travel in a PgError that the caller owns, and its SQLSTATE decides whether Transact runs
 * the unit again. A separate thread with its own connection hears the notifications and publishes
 * the changed paths.
 */
#include "server/PgBackend.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <thread>

#include "platform/db/DbPath.h"
#include "platform/db/JsonOrder.h"
#include "platform/db/QueryEval.h"

namespace qv::server {
namespace {

using nlohmann::json;

// A leaf keeps its JSON text in raw; an object has raw NULL and exists through the rows below it.
// The "C" collation compares bytes, which the path ranges rely on: '0' is the byte right after
// '/', so everything below "a" lies between "a/" and "a0".
const char* kSchema = R"(
SET client_min_messages = warning;
CREATE TABLE IF NOT EXISTS qv_node(
  path    text COLLATE "C" PRIMARY KEY,
  parent  text COLLATE "C" NOT NULL,
  name    text COLLATE "C" NOT NULL,
  ksort   bytea NOT NULL,
  gparent text COLLATE "C",
  pksort  bytea,
  vsort   bytea NOT NULL,
  raw     text
);
CREATE INDEX IF NOT EXISTS qv_node_by_key ON qv_node(parent, ksort);
CREATE INDEX IF NOT EXISTS qv_node_by_child ON qv_node(gparent, name, vsort, pksort);
)";
// Every object row gets this same vsort, so objects tie in a child query and pksort decides their
// order.
const std::string kObjectOrder(1, '\x05');
// Stands in for a missing upper bound, so it has to sort after every encoded key and value.
const std::string kTop(1, '\x7f');

// One statement parameter. libpq reads a text value up to its NUL and ignores the length, so
// encoded sort keys, which may hold any byte, go as binary.
struct Param {
  std::string value;
  bool binary = false;
  bool null = false;
};
Param T(std::string v) {
  return {std::move(v), false, false};
}
Param B(std::string v) {
  return {std::move(v), true, false};
}
Param N() {
  return {{}, false, true};
}

// A failed statement, with SQLSTATE kept so that serialization failures can be retried.
struct PgError {
  std::string message, state;
};

// Owns the PGresult; copying is deleted because two owners would clear it twice.
class Result {
 public:
  explicit Result(PGresult* r) : r_(r) {}
  ~Result() { PQclear(r_); }
  Result(const Result&) = delete;
  PGresult* get() const { return r_; }
  int Rows() const { return PQntuples(r_); }
  // The view points into the result's memory and is valid only while this Result lives.
  std::string_view Text(int row, int col) const {
    return {PQgetvalue(r_, row, col), static_cast<size_t>(PQgetlength(r_, row, col))};
  }
  bool Null(int row, int col) const { return PQgetisnull(r_, row, col); }

 private:
  PGresult* r_;
};

// Returns null on failure with err filled, and leaves err untouched on success, which Transact
// relies on when it tests for an empty message. The pointer arrays borrow from ps, which outlives
// the call. Parameter types are left for the server to infer, and results come back as text.
std::unique_ptr<Result> Exec(PGconn* c, const std::string& sql, const std::vector<Param>& ps, PgError& err) {
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  for (auto& p : ps) {
    values.push_back(p.null ? nullptr : p.value.data());
    lengths.push_back(static_cast<int>(p.value.size()));
    formats.push_back(p.binary ? 1 : 0);
  }
  auto r = std::make_unique<Result>(PQexecParams(c, sql.c_str(), static_cast<int>(ps.size()), nullptr,
                                                 values.data(), lengths.data(), formats.data(), 0));
  ExecStatusType st = PQresultStatus(r->get());
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
    // There is no SQLSTATE when the failure arose in the client, such as a lost connection; the
    // empty state then matches no retry code.
    const char* state = PQresultErrorField(r->get(), PG_DIAG_SQLSTATE);
    err.state = state ? state : "";
    err.message = PQerrorMessage(c);
    return nullptr;
  }
  return r;
}

bool Run(PGconn* c, const std::string& sql, const std::vector<Param>& ps, PgError& err) {
  return Exec(c, sql, ps, err) != nullptr;
}

// Session settings of every connection. The statements are small index walks whose row estimates
// for path ranges are far too high; compiling them (JIT) would cost more than running them.
void SetUpSession(PGconn* c) {
  PgError ignored;
  Run(c, "SET jit = off", {}, ignored);
}

// Sets one leaf inside root, creating objects on the way: rel "a/b" with raw 5 turns null into
// {"a":{"b":5}}. An empty rel replaces root itself. Returns false when raw does not parse, leaving
// root as it was.
bool PlaceLeaf(json& root, std::string_view rel, std::string_view raw) {
  json leaf = json::parse(raw, nullptr, false);
  if (leaf.is_discarded()) return false;
  json* cur = &root;
  size_t i = 0;
  while (!rel.empty()) {
    size_t j = rel.find('/', i);
    std::string key(rel.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i));
    // Indexing a number or string by key would throw, so whatever stands in the way becomes an
    // object first.
    if (!cur->is_object()) *cur = json::object();
    cur = &(*cur)[key];
    if (j == std::string_view::npos) break;
    i = j + 1;
  }
  *cur = std::move(leaf);
  return true;
}

// The part of full below base: empty for base itself, nullopt for a sibling that merely shares the
// prefix. The range from "a" to "a0" also catches "a-b", because '-' sorts before '/'. full must
// begin with base.
std::optional<std::string_view> Below(std::string_view full, std::string_view base) {
  if (full.size() == base.size()) return std::string_view();
  if (full[base.size()] != '/') return std::nullopt;
  return full.substr(base.size() + 1);
}

// Builds a PostgreSQL text[] literal. Quoting every key keeps commas, braces, spaces and the word
// NULL as plain text; only quotes and backslashes then need escaping.
std::string ArrayLiteral(const std::vector<std::string>& keys) {
  std::string out = "{";
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i) out += ',';
    out += '"';
    for (char ch : keys[i]) {
      if (ch == '"' || ch == '\\') out += '\\';
      out += ch;
    }
    out += '"';
  }
  return out + "}";
}

// The statements of one connection; every method runs inside whatever transaction is open on it.
class Ops {
 public:
  explicit Ops(PGconn* c) : c_(c) {}

  // Rebuilds the subtree from its leaves in one statement; objects appear as PlaceLeaf walks
  // through them. When no leaf matches, out stays null and the call still succeeds.
  bool ReadTree(const std::string& path, json& out, PgError& err) {
    out = nullptr;
    auto r =
        path.empty()
            ? Exec(c_, "SELECT path, raw FROM qv_node WHERE raw IS NOT NULL", {}, err)
            : Exec(c_, "SELECT path, raw FROM qv_node WHERE path >= $1 AND path < $2 AND raw IS NOT NULL",
                   {T(path), T(path + "0")}, err);
    if (!r) return false;
    for (int i = 0; i < r->Rows(); ++i) {
      std::string_view full = r->Text(i, 0);
      auto rel = path.empty() ? std::optional(full) : Below(full, path);
      if (rel && !PlaceLeaf(out, *rel, r->Text(i, 1))) {
        err.message = "stored value at " + std::string(full) + " is not JSON";
        return false;
      }
    }
    return true;
  }

  // Reads many child subtrees in one round trip. The ordinality column carries each key's
  // position, so the output follows the order of keys, which Query has already put in window
  // order.
  bool ReadChildren(const std::string& path, std::vector<std::string> keys, StoreChildren& out,
                    PgError& err) {
    out.clear();
    if (keys.empty()) return true;
    std::string prefix = path.empty() ? std::string() : path + "/";
    auto r = Exec(c_,
                  "SELECT k.i, n.path, n.raw FROM unnest($2::text[]) WITH ORDINALITY AS k(name, i) "
                  "JOIN qv_node AS n ON n.path >= $1 || k.name AND n.path < $1 || k.name || '0' "
                  "WHERE n.raw IS NOT NULL ORDER BY k.i, n.path",
                  {T(prefix), T(ArrayLiteral(keys))}, err);
    if (!r) return false;
    std::vector<json> values(keys.size());
    for (int row = 0; row < r->Rows(); ++row) {
      // Ordinality counts from 1.
      size_t i = std::stoul(std::string(r->Text(row, 0))) - 1;
      if (i >= keys.size()) continue;
      std::string_view full = r->Text(row, 1);
      std::string_view base(full.data(), std::min(full.size(), prefix.size() + keys[i].size()));
      auto rel = Below(full, base);
      if (rel && !PlaceLeaf(values[i], *rel, r->Text(row, 2))) {
        err.message = "stored value at " + std::string(full) + " is not JSON";
        return false;
      }
    }
    // A key without any leaf is left out instead of being returned as null.
    for (size_t i = 0; i < keys.size(); ++i)
      if (!values[i].is_null()) out.emplace_back(std::move(keys[i]), std::move(values[i]));
    return true;
  }

  // Finds the keys of the window in an index, then loads only those children. A key order needs
  // one range scan; a child order must also place the children that lack the child.
  bool Query(const std::string& path, const QuerySpec& spec, StoreChildren& out, PgError& err) {
    std::string e;
    EncodedBounds b;
    if (!EncodeBounds(spec, b, e)) {
      err.message = e;
      return false;
    }
    bool last = spec.limitToLast.has_value();
    std::optional<size_t> limit = last ? spec.limitToLast : spec.limitToFirst;
    // LIMIT NULL means no limit, so one statement text serves both cases.
    Param lim = limit ? T(std::to_string(*limit)) : N();
    if (spec.order == QuerySpec::Order::Key) {
      auto r = Exec(
          c_,
          std::string(
              "SELECT name FROM qv_node WHERE parent = $1 AND ksort >= $2 AND ksort <= $3 ORDER BY ksort") +
              (last ? " DESC" : "") + " LIMIT $4",
          {T(path), B(b.start.value_or("")), B(b.end.value_or(kTop)), lim}, err);
      if (!r) return false;
      std::vector<std::string> names;
      for (int i = 0; i < r->Rows(); ++i) names.emplace_back(r->Text(i, 0));
      // limitToLast scans backwards so that LIMIT keeps the far end: of a, b, c with limit 2 it
      // yields c, b, and the result must be ascending.
      if (last) std::reverse(names.begin(), names.end());
      return ReadChildren(path, std::move(names), out, err);
    }
    std::string child = CanonicalPath(spec.childPath, e);
    // The index reaches only a direct child of each record (gparent, name), so a deeper child path
    // loads the whole node and is evaluated in memory.
    if (child.find('/') != std::string::npos) {
      json node;
      if (!ReadTree(path, node, err)) return false;
      EvaluateQuery(node, spec, out);
      return true;
    }
    auto r =
        Exec(c_,
             std::string(
                 "SELECT path FROM qv_node WHERE gparent = $1 AND name = $2 AND vsort >= $3 AND vsort <= $4 "
                 "ORDER BY vsort") +
                 (last ? " DESC, pksort DESC" : ", pksort") + " LIMIT $5",
             {T(path), T(child), B(b.start.value_or("")), B(b.end.value_or(kTop)), lim}, err);
    if (!r) return false;
    size_t skip = path.empty() ? 0 : path.size() + 1;
    std::vector<std::string> present;
    for (int i = 0; i < r->Rows(); ++i) {
      std::string p(r->Text(i, 0));
      // Cuts the record's key out of the path: for path "rank" and child "rankPoint",
      // "rank/u1/rankPoint" has 17 characters, skip is 5, and 17 - 5 - 9 - 1 = 2 characters give
      // "u1".
      present.push_back(p.substr(skip, p.size() - skip - child.size() - 1));
    }
    if (last) std::reverse(present.begin(), present.end());
    const std::string nullOrder = EncodeValueOrder(nullptr);
    // A record without the child has no row in the index scan but counts as null, so it belongs to
    // the result only if null lies within the bounds.
    bool nullInWindow = (!b.start || *b.start <= nullOrder) && (!b.end || nullOrder <= *b.end);
    std::vector<std::string> keys;
    // Nulls come before all present values, so once limitToLast is filled by present ones, no null
    // could survive the cut and the lookup is skipped.
    if (nullInWindow && !(last && limit && present.size() >= *limit)) {
      auto m = Exec(c_,
                    "SELECT c.name FROM qv_node AS c WHERE c.parent = $1 AND NOT EXISTS "
                    "(SELECT 1 FROM qv_node WHERE path = c.path || '/' || $2) ORDER BY c.ksort",
                    {T(path), T(child)}, err);
      if (!m) return false;
      for (int i = 0; i < m->Rows(); ++i) keys.emplace_back(m->Text(i, 0));
    }
    keys.insert(keys.end(), present.begin(), present.end());
    // The SQL limit covered only the present values, so the merged list is cut again. With
    // limitToFirst 3, two missing and three present give five keys, of which both missing and one
    // present stay; with limitToLast 3, two missing and two present give from = 1.
    size_t from = 0, to = keys.size();
    if (spec.limitToFirst) to = std::min(to, *spec.limitToFirst);
    if (spec.limitToLast && *spec.limitToLast < to) from = to - *spec.limitToLast;
    std::vector<std::string> chosen(keys.begin() + from, keys.begin() + to);
    return ReadChildren(path, std::move(chosen), out, err);
  }

  // Replaces the node: the old subtree goes first, so InsertRows can use plain inserts without
  // meeting an existing path. It takes several statements and must run inside a transaction, or
  // readers could see the gap between them.
  bool Put(const std::string& path, const json& value, PgError& err) {
    if (path.empty()) {
      if (!Run(c_, "DELETE FROM qv_node", {}, err)) return false;
    } else if (!Run(c_, "DELETE FROM qv_node WHERE path = $1 OR (path >= $2 AND path < $3)",
                    {T(path), T(path + "/"), T(path + "0")}, err)) {
      return false;
    }
    // Removing a node may leave its ancestors empty. They are deleted upwards until one still has
    // children, where the walk stops because everything above it then has a child too.
    if (value.is_null()) {
      for (std::string anc = ParentPath(path); !anc.empty(); anc = ParentPath(anc)) {
        auto r = Exec(c_,
                      "DELETE FROM qv_node WHERE path = $1 AND raw IS NULL AND NOT EXISTS "
                      "(SELECT 1 FROM qv_node WHERE parent = $1)",
                      {T(anc)}, err);
        if (!r) return false;
        if (std::string(PQcmdTuples(r->get())) == "0") break;
      }
      return true;
    }
    std::vector<std::vector<Param>> rows;
    // Ancestors become objects.
    for (std::string anc = ParentPath(path); !anc.empty(); anc = ParentPath(anc)) {
      // Inserts a missing ancestor or turns a leaf into an object. The WHERE clause keeps
      // ancestors that are already objects from being updated by each write below them.
      auto row = RowFor(anc, json::object());
      std::string sql =
          "INSERT INTO qv_node(path, parent, name, ksort, gparent, pksort, vsort, raw) "
          "VALUES($1,$2,$3,$4,$5,$6,$7,NULL) "
          "ON CONFLICT(path) DO UPDATE SET vsort = excluded.vsort, raw = NULL WHERE qv_node.raw IS NOT NULL";
      // This statement writes raw as a literal NULL and takes seven parameters; the server refuses
      // a surplus eighth.
      row.pop_back();
      if (!Run(c_, sql, row, err)) return false;
    }
    // The root has no row of its own, so its members are collected as top-level nodes.
    if (path.empty()) {
      if (value.is_object())
        for (auto it = value.begin(); it != value.end(); ++it) Collect(it.key(), it.value(), rows);
    } else {
      Collect(path, value, rows);
    }
    return InsertRows(rows, err);
  }

 private:
  // Parameters in the column order of the INSERT statements. For "rank/u1/rankPoint" the parent is
  // "rank/u1", gparent is "rank" and pksort encodes "u1". A top-level node has NULL in gparent and
  // pksort, while a node on the second level has an empty gparent, which is what a child query at
  // the root looks for.
  static std::vector<Param> RowFor(const std::string& path, const json& value) {
    std::string parent = ParentPath(path), name = LastKey(path);
    std::vector<Param> row{T(path), T(parent), T(name), B(EncodeKeyOrder(name))};
    if (parent.empty()) {
      row.push_back(N());
      row.push_back(N());
    } else {
      row.push_back(T(ParentPath(parent)));
      row.push_back(B(EncodeKeyOrder(LastKey(parent))));
    }
    if (value.is_object()) {
      row.push_back(B(kObjectOrder));
      row.push_back(N());
    } else {
      row.push_back(B(EncodeValueOrder(value)));
      row.push_back(T(value.dump()));
    }
    return row;
  }
  static void Collect(const std::string& path, const json& value, std::vector<std::vector<Param>>& rows) {
    rows.push_back(RowFor(path, value));
    if (value.is_object())
      for (auto it = value.begin(); it != value.end(); ++it)
        Collect(JoinPath(path, it.key()), it.value(), rows);
  }
  // A statement can bind at most 65535 parameters; 500 rows of 8 use 4000. 1200 rows go out as
  // 500, 500 and 200, and an empty list sends nothing.
  bool InsertRows(const std::vector<std::vector<Param>>& rows, PgError& err) {
    constexpr size_t kBatch = 500;
    for (size_t at = 0; at < rows.size(); at += kBatch) {
      std::string sql = "INSERT INTO qv_node(path, parent, name, ksort, gparent, pksort, vsort, raw) VALUES";
      std::vector<Param> ps;
      for (size_t i = at; i < std::min(rows.size(), at + kBatch); ++i) {
        sql += i == at ? "(" : ",(";
        for (int k = 0; k < 8; ++k) {
          sql += (k ? ",$" : "$") + std::to_string(ps.size() + 1);
          ps.push_back(rows[i][k]);
        }
        sql += ")";
      }
      if (!Run(c_, sql, ps, err)) return false;
    }
    return true;
  }

  PGconn* c_;
};

// The reads a unit may do inside its transaction. Failures also land in err_, shared with
// Transact, so a failed read stops the commit even if the unit ignores the returned status.
class PgView final : public ReadView {
 public:
  PgView(Ops& ops, PgError& err) : ops_(ops), err_(err) {}
  StoreStatus Get(const std::string& path, json& out) override {
    return ops_.ReadTree(path, out, err_) ? StoreStatus::Ok() : StoreStatus::Fail(err_.message);
  }
  StoreStatus Query(const std::string& path, const QuerySpec& spec, StoreChildren& out) override {
    return ops_.Query(path, spec, out, err_) ? StoreStatus::Ok() : StoreStatus::Fail(err_.message);
  }

 private:
  Ops& ops_;
  PgError& err_;
};

class PgBackend final : public Backend {
 public:
  // Servers on one schema share the channel `channel` (one per schema, so that trees in other schemas
  // of the same database stay apart).
  PgBackend(std::string url, std::vector<PGconn*> pool, std::string channel)
      : url_(std::move(url)), channel_(std::move(channel)), free_(std::move(pool)) {
    // Started in the body, when the members that Listen uses are already constructed.
    listener_ = std::thread([this] { Listen(); });
  }
  // The listener looks at stop_ between its short waits, so the join does not hang on an idle
  // connection. Only connections in free_ are closed; no call may still hold a lease.
  ~PgBackend() override {
    stop_ = true;
    listener_.join();
    for (PGconn* c : free_) PQfinish(c);
  }

  // Runs the unit, its writes and the notification as one transaction. The unit can run many
  // times, so it must leave no effects outside its result, and it must read through the view it is
  // given.
  StoreStatus Transact(const Unit& unit) override {
    Lease lease(*this);
    if (!lease.conn) return StoreStatus::Fail("no database connection");
    for (int attempt = 0;; ++attempt) {
      PgError err;
      Ops ops(lease.conn);
      if (!Run(lease.conn, "BEGIN ISOLATION LEVEL SERIALIZABLE", {}, err)) return Fail(lease, err);
      PgView view(ops, err);
      err = {};
      UnitResult r = unit(view);
      bool ok = err.message.empty();
      if (ok && r.apply && !r.writes.empty()) {
        for (auto& w : r.writes)
          if (!(ok = ops.Put(w.path, w.value, err))) break;
        if (ok) {
          json paths = json::array();
          for (auto& w : r.writes) paths.push_back(w.path);
          std::string payload = paths.dump();
          // PostgreSQL by default requires a payload shorter than 8000 bytes. The empty path names
          // the root.
          if (payload.size() > 7000) payload = "[\"\"]";  // too many to name: everything may have changed
          // Notifications are delivered only on commit, so a unit that rolls back or is retried
          // announces nothing for the failed attempt.
          ok = Run(lease.conn, "SELECT pg_notify($1, $2)", {T(channel_), T(payload)}, err);
        }
      }
      // COMMIT itself can report a serialization failure, which is why its result takes the same
      // retry path as the statements.
      if (ok && Run(lease.conn, r.apply ? "COMMIT" : "ROLLBACK", {}, err)) return StoreStatus::Ok();
      PgError ignored;
      // Ends the aborted transaction so that the next BEGIN works. Its own error goes elsewhere to
      // keep the first cause in err.
      Run(lease.conn, "ROLLBACK", {}, ignored);
      // Serialization failures and deadlocks: run the unit again on fresh data.
      if ((err.state == "40001" || err.state == "40P01") && attempt < 200) {
        // Waits 50 microseconds after the first attempt, rising to 1000 after the twentieth, then
        // starts again at 50.
        std::this_thread::sleep_for(std::chrono::microseconds(50 * (attempt % 20 + 1)));
        continue;
      }
      return Fail(lease, err);
    }
  }

  // A single statement sees one snapshot by itself, so no explicit transaction is opened.
  StoreStatus Get(const std::string& path, json& out) override {
    Lease lease(*this);
    if (!lease.conn) return StoreStatus::Fail("no database connection");
    PgError err;
    Ops ops(lease.conn);
    if (ops.ReadTree(path, out, err)) return StoreStatus::Ok();
    return Fail(lease, err);
  }

  StoreStatus Query(const std::string& path, const QuerySpec& spec, StoreChildren& out) override {
    Lease lease(*this);
    if (!lease.conn) return StoreStatus::Fail("no database connection");
    PgError err;
    Ops ops(lease.conn);
    // One snapshot for the index read and the subtrees.
    bool ok = Run(lease.conn, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", {}, err) &&
              ops.Query(path, spec, out, err) && Run(lease.conn, "COMMIT", {}, err);
    if (ok) return StoreStatus::Ok();
    PgError ignored;
    // Without this the connection would go back to the pool inside a failed transaction and break
    // the next borrower.
    Run(lease.conn, "ROLLBACK", {}, ignored);
    return Fail(lease, err);
  }

  std::string Describe() const override { return "postgresql"; }

 private:
  // Borrows a connection for one call and returns it on destruction, waiting while the pool is
  // empty. Taking a second lease while holding one can wait forever when all connections are out.
  struct Lease {
    PgBackend& b;
    PGconn* conn = nullptr;
    explicit Lease(PgBackend& backend) : b(backend) {
      std::unique_lock lock(b.mutex_);
      b.cv_.wait(lock, [&] { return !b.free_.empty(); });
      conn = b.free_.back();
      b.free_.pop_back();
      // This reads the state libpq last knew, without a round trip. A reset opens a new session,
      // so the settings have to be applied again.
      if (PQstatus(conn) != CONNECTION_OK) {
        PQreset(conn);
        SetUpSession(conn);
      }
    }
    ~Lease() {
      std::lock_guard lock(b.mutex_);
      b.free_.push_back(conn);
      b.cv_.notify_one();
    }
  };

  // Revives a broken connection before the lease returns it. Call it after any ROLLBACK, once the
  // connection is no longer needed for the failed work.
  StoreStatus Fail(Lease& lease, const PgError& err) {
    if (PQstatus(lease.conn) != CONNECTION_OK) {
      PQreset(lease.conn);
      SetUpSession(lease.conn);
    }
    return StoreStatus::Fail("postgresql: " + err.message);
  }

  // One connection LISTENs; every notification (ours included) reaches this server's listeners.
  void Listen() {
    // This connection stays outside the pool, since LISTEN belongs to a session and must last as
    // long as the server.
    PGconn* c = nullptr;
    while (!stop_) {
      if (!c || PQstatus(c) != CONNECTION_OK) {
        if (c) PQfinish(c);
        c = PQconnectdb(url_.c_str());
        PgError err;
        if (PQstatus(c) != CONNECTION_OK || !Run(c, "LISTEN " + channel_, {}, err)) {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          continue;
        }
        changes_.Publish({""});  // after a gap anything may have changed
      }
      pollfd p{PQsocket(c), POLLIN, 0};
      // The timeout of 100 ms lets the loop notice stop_ when nothing arrives.
      if (::poll(&p, 1, 100) <= 0) continue;
      if (!PQconsumeInput(c)) continue;
      // One read can bring several notifications, so the queue is drained before polling again.
      // The payload is parsed before its memory is freed, and one that is not a JSON list of texts
      // publishes nothing.
      while (PGnotify* n = PQnotifies(c)) {
        json paths = json::parse(n->extra, nullptr, false);
        PQfreemem(n);
        std::vector<std::string> list;
        if (paths.is_array())
          for (auto& p : paths)
            if (p.is_string()) list.push_back(p.get<std::string>());
        if (!list.empty()) changes_.Publish(list);
      }
    }
    if (c) PQfinish(c);
  }

  std::string url_;
  std::string channel_;
  // Guards free_; cv_ is signalled when a lease returns a connection.
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<PGconn*> free_;
  std::atomic<bool> stop_{false};
  std::thread listener_;
};

}  // namespace

// connections must be at least 1, because pool[0] prepares the schema. On failure every connection
// opened so far is closed and error is set.
std::unique_ptr<Backend> OpenPgBackend(const std::string& url, std::string& error, int connections) {
  std::vector<PGconn*> pool;
  for (int i = 0; i < connections; ++i) {
    PGconn* c = PQconnectdb(url.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
      // The message belongs to the connection and must be copied before PQfinish.
      error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(c);
      PQfinish(c);
      for (PGconn* p : pool) PQfinish(p);
      return nullptr;
    }
    SetUpSession(c);
    pool.push_back(c);
  }
  PgError err;
  // Several servers may start at once: the schema is made under a lock.
  bool made = Run(pool[0], "SELECT pg_advisory_lock(7201)", {}, err);
  if (made) {
    // PQexec accepts several statements in one string, which PQexecParams does not.
    PGresult* r = PQexec(pool[0], kSchema);
    made = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!made) err.message = PQerrorMessage(pool[0]);
    PQclear(r);
  }
  if (!made) {
    error = "cannot prepare the PostgreSQL schema: " + err.message;
    for (PGconn* p : pool) PQfinish(p);
    return nullptr;
  }
  // The advisory lock belongs to the session, and this connection lives on in the pool, so it is
  // released explicitly on the same connection. On the failure path, closing the connection
  // releases it.
  Run(pool[0], "SELECT pg_advisory_unlock(7201)", {}, err);
  std::string channel = "qv_changes";
  // LISTEN takes an identifier and not a parameter, so only letters, digits and underscores are
  // kept. It also folds unquoted names to lower case while pg_notify takes its text as it is,
  // hence tolower: schema "Test-1" gives "qv_changestest1".
  if (auto r = Exec(pool[0], "SELECT current_schema()", {}, err); r && r->Rows() == 1)
    for (char c : r->Text(0, 0))
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
        channel += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::make_unique<PgBackend>(url, std::move(pool), channel);
}

}  // namespace qv::server
