/*
 * Keeps the server choice in the device settings and follows it in two places: the database the
 * game plays on and the sign-in behind Auth. Both read the setting when they are called, so a
 * later ChooseServer does not alter a database already open or a sign-in already installed. With a
 * server chosen, both use the same device credentials from the player data folder.
 */
#include "data/PlayerDatabase.h"

#include "data/EmbeddedStore.h"
#include "data/StorePaths.h"
#include "platform/db/DeviceAccount.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/Log.h"
#include "platform/services/SignIn.h"

namespace qv {

void ChooseServer(const std::string& url) {
  if (url.empty())
    DeviceSettings::DeleteKey(kServerSettingKey);
  else
    DeviceSettings::SetString(kServerSettingKey, url);
}

std::string ChosenServer() {
  return DeviceSettings::GetString(kServerSettingKey, "");
}

namespace {

// The sign-in of the chosen server with this device's account; the player id is the server's.
class ServerAccountAuth final : public AuthService {
 public:
  explicit ServerAccountAuth(std::string url) : url_(std::move(url)) {}
  std::string Name() const override { return "server"; }
  Async<AuthUser> SignIn() override {
    std::string error;
    auto creds = LoadOrCreateDeviceCredentials(PlayerDataFolder(), error);
    if (!creds) return Async<AuthUser>::FromError(error);
    // The sign-in runs to its end here, so the Async returned is already finished. On failure
    // user_ stays as it was and StateChanged is not raised.
    DeviceSignInResult r = MakeServerSignIn(url_)->SignIn(creds->deviceId, creds->secret);
    if (!r.ok) return Async<AuthUser>::FromError(r.error);
    // Set before the event, so a listener that asks CurrentUser sees the new player.
    user_ = AuthUser{r.uid, ""};
    StateChanged.Invoke();
    return Async<AuthUser>::FromResult(*user_);
  }
  void SignOut() override {
    user_.reset();
    StateChanged.Invoke();
  }
  Async<AuthUser> Reload() override {
    // Answers from memory; the server is not asked again.
    return user_ ? Async<AuthUser>::FromResult(*user_) : Async<AuthUser>::FromError("nobody is signed in");
  }
  std::optional<AuthUser> CurrentUser() const override { return user_; }

 private:
  std::string url_;
  std::optional<AuthUser> user_;
};

}  // namespace

void InstallServerSignIn() {
  // Auth::Set gets a bare pointer, so this static has to keep the object alive after the function
  // returns.
  static std::unique_ptr<ServerAccountAuth> auth;
  const std::string url = ChosenServer();
  if (url.empty()) return;
  auth = std::make_unique<ServerAccountAuth>(url);
  Auth::Set(auth.get());
}

PlayerDatabase OpenPlayerDatabase() {
  PlayerDatabase p;
  const std::string url = ChosenServer();
  if (url.empty()) {
    p.database = OpenEmbeddedDatabase();
    return p;
  }
  p.embedded = false;
  // A failed open still returns a Database, one that has no backend and carries the reason.
  // embedded stays false and uid empty, which tells this result from the embedded store.
  auto fail = [&](std::string why) {
    Log::Error("[Database] Open ", url, " IsFaulted: ", why);
    p.error = why;
    p.database = std::make_shared<Database>(nullptr, why, url);
    return p;
  };
  auto creds = LoadOrCreateDeviceCredentials(PlayerDataFolder(), p.error);
  if (!creds) return fail(p.error);
  DeviceSignInResult r = MakeServerSignIn(url)->SignIn(creds->deviceId, creds->secret);
  if (!r.ok) return fail(r.error);
  // The id becomes part of database paths such as users/<uid>, so it is checked before p.uid takes
  // it.
  if (!IsValidUserID(r.uid)) return fail("the server named an unusable player id");
  Log::Info("[Database] Open ", url, " IsCompleted");
  p.uid = r.uid;
  p.database = OpenServerDatabase(url, *creds, r.token);
  return p;
}

}  // namespace qv
