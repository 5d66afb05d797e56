/*
 * Carries store operations out as HTTP requests and turns the answers into StoreStatus values.
 * Reads, writes and queries go through Send, which adds the bearer token and renews it once when
 * the server answers 401. Watches run on their own streams and read the same token, hence its
 * mutex; a second mutex guards the table of streams. Query answers are evaluated once more locally
 * to put the children in order. SignInDevice stands apart and obtains a token with a client of its
 * own.
 */
#include "platform/db/RemoteStore.h"

#include <httplib.h>

#include "platform/db/EventStream.h"
#include "platform/db/QueryEval.h"
#include "platform/db/ValueTag.h"

namespace qv {
namespace {

using nlohmann::json;

// Gives the text of a string "error" member if the body has one, otherwise the first 200 bytes of
// the body, so an HTML error page still leaves a trace in the message.
std::string ServerMessage(const std::string& body) {
  json j = json::parse(body, nullptr, false);
  if (j.is_object() && j.contains("error") && j["error"].is_string()) return j["error"];
  return body.substr(0, 200);
}

std::unique_ptr<httplib::Client> MakeClient(const std::string& url) {
  auto c = std::make_unique<httplib::Client>(url);
  c->set_keep_alive(true);
  c->set_tcp_nodelay(true);
  c->set_connection_timeout(5);
  c->set_read_timeout(15);
  c->set_write_timeout(15);
  return c;
}

std::string Encode(std::string_view s, bool keepSlash) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // The byte must be unsigned: std::isalnum is undefined for most negative values, and c >> 4
  // would index outside kHex. A space (0x20) becomes "%20"; '/' becomes "%2F" unless keepSlash is
  // set.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '~' || (keepSlash && c == '/')) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

}  // namespace

RemoteStore::RemoteStore(std::string serverUrl, std::string token, Renew renew)
    : url_(std::move(serverUrl)),
      token_(std::move(token)),
      renew_(std::move(renew)),
      client_(MakeClient(url_)) {}

RemoteStore::~RemoteStore() {
  std::map<int, std::unique_ptr<EventStream>> streams;
  {
    std::lock_guard lock(watchMutex_);
    // Swapped out so that the streams are destroyed at the end of the body: after the lock is
    // released, yet while the members their token callback reads still exist.
    streams.swap(watches_);
  }
}

std::string RemoteStore::Token() {
  std::lock_guard lock(tokenMutex_);
  return token_;
}

int RemoteStore::Watch(const std::string& path, std::function<void()> changed) {
  std::lock_guard lock(watchMutex_);
  int id = ++nextWatch_;
  watches_[id] = std::make_unique<EventStream>(
      url_, [this] { return Token(); }, path, [changed](const StreamEvent&) { changed(); });
  return id;
}

void RemoteStore::Unwatch(int handle) {
  std::unique_ptr<EventStream> gone;
  {
    std::lock_guard lock(watchMutex_);
    auto it = watches_.find(handle);
    if (it == watches_.end()) return;
    gone = std::move(it->second);
    watches_.erase(it);
  }
}

std::string RemoteStore::UrlFor(const std::string& path) {
  return "/v1/db/" + Encode(path, true) + ".json";
}

RemoteStore::Reply RemoteStore::Send(const std::string& method, const std::string& target,
                                     const std::string& body, const std::string& ifMatch,
                                     const std::string& query) {
  // The second pass happens only after a 401 for which renew_ supplied a new token; Token() is
  // then read afresh. A request without an answer is not repeated, and its status stays 0.
  for (int attempt = 0; attempt < 2; ++attempt) {
    httplib::Headers h{{"Authorization", "Bearer " + Token()}};
    if (!ifMatch.empty()) h.emplace("If-Match", ifMatch);
    std::string full = query.empty() ? target : target + "?" + query;
    httplib::Result r = method == "GET"     ? client_->Get(full.c_str(), h)
                        : method == "PUT"   ? client_->Put(full.c_str(), h, body, "application/json")
                        : method == "PATCH" ? client_->Patch(full.c_str(), h, body, "application/json")
                                            : client_->Delete(full.c_str(), h);
    Reply out;
    if (!r) {
      out.error = "cannot reach the server at " + url_ + " (" + httplib::to_string(r.error()) + ")";
      return out;
    }
    out.status = r->status;
    out.body = r->body;
    out.etag = r->get_header_value("ETag");
    if (out.status == 401 && renew_ && attempt == 0) {
      if (auto t = renew_()) {
        // Taken only for the assignment: renew_ runs without it, so streams can read the token
        // during a sign-in.
        std::lock_guard lock(tokenMutex_);
        token_ = *t;
        continue;
      }
    }
    return out;
  }
  return {};
}

StoreStatus RemoteStore::Failed(const char* what, const Reply& r) const {
  if (r.status == 0) return StoreStatus::Fail(r.error);
  return StoreStatus::Fail(std::string("the server refused the ") + what + " (" + std::to_string(r.status) +
                           "): " + ServerMessage(r.body));
}

StoreStatus RemoteStore::Get(const std::string& path, json& out) {
  Reply r = Send("GET", UrlFor(path), {}, {});
  if (r.status != 200) return Failed("read", r);
  out = json::parse(r.body, nullptr, false);
  if (out.is_discarded()) {
    out = nullptr;
    return StoreStatus::Fail("the server's answer is not JSON");
  }
  return StoreStatus::Ok();
}

StoreStatus RemoteStore::Update(const std::vector<StoreWrite>& writes) {
  if (writes.empty()) return StoreStatus::Ok();
  Reply r;
  if (writes.size() == 1) {
    r = writes[0].value.is_null() ? Send("DELETE", UrlFor(writes[0].path), {}, {})
                                  : Send("PUT", UrlFor(writes[0].path), writes[0].value.dump(), {});
  } else {
    // Several writes become one PATCH at the root with full paths as keys, so they reach the
    // server together; a null value stays in the body.
    json body = json::object();
    for (const StoreWrite& w : writes) body[w.path] = w.value;
    r = Send("PATCH", UrlFor(""), body.dump(), {});
  }
  if (r.status != 200) return Failed("write", r);
  return StoreStatus::Ok();
}

StoreStatus RemoteStore::CompareAndSet(const std::string& path, const json& expected, const json& value,
                                       bool& swapped) {
  swapped = false;
  // The tag is computed from `expected`, so it must equal the one the server computes for the same
  // value. A 412 is no failure: the call returns Ok with swapped false, which tells the caller of
  // the conflict.
  Reply r = value.is_null() ? Send("DELETE", UrlFor(path), {}, ValueTag(expected))
                            : Send("PUT", UrlFor(path), value.dump(), ValueTag(expected));
  if (r.status == 412) return StoreStatus::Ok();
  if (r.status != 200) return Failed("write", r);
  swapped = true;
  return StoreStatus::Ok();
}

StoreStatus RemoteStore::Query(const std::string& path, const QuerySpec& spec, StoreChildren& out) {
  out.clear();
  // Each value is sent as JSON text and then percent-encoded: rankPoint travels as
  // %22rankPoint%22, and a string bound "5" stays distinct from the number 5.
  std::string q =
      "orderBy=" + Encode(json(spec.order == QuerySpec::Order::Key ? "$key" : spec.childPath).dump(), false);
  if (spec.startAt) q += "&startAt=" + Encode(spec.startAt->dump(), false);
  if (spec.endAt) q += "&endAt=" + Encode(spec.endAt->dump(), false);
  if (spec.limitToFirst) q += "&limitToFirst=" + std::to_string(*spec.limitToFirst);
  if (spec.limitToLast) q += "&limitToLast=" + std::to_string(*spec.limitToLast);
  Reply r = Send("GET", UrlFor(path), {}, {}, q);
  if (r.status != 200) return Failed("query", r);
  json node = json::parse(r.body, nullptr, false);
  if (node.is_discarded()) return StoreStatus::Fail("the server's answer is not JSON");
  // The answer holds exactly the window; its order is the stores' order, applied here again.
  EvaluateQuery(node, spec, out);
  return StoreStatus::Ok();
}

DeviceSignInResult SignInDevice(const std::string& serverUrl, const std::string& deviceId,
                                const std::string& secret) {
  DeviceSignInResult out;
  auto c = MakeClient(serverUrl);
  json body{{"deviceId", deviceId}, {"secret", secret}};
  auto r = c->Post("/v1/auth/device", body.dump(), "application/json");
  if (!r) {
    out.error = "cannot reach the server at " + serverUrl + " (" + httplib::to_string(r.error()) + ")";
    return out;
  }
  json a = json::parse(r->body, nullptr, false);
  // A body that is not JSON parses to a discarded value, which is not an object, so it ends here
  // like a 200 answer without uid or token.
  if (r->status != 200 || !a.is_object() || !a.contains("uid") || !a["uid"].is_string() ||
      !a.contains("token") || !a["token"].is_string()) {
    out.error = "sign-in refused (" + std::to_string(r->status) + "): " + ServerMessage(r->body);
    return out;
  }
  out.ok = true;
  out.uid = a["uid"];
  out.token = a["token"];
  out.expiresIn = a.value("expiresIn", 0);
  return out;
}

}  // namespace qv
