#pragma once
// The device's account on a shared server: its id and secret, kept in the data folder so that the same
// player comes back after a restart, and the sign-in that turns them into a player id and a token.
//
//   auto creds = LoadOrCreateDeviceCredentials(PlayerDataFolder(), error);
//   std::unique_ptr<DeviceSignIn> signIn = MakeServerSignIn("http://host:8080");
//   DeviceSignInResult r = signIn->SignIn(creds->deviceId, creds->secret);   // r.uid, r.token
//   auto db = OpenServerDatabase("http://host:8080", *creds, r.token);
#include <memory>
#include <optional>
#include <string>

#include "platform/db/Database.h"
#include "platform/db/RemoteStore.h"

namespace qv {

struct DeviceCredentials {
  std::string deviceId;  // "dev-" + 32 hex digits
  std::string secret;    // 256-bit random, 64 hex digits
};

// Reads <folder>/server-account.json, or creates it (readable by the owner only) with a fresh id and
// secret. Nullopt with `error` set when it can neither be read nor written.
std::optional<DeviceCredentials> LoadOrCreateDeviceCredentials(const std::string& folder, std::string& error);

// The sign-in seam: the Login screen asks it for the player id; tests may put a stand-in behind it.
class DeviceSignIn {
 public:
  virtual ~DeviceSignIn() = default;
  virtual DeviceSignInResult SignIn(const std::string& deviceId, const std::string& secret) = 0;
};
std::unique_ptr<DeviceSignIn> MakeServerSignIn(const std::string& serverUrl);

// The shared database through `serverUrl` with `token`; when the token expires the device signs in
// again by itself.
std::shared_ptr<Database> OpenServerDatabase(const std::string& serverUrl, const DeviceCredentials& creds,
                                             const std::string& token);

}  // namespace qv
