#pragma once
// The notice overlay: why an online action cannot go on (no network, maintenance, an update, the
// anti-tamper detector), shown above every scene until the player closes it.
//
//   InstallNoticeOverlay()      makes DBManager::CreateNotice(kind) show one overlay per call (notices
//                               accumulate; each new one is drawn above the older ones)
//   CreateNoticeOverlay(kind)   the same, directly; returns the overlay's object
//
// Texts (table "Notice"): kind 1 "NoNetwork", 2 "Maintenance" (with the button to the maker's site),
// 3 "UpdateRequired" (with the update button, which leaves the game), 4 "Tamper"; any other kind keeps
// the template's text. Every overlay has a close control. The overlay survives scene changes and traps
// every pointer over the screen while shown.
#include "platform/engine/GameObject.h"

namespace qv {

class Button;
class Label;

class NoticeCanvas : public Component {
 public:
  QV_CLONEABLE(NoticeCanvas)
  static constexpr int kSortingOrder = 5000;

  Ref<Label> noticeText;
  Ref<GameObject> UpdateButton, TotheVELMORAButton;
  Ref<Button> CloseButton;
  int kind = 0;

  void SetNoticeText(int kind);
  void Close();

  void OnEnable() override;
  void OnDisable() override;
};

GameObject* CreateNoticeOverlay(int kind);
void InstallNoticeOverlay();
// Open notice overlays (tests).
int NoticeOverlayCount();

}  // namespace qv
