/*
 * Exchanges a device's secret for a bearer token, and later turns a token back into the actor it
 * stands for. Sign-in checks or creates the device record and stores the token record in one
 * backend unit. Authenticate then tries the operator hash, the in-memory cache and the store, in
 * that order. Both sides build the record path from the token's SHA-256, so they must keep hashing
 * it alike. The cache is filled by Authenticate alone, under mutex_, which is not held during
 * store access.
 */
#include "server/Auth.h"

#include <openssl/crypto.h>

#include "data/StorePaths.h"
#include "platform/db/ValueTag.h"

namespace qv::server {
namespace {

using nlohmann::json;

// Both bounds are inclusive. The cast matters because isalnum is undefined for negative char
// values.
bool PlainId(const std::string& s, size_t lo, size_t hi) {
  if (s.size() < lo || s.size() > hi) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  return true;
}

// Compares in constant time once the lengths agree; the length test must come first because
// CRYPTO_memcmp reads a.size() bytes from both.
bool SameHash(const std::string& a, const std::string& b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

Auth::Auth(Backend& backend, std::string operatorToken, int64_t tokenSeconds)
    : backend_(backend),
      operatorHash_(operatorToken.empty() ? std::string() : Sha256Hex(operatorToken)),
      tokenSeconds_(tokenSeconds) {}

int64_t Auth::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

SignInResult Auth::SignInDevice(const std::string& deviceId, const std::string& secret) {
  SignInResult out;
  if (!PlainId(deviceId, 8, 128)) {
    out.status = 400;
    out.message = "deviceId must be 8 to 128 letters, digits, '-' or '_'";
    return out;
  }
  if (secret.size() < 32 || secret.size() > 256) {
    out.status = 400;
    out.message = "secret must be 32 to 256 bytes";
    return out;
  }
  // Drawn before the unit, so a unit that runs again writes the same token and uid.
  std::string token = RandomHex(32);
  std::string uidCandidate = "d" + RandomHex(12);
  std::string salt = RandomHex(16);
  if (token.empty() || salt.empty()) {
    out.status = 500;
    out.message = "no secure random source";
    return out;
  }
  const std::string devicePath = std::string(kServerNode) + "/devices/" + Sha256Hex(deviceId);
  // Milliseconds, like NowMs: a lifetime of 3600 seconds adds 3600000.
  const int64_t expires = NowMs() + tokenSeconds_ * 1000;
  StoreStatus st = backend_.Transact([&](ReadView& view) {
    UnitResult r;
    out.status = 200;
    json dev;
    if (!view.Get(devicePath, dev).ok()) {
      out.status = 500, out.message = "cannot read the account";
      r.apply = false;
      return r;
    }
    if (dev.is_object()) {
      std::string s = dev.value("salt", ""), h = dev.value("secretHash", "");
      if (!SameHash(Sha256Hex(s + secret), h)) {
        out.status = 403, out.message = "the secret does not match this device's account";
        r.apply = false;
        return r;
      }
      out.uid = dev.value("uid", "");
    } else {
      out.uid = uidCandidate;
      r.writes.push_back(
          {devicePath, json{{"uid", out.uid}, {"salt", salt}, {"secretHash", Sha256Hex(salt + secret)}}});
    }
    // Shares the write list with a new account, so the two are stored together or not at all.
    r.writes.push_back({std::string(kServerNode) + "/tokens/" + Sha256Hex(token),
                        json{{"uid", out.uid}, {"expires", expires}}});
    return r;
  });
  if (!st.ok()) {
    out.status = 500;
    out.message = "the account could not be stored";
  }
  // A refused unit still gives an ok store status, so the refusal shows only here.
  if (out.status != 200) return out;
  out.token = token;
  out.expiresIn = tokenSeconds_;
  return out;
}

std::optional<Actor> Auth::Authenticate(const std::string& token) {
  if (token.empty() || token.size() > 256) return std::nullopt;
  std::string hash = Sha256Hex(token);
  if (!operatorHash_.empty() && SameHash(hash, operatorHash_)) return Actor{"", true};
  const int64_t now = NowMs();
  {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(hash);
    if (it != cache_.end()) {
      // A token expiring exactly now is already expired, matching the test on the stored record
      // below.
      if (it->second.expires > now) return Actor{it->second.uid, false};
      cache_.erase(it);
      return std::nullopt;
    }
  }
  json rec;
  const std::string path = std::string(kServerNode) + "/tokens/" + hash;
  if (StoreStatus st = backend_.Get(path, rec); !st.ok() || !rec.is_object()) {
    return std::nullopt;
  }
  std::string uid = rec.value("uid", "");
  // A missing or non-integer expiry becomes 0 and so counts as expired.
  int64_t expires =
      rec.contains("expires") && rec["expires"].is_number_integer() ? rec["expires"].get<int64_t>() : 0;
  if (expires <= now || !IsValidUserID(uid)) {
    backend_.Transact([&](ReadView&) { return UnitResult{true, {{path, nullptr}}}; });
    return std::nullopt;
  }
  std::lock_guard lock(mutex_);
  // Bounds memory by dropping everything; live tokens are simply read from the store again.
  if (cache_.size() > 100000) cache_.clear();
  cache_[hash] = {uid, expires};
  return Actor{uid, false};
}

}  // namespace qv::server
