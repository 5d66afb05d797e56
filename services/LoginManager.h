#pragma once
// LoginManager: signs the player in when the game starts and decides where the game goes next.
//
// Start (the "Login" scene creates it; one instance survives every scene change, later copies remove
// themselves): the account service (platform/services/SignIn.h) is set up and its sign-in started at
// once. When a user is signed in, the player's node is checked (DBManager::CheckUserDB):
//   exists      -> bExistingPlayer = true; the record is loaded and, when the server gate passes, the
//                  "Menu" scene opens at once (later scene changes pass the loading screen)
//   absent      -> OnNewPlayerJoined (the sign-in screen shows the name entry)
//   read fault  -> the network notice (once per fault streak) and a new check every kRetrySeconds; a
//                  fault never counts as an absent player, so no record is ever written over another
//
//   LoginManager::Instance()->GetUserID()    the signed-in identifier, "" (logged) when nobody is
//   NewPlayerScene()                          where a new player goes after the name entry
//
// Contracts: main thread only. Identity tokens are never requested, stored or logged here.
#include <map>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/SingleInstance.h"
#include "platform/services/SignIn.h"

namespace qv {

class Label;

class LoginManager : public SingleInstance<LoginManager> {
 public:
  static constexpr float kRetrySeconds = 3.0f;

  AuthService* auth = nullptr;
  std::map<std::string, std::string> userByAuth;  // last signed-in user per account service
  bool fetchingToken = false;
  Ref<Label> DebugText;
  bool bExistingPlayer = false;
  static inline Event<> OnNewPlayerJoined;

  void Awake() override;
  void OnDestroy() override;

  void InitializeAuthService();
  void SignInGameServicesAsync();
  void AuthStateChanged();
  // Logs an account operation's outcome; true when it completed.
  static bool LogTaskCompletion(const Async<AuthUser>& task, const std::string& operation);
  void HandleSignInWithUser(const Async<AuthUser>& task);
  void ReloadUser();
  std::string GetUserID() const;
  std::string GetUserName() const;
  void SignOut();
  // The sign-in screen shown again: checks the signed-in player's record anew, or signs in.
  void Resume();

  // Whether a check of the player's node is running (tests).
  bool IsChecking() const { return checking_; }

 private:
  Task CheckPlayer(std::string uid);
  bool checking_ = false;
};

// The scene a new player continues to once the name is accepted.
const char* NewPlayerScene();

}  // namespace qv
