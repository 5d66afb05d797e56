#pragma once
// The shared database reached over HTTP (quorvane-server): the same Store as the memory and SQLite
// stores, so Database, its worker and the Dispatcher work unchanged. Transactions become conditional
// writes: CompareAndSet sends the tag of the value it read (If-Match) and learns of a competing write
// from the server's 412, which the transaction loop retries.
//
// Failures (server unreachable, refused, token expired without a way to renew) fault the operation;
// a write is reported done only after the server acknowledged it.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/db/Store.h"

namespace httplib {
class Client;
}

namespace qv {

class EventStream;

class RemoteStore final : public Store {
 public:
  // `renew` signs in again when the server no longer accepts the token; it returns the new token, or
  // nullopt when that failed.
  using Renew = std::function<std::optional<std::string>()>;
  RemoteStore(std::string serverUrl, std::string token, Renew renew = nullptr);
  ~RemoteStore() override;

  StoreStatus Get(const std::string& path, nlohmann::json& out) override;
  StoreStatus Update(const std::vector<StoreWrite>& writes) override;
  StoreStatus CompareAndSet(const std::string& path, const nlohmann::json& expected,
                            const nlohmann::json& value, bool& swapped) override;
  StoreStatus Query(const std::string& path, const QuerySpec& spec, StoreChildren& out) override;

  // A listener stream per watched node; a dropped stream is opened again by itself.
  int Watch(const std::string& path, std::function<void()> changed) override;
  void Unwatch(int handle) override;

  // "/v1/db/<path>.json" with every byte outside letters, digits, "-_~/" percent-encoded.
  static std::string UrlFor(const std::string& path);

 private:
  struct Reply {
    int status = 0;  // 0: no answer
    std::string body, etag, error;
  };
  Reply Send(const std::string& method, const std::string& target, const std::string& body,
             const std::string& ifMatch, const std::string& query = {});
  StoreStatus Failed(const char* what, const Reply& r) const;

  std::string Token();

  std::string url_;
  std::mutex tokenMutex_;  // the token is also read by the watch streams
  std::string token_;
  std::mutex watchMutex_;
  int nextWatch_ = 0;
  std::map<int, std::unique_ptr<EventStream>> watches_;
  Renew renew_;
  std::unique_ptr<httplib::Client> client_;
};

// Signs a device in at `serverUrl` (POST /v1/auth/device); the first sign-in creates the account.
struct DeviceSignInResult {
  bool ok = false;
  std::string uid, token, error;
  int64_t expiresIn = 0;
};
DeviceSignInResult SignInDevice(const std::string& serverUrl, const std::string& deviceId,
                                const std::string& secret);

}  // namespace qv
