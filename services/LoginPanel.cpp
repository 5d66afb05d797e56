/*
 * Ties the sign-in screen's widgets to LoginManager and DBManager. Each component subscribes when
 * enabled and unsubscribes when disabled, with its own address as the key, and its callbacks
 * recheck a Ref before touching the object. A confirmed name passes from Press through
 * CheckPlayerName to Create, which waits for the record write and then changes scene or gives the
 * button back. Press and Create share busy_.
 */
#include "services/LoginPanel.h"

#include "battle/SceneChanger.h"
#include "data/DBManager.h"
#include "platform/engine/Animator.h"
#include "platform/services/Localization.h"
#include "platform/services/Log.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/LoginManager.h"
#include "services/PlayerName.h"
#include "shell/InterfaceUtilities.h"

namespace qv {

// ---- panels ------------------------------------------------------------------------------------------

void LoginPanel::OnEnable() {
  Ref<LoginPanel> self(this);
  LoginManager::OnNewPlayerJoined.Add(this, [self] {
    if (self) self->ChangePanel();
  });
}

void LoginPanel::OnDisable() {
  LoginManager::OnNewPlayerJoined.Remove(this);
}

void LoginPanel::ChangePanel() {
  if (GameObject* g = UserCheckingPanel.get()) g->SetActive(false);
  if (GameObject* g = NewPlayerPanel.get()) g->SetActive(true);
}

// ---- name entry --------------------------------------------------------------------------------------

void BeginningButton::OnEnable() {
  // badWordsFile holds the words themselves, not a path: LoadBadWords parses the string it is
  // given.
  badWords = badWordsFile.empty() ? LoadDefaultBadWords() : LoadBadWords(badWordsFile);
  // The Ref found here is kept, so OnDisable removes the click from the same button.
  if (!button) button = Ref<Button>(gameObject()->GetComponent<Button>());
  Ref<BeginningButton> self(this);
  if (Button* b = button.get())
    b->onClick.Add(this, [self] {
      if (self) self->Press();
    });
}

void BeginningButton::OnDisable() {
  if (Button* b = button.get()) b->onClick.Remove(this);
}

bool BeginningButton::Press() {
  // Create holds this flag while it waits for the store, so a second press cannot start a second
  // write.
  if (busy_) return false;
  const std::string entered = playerName ? playerName->text() : std::string();
  const NameProblem problem = CheckPlayerName(entered, badWords);
  if (problem != NameProblem::None) {
    if (Animator* a = alertAnim.get()) a->SetTrigger("Shake");
    if (Label* l = alertText.get()) l->text = Localization::Instance().Text("Login", NameProblemKey(problem));
    return false;
  }
  if (Label* l = alertText.get()) l->text.clear();
  // CheckPlayerName trims in the same way, so the name stored is the one that was checked.
  StartTask(Create(TrimPlayerName(entered)));
  return true;
}

// The name is taken by value because the coroutine's frame must still own it after co_await
// suspends.
Task BeginningButton::Create(std::string name) {
  busy_ = true;
  if (Button* b = button.get()) b->interactable = false;
  DBManager* db = DBManager::Instance();
  if (!db) {
    busy_ = false;
    co_return;
  }
  auto created = co_await WaitFor(db->CreateNewUserDB(name));
  const NewUserResult result = created.Result();
  SceneChanger* sc = SceneChanger::Ensure();
  if (result == NewUserResult::Created) {
    // busy_ stays true and the button stays disabled, so the name cannot be submitted again while
    // the next scene loads.
    sc->LoadSceneAsyncByName(NewPlayerScene());
    co_return;
  }
  if (result == NewUserResult::AlreadyExists) {
    // The node appeared after the check: it is the player's, and it stays as it is.
    if (LoginManager* lm = LoginManager::Instance()) lm->bExistingPlayer = true;
    sc->LoadSceneAsyncByName("Menu");
    co_return;
  }
  // Reached for any other result. The manager is fetched again because db was read before the
  // wait; the entered text is left in place for another try.
  if (DBManager* d = DBManager::Instance()) d->CreateNotice(static_cast<int>(NoticeKind::NoNetwork));
  if (Button* b = button.get()) b->interactable = true;
  busy_ = false;
}

// ---- identifier --------------------------------------------------------------------------------------

void GetUserID::OnEnable() {
  if (!button) button = Ref<Button>(gameObject()->GetComponent<Button>());
  Ref<GetUserID> self(this);
  if (Button* b = button.get())
    b->onClick.Add(this, [self] {
      if (self) self->CopyToClipboard();
    });
}

void GetUserID::OnDisable() {
  if (Button* b = button.get()) b->onClick.Remove(this);
}

void GetUserID::CopyToClipboard() {
  const DBManager* db = DBManager::Instance();
  // Taken from the loaded player data, so it is empty when there is no manager or no identifier in
  // it yet.
  const std::string uid = db ? db->PlayerInfo.userID : std::string();
  if (uid.empty()) {
    Log::Info("Not signed in, unable to get info.");
    return;
  }
  const bool copied = ClipboardExtension::CopyToClipboard(uid);
  if (Label* l = doneText.get()) {
    l->text = Localization::Instance().Text("Settings", copied ? "IdCopied" : "IdNotCopied");
    l->gameObject()->SetActive(false);  // a fading label restarts its fade when shown again
    l->gameObject()->SetActive(true);
  }
}

}  // namespace qv
