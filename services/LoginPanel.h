#pragma once
// The sign-in screen's two panels and its name entry.
//
//   LoginPanel       shows `UserCheckingPanel` while the sign-in runs; on LoginManager::OnNewPlayerJoined
//                    it switches to `NewPlayerPanel`, the name entry
//   BeginningButton  the name entry's confirm button: a name that breaks the rules (PlayerName.h) shakes
//                    `alertAnim` and shows why in `alertText`; an accepted name writes the new record and
//                    its welcome mail (DBManager::CreateNewUserDB) and continues to NewPlayerScene().
//                    When a record turns out to exist already the player goes to the menu instead; when
//                    the write fails the network notice shows and the button can be pressed again.
//   GetUserID        copies the player's identifier to the clipboard (and says so in `doneText`)
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace qv {

class Animator;
class Button;
class InputField;
class Label;

class LoginPanel : public Component {
 public:
  QV_CLONEABLE(LoginPanel)
  Ref<GameObject> UserCheckingPanel, NewPlayerPanel;

  void ChangePanel();
  void OnEnable() override;
  void OnDisable() override;
};

class BeginningButton : public Component {
 public:
  QV_CLONEABLE(BeginningButton)
  Ref<InputField> playerName;
  std::string badWordsFile;  // the bad-word text; empty: assets/badwords.txt
  Ref<Animator> alertAnim;
  Ref<Label> alertText;
  Ref<Button> button;  // default: the Button on the same object
  std::vector<std::string> badWords;

  // True when the name was accepted and the record is being written.
  bool Press();

  void OnEnable() override;
  void OnDisable() override;

 private:
  Task Create(std::string name);
  bool busy_ = false;
};

class GetUserID : public Component {
 public:
  QV_CLONEABLE(GetUserID)
  Ref<Button> button;  // default: the Button on the same object
  Ref<Label> doneText;

  void CopyToClipboard();
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace qv
