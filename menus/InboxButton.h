#pragma once
// The inbox: the newest ten mails with their types, claim with the payout, the count, and the marker of
// the main menu.
//
//   InboxButton   the inbox screen. When shown it awaits DBManager::LoadMails() and runs UpdateInbox():
//                 one MailButton per loaded mail (oldest of the ten first), the count, the Alarm marker
//                 (exactly when mails are loaded). AcceptAll() claims the first listed mail (one per press).
//                 A claim shows its payout ("+500"); a refused one shows why it did nothing.
//   InboxMarker   on the menu's inbox button: loads the mails when shown and lights its marker with the
//                 count while any wait; the inbox screen refreshes it after every claim.
//
//   BuildInboxButton(parent)  the menu's inbox button with its marker; it opens the inbox screen, built
//                             hidden over the menu (the shell places the button in the player panel).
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

 private:
  Task Load();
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

GameObject* BuildInboxButton(GameObject* parent);
InboxButton* BuildInboxPanel(GameObject* near);
MailButton* BuildMailEntry(GameObject* parent);

}  // namespace qv
