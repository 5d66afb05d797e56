#include "services/LoginManager.h"

#include "battle/SceneChanger.h"
#include "data/DBManager.h"
#include "platform/engine/Scene.h"
#include "platform/services/Localization.h"
#include "platform/services/Log.h"
#include "platform/ui/Graphic.h"
#include "tutorial/TutorialManager.h"

namespace qv {

const char* NewPlayerScene() {
  // A new player is taught the board first; the tutorial ends in the menu. (A build without the
  // tutorial scene, such as a test registering only the shell, goes to the menu.)
  return SceneManager::Has(kTutorialScene) ? kTutorialScene : "Menu";
}

void LoginManager::Awake() {
  if (!ClaimInstance()) return;
  bExistingPlayer = false;
  InitializeAuthService();
  SignInGameServicesAsync();
}

void LoginManager::OnDestroy() {
  if (auth) auth->StateChanged.Remove(this);
  auth = nullptr;
}

void LoginManager::InitializeAuthService() {
  Log::Info("Setting up the account service");
  auth = &Auth::Get();
  Ref<LoginManager> self(this);
  auth->StateChanged.Add(this, [self] {
    if (self) self->AuthStateChanged();
  });
  // A user remembered from an earlier run counts as a change right away.
  if (auth->CurrentUser()) AuthStateChanged();
}

void LoginManager::SignInGameServicesAsync() {
  if (!auth) return;
  Ref<LoginManager> self(this);
  auth->SignIn().Then([self](const Async<AuthUser>& r) {
    if (!self) return;
    if (Label* l = self->DebugText.get())
      l->text = Localization::Instance().Text("Login", r.IsFaulted() ? "SignInFailed" : "SignInSucceeded");
    if (r.IsFaulted()) Log::Error("sign-in failed: ", r.Error());
    self->HandleSignInWithUser(r);
  });
}

void LoginManager::HandleSignInWithUser(const Async<AuthUser>& task) {
  LogTaskCompletion(task, "Sign-in");
}

bool LoginManager::LogTaskCompletion(const Async<AuthUser>& task, const std::string& operation) {
  if (!task.IsCompleted()) {
    Log::Error(operation, " canceled.");
    return false;
  }
  if (task.IsFaulted()) {
    Log::Error(operation, " encounted an error.");
    Log::Error(task.Error());
    return false;
  }
  Log::Info(operation, " completed");
  Log::Info("signed in as ", task.Result().userID);
  return true;
}

void LoginManager::AuthStateChanged() {
  if (!auth) return;
  const auto user = auth->CurrentUser();
  const std::string name = auth->Name();
  const std::string now = user ? user->userID : std::string();
  auto previous = userByAuth.find(name);
  if (previous != userByAuth.end() && previous->second == now) return;
  userByAuth[name] = now;
  if (!user) return;
  Log::Info("AuthStateChanged Signed in ", user->userID);
  StartTask(CheckPlayer(user->userID));
}

Task LoginManager::CheckPlayer(std::string uid) {
  checking_ = true;
  bool noticeShown = false;
  // Not knowing is not "new": a failed read shows the network notice once and asks again until the
  // store answers.
  auto fault = [&noticeShown] {
    if (noticeShown) return;
    if (DBManager* d = DBManager::Instance()) d->CreateNotice(static_cast<int>(NoticeKind::NoNetwork));
    noticeShown = true;
  };
  while (true) {
    DBManager* db = DBManager::Instance();
    if (!db) {
      Log::Error("sign-in: no player-data manager");
      break;
    }
    if (!db->SetSignedInUser(uid)) break;
    auto check = co_await WaitFor(db->CheckUserDB(uid));
    const UserRecordState state = check.Result();
    if (state == UserRecordState::ReadFault) {
      fault();
      co_await WaitForSecondsRealtime(kRetrySeconds);
      continue;
    }
    if (state == UserRecordState::Missing) {
      OnNewPlayerJoined.Invoke();
    } else if (state == UserRecordState::Exists) {
      bExistingPlayer = true;
      // The record is read here, so the first menu opens without the loading screen's pause.
      // The server status is read alongside, so the gate costs no frame of its own.
      Async<Unit> status = db->LoadServerStatus();
      auto load = co_await WaitFor(db->LoadUserDB(uid));
      if (load.IsFaulted()) {
        fault();
        co_await WaitForSecondsRealtime(kRetrySeconds);
        continue;
      }
      co_await WaitFor(status);
      db = DBManager::Instance();
      // A closed server shows its notice and keeps the sign-in screen.
      if (db && db->CheckServerStatus()) SceneChanger::LoadSceneByName("Menu");
    } else {
      Log::Error("sign-in: the signed-in identifier cannot name a player record");
    }
    break;
  }
  checking_ = false;
}

void LoginManager::ReloadUser() {
  if (!auth || !auth->CurrentUser()) {
    Log::Info("Not signed in, unable to reload user.");
    return;
  }
  Log::Info("Reload User Data");
  auth->Reload().Then([](const Async<AuthUser>& r) { LogTaskCompletion(r, "Reload"); });
}

std::string LoginManager::GetUserID() const {
  if (!auth || !auth->CurrentUser()) {
    Log::Info("Not signed in, unable to get info.");
    return {};
  }
  return auth->CurrentUser()->userID;
}

std::string LoginManager::GetUserName() const {
  if (!auth || !auth->CurrentUser()) {
    Log::Info("Not signed in, unable to get info.");
    return {};
  }
  return auth->CurrentUser()->displayName;
}

void LoginManager::Resume() {
  if (!auth) return;
  if (const auto user = auth->CurrentUser()) {
    if (!checking_) StartTask(CheckPlayer(user->userID));
  } else {
    SignInGameServicesAsync();
  }
}

void LoginManager::SignOut() {
  if (auth) auth->SignOut();
  SceneChanger::LoadSceneByName("Login");
}

}  // namespace qv
