#pragma once
// Signing the player in: the seam between the game's sign-in manager and an account service.
//
//   AuthService& auth = Auth::Get();            // the device account unless another service was set
//   auth.StateChanged.Add(this, [this] { ... auth.CurrentUser() ... });
//   auth.SignIn().Then([](const Async<AuthUser>& r) { ... });
//
// Services:
//   DeviceAccountAuth   the embedded default: one local account per data folder, kept in
//                       device-account.json ({"deviceId": ..., "userID": ...}); created on the first
//                       sign-in with the user identifier "local-player" (the one player of the embedded
//                       store) and a random device identifier. A remembered account is signed in again at
//                       once when the service starts (as an account service remembers its last user).
//   a shared server     signs a device in with its device identifier (DeviceAccountAuth::DeviceID(), a
//                       POST of the server's device sign-in) and installs itself with Auth::Set; the game
//                       sees the same interface.
//
// Contracts:
// - Main thread only. Results and StateChanged arrive on the main thread through the Dispatcher, never
//   inline; StateChanged is raised once per change of the signed-in user (not for a repeated sign-in of
//   the same user).
// - Identity tokens never leave the service and are never logged; AuthUser carries none.
// - A sign-in that cannot complete faults with a reason the caller may log.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Async.h"
#include "platform/engine/Event.h"

namespace qv {

struct AuthUser {
  std::string userID;
  std::string displayName;
  bool operator==(const AuthUser&) const = default;
};

class AuthService {
 public:
  virtual ~AuthService() = default;
  virtual std::string Name() const = 0;
  virtual Async<AuthUser> SignIn() = 0;
  virtual void SignOut() = 0;
  // Refreshes the signed-in user's profile; faults when nobody is signed in.
  virtual Async<AuthUser> Reload() = 0;
  virtual std::optional<AuthUser> CurrentUser() const = 0;
  Event<> StateChanged;
};

class DeviceAccountAuth : public AuthService {
 public:
  static constexpr const char* kLocalUserID = "local-player";
  // `file` empty: device-account.json in the data folder.
  explicit DeviceAccountAuth(std::filesystem::path file = {});
  ~DeviceAccountAuth() override;
  std::string Name() const override { return "device"; }
  Async<AuthUser> SignIn() override;
  void SignOut() override;
  Async<AuthUser> Reload() override;
  std::optional<AuthUser> CurrentUser() const override { return user_; }
  // The device's identifier for a shared server's device sign-in (created and stored on first use).
  std::string DeviceID();
  const std::filesystem::path& File() const { return file_; }

 private:
  bool LoadOrCreate(std::string& error);
  void SetUser(std::optional<AuthUser> u);
  std::filesystem::path file_;
  std::string deviceId_, userId_;
  bool remembered_ = false;  // signed in on an earlier run and not signed out since
  std::optional<AuthUser> user_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // posted work checks the service still exists
};

class Auth {
 public:
  static AuthService& Get();
  // Installs `service` (not owned; nullptr restores the device account of the current data folder).
  static void Set(AuthService* service);
  // Forgets the built-in device account so the next Get() reads the data folder again (tests).
  static void ResetDefault();
};

}  // namespace qv
