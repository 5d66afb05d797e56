#pragma once
// The defence-log page: who attacked the player, and revenge.
//
//   DefenseLogPanel    when shown with no entries: waiting indicator and DBManager.LoadDefenseLog();
//                      UpdateDefenseLog() (on OnDefenseLogLoaded) makes one RevengeButton per loaded
//                      log and shows the counts of held (winText) and lost (loseText) defences
//   DefenseLogRefresh  removes the entries, reloads, and rebuilds at once (counts 0 until the load
//                      lands); its button stays disabled until that load has arrived
#include <functional>
#include <vector>

#include "platform/engine/GameObject.h"

namespace qv {

class Button;
class Label;
class RevengeButton;

class DefenseLogPanel : public Component {
 public:
  QV_CLONEABLE(DefenseLogPanel)
  std::function<RevengeButton*(GameObject* parent)> RevengeButtonTemplate;  // one inactive entry
  Ref<GameObject> contentTrans;
  Ref<GameObject> LoadingUI;
  Ref<Label> winText, loseText;
  Ref<Label> emptyText;  // "nobody attacked yet" (and, on the embedded store, why)
  float rowHeight = 190;

  void UpdateDefenseLog();
  void OnEnable() override;
  void OnDisable() override;
  std::vector<RevengeButton*> Entries() const;
  int nWins = 0, nLosses = 0;
};

class DefenseLogRefresh : public Component {
 public:
  QV_CLONEABLE(DefenseLogRefresh)
  Ref<GameObject> ContentTrans;
  Ref<DefenseLogPanel> DefenseLogPanelRef;
  Ref<Button> button;

  void TaskOnClick();
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace qv
