#pragma once
// Device accounts and bearer tokens. A device signs in with its id and a secret it keeps in its data
// folder; the first sign-in creates the account. Tokens are 256-bit random, kept only as their SHA-256
// under _server/tokens, and expire. Operators use a token given to the server at start, also kept only
// as a hash.
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/Backend.h"
#include "server/Rules.h"

namespace qv::server {

struct SignInResult {
  int status = 200;  // 200, or 400/403/500 with `message`
  std::string message;
  std::string uid, token;
  int64_t expiresIn = 0;
};

class Auth {
 public:
  Auth(Backend& backend, std::string operatorToken, int64_t tokenSeconds);

  SignInResult SignInDevice(const std::string& deviceId, const std::string& secret);
  // The actor a bearer token names, or nullopt when unknown or expired.
  std::optional<Actor> Authenticate(const std::string& token);

  static int64_t NowMs();

 private:
  Backend& backend_;
  std::string operatorHash_;
  int64_t tokenSeconds_;
  struct Cached {
    std::string uid;
    int64_t expires;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Cached> cache_;  // token hash -> owner
};

}  // namespace qv::server
