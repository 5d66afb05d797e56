/*
 * Serves the JSON tree over HTTP: reads, conditional and multi-path writes, device sign-in, health
 * and live event streams. A database request has its path parsed and its token resolved to an
 * actor; reads are then checked against the rules before the store is touched, while writes are
 * checked inside the backend unit that applies them. Streams subscribe to the backend's change
 * feed and re-read the store to build their events, so a write reaches listeners through the
 * backend rather than from the write handler. Call Bind, then Run, which blocks until Stop;
 * handlers run on one thread per connection and share the Impl object.
 */
#include "server/DbServer.h"

#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <thread>

#include "platform/db/DbPath.h"
#include "platform/db/JsonOrder.h"
#include "platform/db/PushId.h"
#include "platform/db/ValueTag.h"
#include "server/Auth.h"
#include "server/Rules.h"

namespace qv::server {
namespace {

using nlohmann::json;

// Keep in step with the number written out in the error text of Body.
constexpr size_t kMaxBodyDepth = 32;

// The deepest nesting of `text` (outside strings), stopping early past `limit`.
bool DepthWithin(const std::string& text, size_t limit) {
  // Works on raw text so that deep nesting is refused before the parser builds anything. In
  // {"a":"[["} the depth reaches 1, because brackets inside strings are skipped.
  size_t depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is passed over, so an escaped quote does not end the
      // string.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '{' || c == '[') {
      if (++depth > limit) return false;
    } else if (c == '}' || c == ']') {
      // A stray closing bracket leaves the depth at 0 instead of wrapping the unsigned counter;
      // the parser rejects such text later.
      if (depth) --depth;
    }
  }
  return true;
}

// The resident memory of this process.
int64_t ResidentKB() {
  // The second number in statm is the resident page count: 2500 pages of 4096 bytes give 10000 KB.
  // If the file cannot be read, the result is 0.
  FILE* f = std::fopen("/proc/self/statm", "r");
  long pages = 0, resident = 0;
  if (f) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<int64_t>(resident) * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Failure {
  int status;
  std::string message;
};

// One thread per connection, so that listener streams do not starve short requests.
class ThreadPerConnection final : public httplib::TaskQueue {
 public:
  // `max` limits the running connections; nothing is queued beyond it.
  explicit ThreadPerConnection(size_t max) : max_(max) {}
  void enqueue(std::function<void()> fn) override {
    std::unique_lock lock(mutex_);
    if (stopping_) return;
    // Blocks the accepting thread while all places are taken, so further clients wait in the
    // listen backlog.
    cv_.wait(lock, [&] { return active_ < max_ || stopping_; });
    if (stopping_) return;
    ++active_;
    std::thread([this, fn = std::move(fn)] {
      fn();
      // The threads are detached, so active_ is the one record of them. Notifying under the lock
      // keeps shutdown from returning, and the object from going away, before notify_all has
      // finished.
      std::lock_guard l(mutex_);
      --active_;
      cv_.notify_all();
    }).detach();
  }
  // Releases an enqueue that is waiting for a place, then gives running connections up to ten
  // seconds to end.
  void shutdown() override {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    cv_.notify_all();
    cv_.wait_for(lock, std::chrono::seconds(10), [&] { return active_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  size_t active_ = 0, max_;
  bool stopping_ = false;
};

}  // namespace

struct DbServer::Impl {
  Backend& backend;
  ServerOptions opt;
  Auth auth;
  PushIdGenerator pushIds;
  httplib::Server http;
  // Set once by Stop and polled by the stream loops.
  std::atomic<bool> stopping{false};
  // Guards the decision between Run and Stop, so each sees whether the other came first.
  std::mutex runMutex;
  // Filled in by the socket options callback while binding; Bind uses it to raise the backlog.
  int listenFd = -1;
  bool started = false;
  std::atomic<size_t> streams{0};
  std::mutex streamMutex;
  std::condition_variable streamWake;
  // Keeps log lines from different connection threads whole.
  std::mutex logMutex;

  Impl(Backend& b, ServerOptions o)
      : backend(b), opt(std::move(o)), auth(b, opt.operatorToken, opt.tokenSeconds) {}

  // ---- answers ----
  static void Answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
  }
  static void Error(httplib::Response& res, int status, const std::string& message) {
    Answer(res, status, json{{"error", message}});
  }

  void AccessLog(const httplib::Request& req, const httplib::Response& res) {
    if (!opt.accessLog) return;
    // Method, path, status and who: never headers, bodies or query values.
    json line{{"ts", Auth::NowMs()},
              {"method", req.method},
              {"path", Printable(req.path, 200)},
              {"status", res.status}};
    // The logger gets just the request and the response, so handlers pass the actor along in this
    // header. Requests refused before authentication have none, and their line lacks the field.
    auto who = res.get_header_value("X-Qv-Actor");
    if (!who.empty()) line["actor"] = who;
    std::lock_guard lock(logMutex);
    std::fprintf(stderr, "%s\n", line.dump().c_str());
  }

  // ---- request parts ----
  std::optional<Failure> DbPath(const httplib::Request& req, std::string& path) {
    // The route pattern guarantees the prefix. For /v1/db/users/u1.json this leaves
    // /users/u1.json, and CanonicalPath receives /users/u1.
    std::string p = req.path.substr(std::string("/v1/db").size());
    const std::string suffix = ".json";
    if (p.size() < suffix.size() || p.compare(p.size() - suffix.size(), suffix.size(), suffix) != 0)
      return Failure{400, "database paths end in .json"};
    p.resize(p.size() - suffix.size());
    std::string err;
    path = CanonicalPath(p, err);
    if (!err.empty()) return Failure{400, "bad path: " + err};
    return std::nullopt;
  }

  std::optional<Failure> Authenticate(const httplib::Request& req, httplib::Response& res, Actor& who) {
    std::string h = req.get_header_value("Authorization");
    const std::string bearer = "Bearer ";
    // The comparison is case-sensitive, and a missing or shorter header fails it, so the substr
    // below starts within the text. An empty token after the prefix is turned down by Auth.
    if (h.compare(0, bearer.size(), bearer) != 0)
      return Failure{401, "sign in first: Authorization: Bearer <token> is missing"};
    auto actor = auth.Authenticate(h.substr(bearer.size()));
    if (!actor) return Failure{401, "the token is unknown or has expired; sign in again"};
    who = *actor;
    res.set_header("X-Qv-Actor", who.isOperator ? "operator" : who.uid);
    return std::nullopt;
  }

  // With no parameters `out` stays unset, which the readers take as a plain read of the node.
  static std::optional<Failure> ParseQuery(const httplib::Request& req, std::optional<QuerySpec>& out) {
    static const char* kKnown[] = {"orderBy", "startAt", "endAt", "limitToFirst", "limitToLast"};
    QuerySpec spec;
    bool any = false;
    for (auto& [name, value] : req.params) {
      if (std::find(std::begin(kKnown), std::end(kKnown), name) == std::end(kKnown))
        return Failure{400, "unknown query parameter " + Printable(name, 40)};
      // Parsing without exceptions gives a discarded value for bad input. Values are JSON, so
      // orderBy="age" works with its quotes and orderBy=age is refused.
      json v = json::parse(value, nullptr, false);
      if (v.is_discarded())
        return Failure{400, "query parameter " + name + " is not JSON (strings are quoted)"};
      any = true;
      if (name == "orderBy") {
        if (!v.is_string()) return Failure{400, "orderBy names a child in quotes, or \"$key\""};
        std::string s = v.get<std::string>();
        if (s == "$key") {
          spec.order = QuerySpec::Order::Key;
        } else {
          std::string err;
          std::string c = CanonicalPath(s, err);
          if (!err.empty() || c.empty()) return Failure{400, "orderBy: not a child path"};
          spec.order = QuerySpec::Order::Child;
          spec.childPath = c;
        }
      } else if (name == "startAt" || name == "endAt") {
        // Bounds are scalars; null is accepted as a bound.
        if (v.is_object() || v.is_array())
          return Failure{400, name + " must be null, a boolean, a number or text"};
        (name == "startAt" ? spec.startAt : spec.endAt) = v;
      } else {
        // The type test comes first so that the conversions are valid: -1, 2.5 and "5" fail it,
        // while 0 and 100001 fail the range.
        if (!v.is_number_unsigned() || v.get<uint64_t>() == 0 || v.get<uint64_t>() > 100000)
          return Failure{400, name + " must be a whole number from 1 to 100000"};
        (name == "limitToFirst" ? spec.limitToFirst : spec.limitToLast) = v.get<size_t>();
      }
    }
    if (!any) return std::nullopt;
    if (auto why = CheckQuery(spec)) return Failure{400, "bad query: " + *why};
    // A limit or bound without an ordering is refused even if CheckQuery accepts it.
    if (!req.has_param("orderBy")) return Failure{400, "a query needs orderBy"};
    out = spec;
    return std::nullopt;
  }

  std::optional<Failure> Body(const httplib::Request& req, json& out) {
    // Size, then depth, then parsing: the cheap tests run before the costly one. A body of exactly
    // maxBodyBytes passes.
    if (req.body.size() > opt.maxBodyBytes) return Failure{413, "the body is larger than the limit"};
    if (!DepthWithin(req.body, kMaxBodyDepth)) return Failure{400, "the body nests deeper than 32 levels"};
    out = json::parse(req.body, nullptr, false);
    if (out.is_discarded()) return Failure{400, "the body is not valid JSON"};
    return std::nullopt;
  }

  // ---- reads ----
  // Reads at the root never show the server's own node.
  std::optional<Failure> Read(const std::string& path, const std::optional<QuerySpec>& q, json& out) {
    if (!q) {
      if (StoreStatus st = backend.Get(path, out); !st.ok()) return Failure{500, "the store failed to read"};
    } else {
      StoreChildren kids;
      if (StoreStatus st = backend.Query(path, *q, kids); !st.ok())
        return Failure{500, "the store failed to read"};
      out = json::object();
      // The JSON object sorts its members by key, so the order in which the query returned the
      // children is not kept.
      for (auto& [k, v] : kids) out[k] = std::move(v);
    }
    if (path.empty() && out.is_object()) out.erase(kServerNode);
    // An empty query result, or a root holding nothing but the server's node, reads as null, just
    // like an absent node.
    if (out.is_object() && out.empty()) out = nullptr;
    return std::nullopt;
  }

  // The rule check precedes query parsing and any read of the requested node, and covers streams
  // too, since they branch off after it. A stream is not checked again while it stays open.
  void HandleGet(const httplib::Request& req, httplib::Response& res) {
    Actor who;
    std::string path;
    std::optional<QuerySpec> q;
    if (auto f = DbPath(req, path)) return Error(res, f->status, f->message);
    if (auto f = Authenticate(req, res, who)) return Error(res, f->status, f->message);
    if (Decision d = CheckRead(who, path); !d.ok()) return Error(res, d.status, d.message);
    if (auto f = ParseQuery(req, q)) return Error(res, f->status, f->message);
    if (req.get_header_value("Accept").find("text/event-stream") != std::string::npos)
      return Stream(res, path, q);
    json v;
    if (auto f = Read(path, q, v)) return Error(res, f->status, f->message);
    // Computed from the value being sent, so with a query it describes the selection and not the
    // whole node.
    res.set_header("ETag", ValueTag(v));
    Answer(res, 200, v);
  }

  // ---- listener streams ----
  struct StreamState {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::vector<std::string>> pending;
  };

  // The blank line ends the event, and dump() writes no line breaks, so the data fits on its one
  // line. A value of 5 at a/b gives data: {"data":5,"path":"/a/b"}.
  static std::string Event(const char* name, const std::string& rel, const json& data) {
    return std::string("event: ") + name + "\ndata: " + json{{"path", "/" + rel}, {"data", data}}.dump() +
           "\n\n";
  }

  // The events telling a listener on `path` about a unit that wrote `changed`.
  std::string EventsFor(const std::string& path, const std::optional<QuerySpec>& q,
                        const std::vector<std::string>& changed) {
    // A query is sent again in full, because a change to one child can move others into or out of
    // the selected window.
    bool whole = q.has_value();
    std::vector<std::string> inside;
    for (const std::string& c : changed) {
      // For a listener on users/u1, a write to users replaces the whole value, while one to
      // users/u1/name lies inside. `changed` can mix the paths of several units, since the SQLite
      // backend publishes a batch at once.
      if (PathContains(c, path))
        whole = true;
      else if (PathContains(path, c))
        inside.push_back(c);
    }
    json v;
    if (whole || inside.empty()) {
      // Read returns a failure when it goes wrong; the empty string then makes the stream send
      // nothing for this change.
      if (Read(path, q, v)) return {};
      return Event("put", "", v);
    }
    // Drops the path and its slash: users/u1/name seen from users/u1 becomes name. The argument
    // must lie strictly below `path`, or substr starts past the end.
    auto rel = [&](const std::string& p) { return path.empty() ? p : p.substr(path.size() + 1); };
    if (inside.size() == 1) {
      // Values are read when the event is built, not taken from the write, so a late event may
      // already carry a newer value and the next one repeats it.
      backend.Get(inside[0], v);
      return Event("put", rel(inside[0]), v);
    }
    // Several children of one node: one patch event naming each.
    std::string parent = ParentPath(inside[0]);
    bool siblings = true;
    // For a listener on users, writes to users/u1/a and users/u1/b become one patch at /u1 with
    // keys a and b; users/u1/a with users/u2/b become two puts.
    for (auto& c : inside) siblings &= ParentPath(c) == parent;
    if (!siblings || !PathContains(path, parent)) {
      std::string out;
      for (auto& c : inside) {
        backend.Get(c, v);
        out += Event("put", rel(c), v);
      }
      return out;
    }
    json data = json::object();
    for (auto& c : inside) {
      json cv;
      backend.Get(c, cv);
      data[LastKey(c)] = cv;
    }
    // The parent may be the listened node itself, a case that `rel` cannot handle.
    return Event("patch", parent == path ? "" : rel(parent), data);
  }

  void Stream(httplib::Response& res, const std::string& path, const std::optional<QuerySpec>& q) {
    res.set_header("Cache-Control", "no-cache");
    // The provider runs after this method has returned, so path and query are captured by copy.
    res.set_chunked_content_provider("text/event-stream", [this, path, q](size_t, httplib::DataSink& sink) {
      // Shared with the subscriber, because a publisher may still call it after Unsubscribe.
      auto state = std::make_shared<StreamState>();
      // Subscribing before the first read closes a gap: a write landing between the two is queued
      // and sent again rather than lost. The callback runs on the publisher's thread, so it does
      // no more than filter and queue.
      int sub = backend.Changes().Subscribe([state, path](const std::vector<std::string>& changed) {
        bool hit = false;
        for (auto& c : changed) hit |= PathContains(path, c) || PathContains(c, path);
        if (!hit) return;
        std::lock_guard lock(state->m);
        state->pending.push_back(changed);
        state->cv.notify_one();
      });
      ++streams;
      json first;
      bool ok = !Read(path, q, first);
      if (ok) {
        std::string e = Event("put", "", first);
        ok = sink.write(e.data(), e.size());
      }
      while (ok && !stopping) {
        std::vector<std::vector<std::string>> batch;
        {
          std::unique_lock lock(state->m);
          // Ends early on a change or a stop; a timeout leaves the batch empty, which sends the
          // keep-alive event below.
          state->cv.wait_for(lock, std::chrono::seconds(opt.keepAliveSeconds),
                             [&] { return !state->pending.empty() || stopping; });
          // Takes all that is pending and frees the lock before the slow work, so publishers do
          // not wait on the store reads or this client's socket.
          batch.assign(state->pending.begin(), state->pending.end());
          state->pending.clear();
        }
        if (stopping) break;
        std::string out;
        for (auto& changed : batch) out += EventsFor(path, q, changed);
        if (batch.empty()) out = "event: keep-alive\ndata: null\n\n";
        // A failed socket write ends the loop, whereas an empty text, left by a failed read, keeps
        // the stream open.
        ok = !out.empty() ? sink.write(out.data(), out.size()) : true;
      }
      // Each way out of the loop leads here, which keeps the subscription list and the stream
      // count correct.
      backend.Changes().Unsubscribe(sub);
      --streams;
      sink.done();
      return false;
    });
  }

  // ---- writes ----
  struct WriteOutcome {
    int status = 200;
    std::string message;
    json current;  // 412: what is there now
    json stored;
  };

  // Checks and applies `writes` as one unit; `ifMatch` names the value `conditionalPath` must hold.
  WriteOutcome ApplyWrites(const Actor& who, std::vector<StoreWrite> writes,
                           const std::string& conditionalPath, const std::string& ifMatch) {
    WriteOutcome out;
    StoreStatus st = backend.Transact([&](ReadView& view) {
      UnitResult r;
      // The unit may run again, so a refusal from an earlier run has to be wiped.
      out = WriteOutcome{};
      if (!ifMatch.empty()) {
        json cur;
        // Read through the view, so the comparison and the write belong to the same unit and no
        // other write can slip in between.
        if (!view.Get(conditionalPath, cur).ok()) {
          out.status = 500, out.message = "the store failed to read";
          r.apply = false;
          return r;
        }
        if (ValueTag(cur) != ifMatch) {
          out.status = 412, out.message = "the node changed", out.current = cur;
          r.apply = false;
          return r;
        }
      }
      // A fresh copy for each run: `all` is moved into the result, and a repeated run needs the
      // caller's list intact.
      std::vector<StoreWrite> all = writes;
      Decision d = CheckWrite(who, view, all, !ifMatch.empty());
      if (!d.ok()) {
        out.status = d.status, out.message = d.message;
        r.apply = false;
        return r;
      }
      r.writes = std::move(all);
      return r;
    });
    // A refusal keeps its own status; a store failure turns into 500 only when the unit had agreed
    // to write.
    if (!st.ok() && out.status == 200)
      out.status = 500, out.message = "the store failed to write; nothing was written";
    return out;
  }

  // Turns each of the four methods into a list of writes for one ApplyWrites call. Syntax and
  // shape errors return before it, so they never reach the store.
  void HandleWrite(const httplib::Request& req, httplib::Response& res) {
    Actor who;
    std::string path;
    if (auto f = DbPath(req, path)) return Error(res, f->status, f->message);
    if (auto f = Authenticate(req, res, who)) return Error(res, f->status, f->message);
    json body;
    // A DELETE body is ignored. Its value stays null, and writing null is how a node is removed.
    if (req.method != "DELETE")
      if (auto f = Body(req, body)) return Error(res, f->status, f->message);
    std::vector<StoreWrite> writes;
    std::string err;
    json answer;
    std::string target = path;
    if (req.method == "PUT" || req.method == "DELETE") {
      json v;
      // The depth passed is that of the place where the value will sit, so POST and PATCH below
      // pass the depth of the full target path.
      if (req.method == "PUT" && !NormaliseValue(body, PathDepth(path), v, err)) return Error(res, 400, err);
      if (path.empty() && !v.is_null() && !v.is_object())
        return Error(res, 400, "the root holds only an object");
      writes.push_back({path, v});
      answer = v;
    } else if (req.method == "POST") {
      // The server picks the key and the answer returns just that key. A null would leave the
      // client with the name of a node that was not created, so it is refused.
      std::string key = pushIds.Next();
      target = JoinPath(path, key);
      json v;
      if (!NormaliseValue(body, PathDepth(target), v, err)) return Error(res, 400, err);
      if (v.is_null()) return Error(res, 400, "a pushed value may not be empty");
      writes.push_back({target, v});
      answer = json{{"name", key}};
    } else {  // PATCH
      if (!body.is_object()) return Error(res, 400, "a multi-path update is an object of paths and values");
      for (auto& [k, v] : body.items()) {
        // Keys may be paths of several parts: a PATCH on users with {"u1/name":"x","u2/name":"y"}
        // writes users/u1/name and users/u2/name in one unit.
        std::string rel = CanonicalPath(k, err);
        if (!err.empty() || rel.empty())
          return Error(res, 400, "bad update path " + Printable(k, 60) + ": " + err);
        std::string full = JoinPath(path, rel);
        json nv;
        if (!NormaliseValue(v, PathDepth(full), nv, err)) return Error(res, 400, err);
        // With {"a":1,"a/b":2} the result would depend on the order of the writes. Each new path
        // is compared both ways with those accepted so far.
        for (auto& w : writes)
          if (PathContains(w.path, full) || PathContains(full, w.path))
            return Error(res, 400, "update paths lie inside one another");
        writes.push_back({full, nv});
      }
      // Echoes the update as the client sent it, not the normalised values.
      answer = body;
    }
    std::string ifMatch = req.get_header_value("If-Match");
    // A condition names a single node, which fits PUT and DELETE; POST creates a new one and PATCH
    // may touch several.
    if (!ifMatch.empty() && req.method != "PUT" && req.method != "DELETE")
      return Error(res, 400, "If-Match goes with PUT or DELETE only");
    WriteOutcome o = ApplyWrites(who, std::move(writes), target, ifMatch);
    // Sends the present value and its tag, so the client can merge and retry without another read.
    if (o.status == 412) {
      res.set_header("ETag", ValueTag(o.current));
      return Answer(res, 412, o.current);
    }
    if (o.status != 200) return Error(res, o.status, o.message);
    // Here `answer` is the normalised value, or null after a DELETE, so the client gets a tag
    // without reading the node back.
    if (req.method == "PUT" || req.method == "DELETE") res.set_header("ETag", ValueTag(answer));
    Answer(res, 200, answer);
  }

  void HandleSignIn(const httplib::Request& req, httplib::Response& res) {
    json body;
    if (auto f = Body(req, body)) return Error(res, f->status, f->message);
    // Types are tested before the call below, where the implicit conversion to a string would
    // throw on anything else.
    if (!body.is_object() || !body.contains("deviceId") || !body["deviceId"].is_string() ||
        !body.contains("secret") || !body["secret"].is_string())
      return Error(res, 400, "sign-in needs {\"deviceId\": text, \"secret\": text}");
    SignInResult r = auth.SignInDevice(body["deviceId"], body["secret"]);
    if (r.status != 200) return Error(res, r.status, r.message);
    // Gives the access log an actor, since sign-in does not pass through Authenticate.
    res.set_header("X-Qv-Actor", r.uid);
    Answer(res, 200, json{{"uid", r.uid}, {"token", r.token}, {"expiresIn", r.expiresIn}});
  }

  void Routes() {
    // Also matches a bare /v1/db, which DbPath then refuses for lacking .json.
    const char* db = R"(/v1/db(/.*)?)";
    http.Get(db, [this](const auto& q, auto& s) { HandleGet(q, s); });
    http.Put(db, [this](const auto& q, auto& s) { HandleWrite(q, s); });
    http.Patch(db, [this](const auto& q, auto& s) { HandleWrite(q, s); });
    http.Post(db, [this](const auto& q, auto& s) { HandleWrite(q, s); });
    http.Delete(db, [this](const auto& q, auto& s) { HandleWrite(q, s); });
    http.Options(db, [](const auto&, auto& s) { Error(s, 405, "method not allowed"); });
    http.Post("/v1/auth/device", [this](const auto& q, auto& s) { HandleSignIn(q, s); });
    http.Get("/v1/health", [this](const auto&, auto& s) {
      // Built from counters and the backend's description, without reading the tree.
      Answer(s, 200,
             json{{"status", "ok"},
                  {"backend", backend.Describe()},
                  {"streams", streams.load()},
                  {"residentKB", ResidentKB()}});
    });
    // Without these, a known address called with the wrong method would be reported as an unknown
    // endpoint.
    auto wrong = [](const auto&, auto& s) { Error(s, 405, "method not allowed"); };
    http.Get("/v1/auth/device", wrong);
    for (const char* p : {"/v1/health"}) {
      http.Post(p, wrong);
      http.Put(p, wrong);
      http.Delete(p, wrong);
      http.Patch(p, wrong);
    }
    // Runs for error statuses that handlers set as well, so it fills in a message only when the
    // body is empty and leaves their own answers alone.
    http.set_error_handler([](const auto&, auto& s) {
      if (s.body.empty()) {
        std::string why = s.status == 404   ? "no such endpoint"
                          : s.status == 413 ? "the body is larger than the limit"
                                            : "the request could not be served";
        Error(s, s.status, why);
      }
    });
    http.set_exception_handler(
        [](const auto&, auto& s, std::exception_ptr) { Error(s, 500, "internal error"); });
    http.set_logger([this](const auto& q, const auto& s) { AccessLog(q, s); });
    // The library stops an oversized upload at the same limit that Body checks.
    http.set_payload_max_length(opt.maxBodyBytes);
    // High enough that a busy client keeps its connection instead of reconnecting after a few
    // requests.
    http.set_keep_alive_max_count(1000000);
    http.set_tcp_nodelay(true);
    // Without SO_REUSEPORT: a second server on a port in use must fail, not share the port unseen.
    http.set_socket_options([this](int sock) {
      listenFd = sock;
      int yes = 1;
      // Lets a restarted server bind while connections of the previous run linger in TIME_WAIT.
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes), sizeof(yes));
    });
    http.set_keep_alive_timeout(30);
    http.set_read_timeout(30);
    const size_t maxConn = opt.maxConnections;
    // The library takes ownership of the queue and deletes it when listening ends.
    http.new_task_queue = [maxConn] { return new ThreadPerConnection(maxConn); };
  }
};

DbServer::DbServer(Backend& backend, ServerOptions options)
    : impl_(std::make_unique<Impl>(backend, std::move(options))) {
  // Must precede Bind, because binding uses the socket options set here.
  impl_->Routes();
}

DbServer::~DbServer() {
  Stop();
}

// Port 0 asks the system for a free port. Returns the port in use, or a negative number on
// failure.
int DbServer::Bind() {
  int port = impl_->opt.port == 0 ? impl_->http.bind_to_any_port(impl_->opt.host)
             : impl_->http.bind_to_port(impl_->opt.host, impl_->opt.port) ? impl_->opt.port
                                                                          : -1;
  // The library listens with a backlog of 5; a crowd of clients connecting at once needs far more.
  if (port > 0 && impl_->listenFd >= 0) ::listen(impl_->listenFd, 4096);
  return port;
}

bool DbServer::Run() {
  {
    std::lock_guard lock(impl_->runMutex);
    // A Stop that came first wins: Run returns true without entering the accept loop.
    if (impl_->stopping) return true;
    impl_->started = true;
  }
  return impl_->http.listen_after_bind();
}

void DbServer::Stop() {
  bool started;
  {
    std::lock_guard lock(impl_->runMutex);
    // The first call does the work; later ones, such as the destructor's after an explicit Stop,
    // return at once.
    if (impl_->stopping.exchange(true)) return;
    started = impl_->started;
  }
  impl_->backend.Changes().Publish({""});  // wakes every stream
  // Run may be on its way into the accept loop: stop it once it is there.
  for (int i = 0; started && !impl_->http.is_running() && i < 200; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Reached after at most about a second, 200 rounds of 5 ms, and without waiting if Run was never
  // entered.
  impl_->http.stop();
}

size_t DbServer::OpenStreams() const {
  return impl_->streams;
}

}  // namespace qv::server
