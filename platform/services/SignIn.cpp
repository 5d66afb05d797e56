/*
 * Signs the player in with one local account kept in a JSON file, and hands the game the service
 * in use. The constructor loads or creates the file through LoadOrCreate and, for a remembered
 * account, posts a task that signs the user in. That task, SignIn and SignOut all end in SetUser,
 * which raises StateChanged. Posted tasks hold a weak_ptr to alive_, so they leave a destroyed
 * service alone.
 */
#include "platform/services/SignIn.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/engine/Dispatcher.h"
#include "platform/engine/Ref.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

std::string RandomDeviceID() {
  static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::random_device rd;
  // sizeof counts the closing NUL: 62 characters give 63, and minus 2 is 61, the last valid index,
  // as the distribution includes both ends.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(kAlphabet)) - 2);
  std::string s;
  for (int i = 0; i < 32; ++i) s += kAlphabet[pick(rd)];
  return s;
}

// Completes `src` with `value` on the main thread in the next frame (results never arrive inline).
template <class T>
Async<T> Later(T value) {
  AsyncSource<T> src;
  Async<T> a = src.GetAsync();
  Dispatcher::Post([src, value = std::move(value)]() mutable { src.SetResult(std::move(value)); });
  return a;
}

template <class T>
Async<T> LaterError(std::string error) {
  AsyncSource<T> src;
  Async<T> a = src.GetAsync();
  Dispatcher::Post([src, error = std::move(error)]() mutable { src.SetError(error); });
  return a;
}

}  // namespace

DeviceAccountAuth::DeviceAccountAuth(std::filesystem::path file)
    : file_(file.empty() ? DataFolder() / "device-account.json" : std::move(file)) {
  std::string error;
  if (!LoadOrCreate(error)) return;
  if (remembered_) {
    // The account service remembers the last user: the change arrives right after start-up.
    std::weak_ptr<int> alive = alive_;
    Dispatcher::Post([this, alive] {
      if (alive.expired() || user_) return;
      SetUser(AuthUser{userId_, ""});
    });
  }
}

DeviceAccountAuth::~DeviceAccountAuth() = default;

bool DeviceAccountAuth::LoadOrCreate(std::string& error) {
  // A non-empty deviceId_ marks the account as loaded, so the file is read at most once per
  // object.
  if (!deviceId_.empty()) return true;
  std::error_code ec;
  if (std::filesystem::exists(file_, ec)) {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    // Parsing is told not to throw, so broken text arrives as a discarded value. Both identifiers
    // must be non-empty, as an empty deviceId_ would make the account look unloaded.
    const bool ok = !doc.is_discarded() && doc.is_object() && doc.contains("deviceId") &&
                    doc["deviceId"].is_string() && doc.contains("userID") && doc["userID"].is_string() &&
                    !doc["deviceId"].get<std::string>().empty() && !doc["userID"].get<std::string>().empty();
    if (ok) {
      deviceId_ = doc["deviceId"].get<std::string>();
      userId_ = doc["userID"].get<std::string>();
      // A file without "signedIn" counts as signed out.
      remembered_ = doc.value("signedIn", false);
      return true;
    }
    // The player record itself lives in the database and is untouched; only the link is rebuilt.
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    std::filesystem::rename(file_, aside, ec);
    Log::Error("sign-in: ", file_.string(), " is not a device account; kept as ", aside.string(),
               " and a new one is made");
  }
  deviceId_ = RandomDeviceID();
  userId_ = kLocalUserID;
  remembered_ = false;
  nlohmann::json doc = {{"deviceId", deviceId_}, {"userID", userId_}, {"signedIn", false}};
  if (!WriteFileAtomic(file_, doc.dump(2) + "\n")) {
    error = "the device account cannot be written to " + file_.string();
    return false;
  }
  return true;
}

void DeviceAccountAuth::SetUser(std::optional<AuthUser> u) {
  // An equal user returns early, so a repeated sign-in raises no second StateChanged. user_ is
  // stored before the event, so listeners already read the new value from CurrentUser().
  if (u == user_) return;
  user_ = std::move(u);
  StateChanged.Invoke();
}

std::string DeviceAccountAuth::DeviceID() {
  std::string error;
  if (!LoadOrCreate(error)) Log::Error("sign-in: ", error);
  return deviceId_;
}

Async<AuthUser> DeviceAccountAuth::SignIn() {
  std::string error;
  if (!LoadOrCreate(error)) return LaterError<AuthUser>(error);
  // The file is written only when the account is not yet remembered. remembered_ changes after the
  // write succeeds, so a failed write faults the sign-in and the next attempt writes again.
  if (!remembered_) {
    nlohmann::json doc = {{"deviceId", deviceId_}, {"userID", userId_}, {"signedIn", true}};
    if (!WriteFileAtomic(file_, doc.dump(2) + "\n"))
      return LaterError<AuthUser>("the device account cannot be written to " + file_.string());
    remembered_ = true;
  }
  AuthUser user{userId_, ""};
  std::weak_ptr<int> alive = alive_;
  AsyncSource<AuthUser> src;
  Async<AuthUser> a = src.GetAsync();
  Dispatcher::Post([this, alive, src, user]() mutable {
    // The user is set before the result, so a continuation of SignIn finds CurrentUser() filled.
    // If the service is gone, the caller still gets its result from the captured copy.
    if (!alive.expired()) SetUser(user);
    src.SetResult(user);
  });
  return a;
}

void DeviceAccountAuth::SignOut() {
  if (remembered_) {
    nlohmann::json doc = {{"deviceId", deviceId_}, {"userID", userId_}, {"signedIn", false}};
    // A failed write is only logged; the user is signed out in memory all the same.
    if (!WriteFileAtomic(file_, doc.dump(2) + "\n")) Log::Error("sign-in: the sign-out could not be stored");
    remembered_ = false;
  }
  SetUser(std::nullopt);
}

Async<AuthUser> DeviceAccountAuth::Reload() {
  if (!user_) return LaterError<AuthUser>("nobody is signed in");
  // The account has no remote profile to fetch, so the current user is handed back unchanged.
  return Later(*user_);
}

namespace {
AuthService* gAuth = nullptr;
std::unique_ptr<DeviceAccountAuth>& Default() {
  static std::unique_ptr<DeviceAccountAuth> d;
  return d;
}
}  // namespace

AuthService& Auth::Get() {
  // An installed service wins; the device account is built only when first asked for without one.
  if (gAuth) return *gAuth;
  auto& d = Default();
  if (!d) d = std::make_unique<DeviceAccountAuth>();
  return *d;
}

void Auth::Set(AuthService* service) {
  gAuth = service;
}

void Auth::ResetDefault() {
  // Destroys the built-in account, so references to it from an earlier Get() must not be used
  // again. A service installed with Set stays in place.
  Default().reset();
}

}  // namespace qv
