#pragma once
// The inbox: the newest ten mails with their types, claim with the payout, the count, and the marker of
// the main menu.
//
//   InboxButton   the inbox screen. When shown it awaits DBManager::LoadMails() and runs UpdateInbox():
//                 one MailButton per loaded mail (oldest of the ten first), the count, the Alarm marker
//                 (exactly when mails are loaded). AcceptAll() claims the first listed mail (one per press).
//                 A claim shows its payout ("+500"); a refused one shows why it did nothing.
//   InboxMarker   on the menu's inbox button: loads the mails when shown and whenever the player record
//                 is loaded, and lights its marker with the count while any wait; the inbox screen
//                 refreshes it after every claim.
//
//   RegisterInboxScreen()     hooks the inbox onto the menu frame's mail button (SetMenuInboxAttach):
//                             AttachInbox adds the marker and opens the inbox as a menu overlay
//   BuildInboxPanel(parent)   the inbox screen, built hidden under `parent`
//   BuildInboxButton(parent)  a mail button of its own with the inbox attached (tests, tools)
#include <functional>
#include <vector>

#include "platform/engine/GameObject.h"

namespace qv {

class Button;
class Label;
class MailButton;

class InboxMarker : public Component {
 public:
  QV_CLONEABLE(InboxMarker)
  Ref<GameObject> Alarm;
  Ref<Label> countText;

  // Shows the marker for `count` waiting mails (hidden for none).
  void Show(int count);
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Reload();
  Task Load();
  TaskHandle load_;
};

class InboxButton : public Component {
 public:
  QV_CLONEABLE(InboxButton)
  Ref<GameObject> contentTrans;
  std::function<MailButton*(GameObject* parent)> MailButtonTemplate;
  Ref<GameObject> Alarm;
  Ref<InboxMarker> marker;  // the menu's marker, kept in step after claims
  Ref<Label> countText, emptyText, payoutText;
  Ref<Button> acceptAllButton;
  float rowHeight = 200;

  void UpdateInbox();
  void CheckAlarm();
  void AcceptAll();
  std::vector<MailButton*> Entries() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Task Open();
  void Claimed(int moonstones);
  void Refused();
  void Relayout();
};

void RegisterInboxScreen();
void AttachInbox(GameObject& mailButton);
GameObject* OpenInboxScreen(InboxMarker* marker);
GameObject* BuildInboxButton(GameObject* parent);
InboxButton* BuildInboxPanel(GameObject* parent);
MailButton* BuildMailEntry(GameObject* parent);

}  // namespace qv
