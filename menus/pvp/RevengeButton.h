#pragma once
// RevengeButton: one defence log: who attacked (name, league, deck), whether the defence held (WinFlag /
// LoseFlag), the player's rank-point change as LP, and the revenge button.
//
//   SetLogInfo()     fills the entry from opInfo
//   StartRevenge()   gate and deck check, then removes the log and starts a ranked battle against the
//                    attacker (back to the defence page afterwards). The log is found by its push key,
//                    so earlier removals in the same listing do not shift it. A removal that fails starts
//                    nothing and makes the button pressable again.
#include <string>

#include "data/MatchEntry.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Button;
class DeckIconRow;
class Label;

class RevengeButton : public Component {
 public:
  QV_CLONEABLE(RevengeButton)
  ReMatchEntry opInfo;
  std::string logKey;  // the log's push key (DBManager.reMatchEntiresKeys at load)
  Ref<GameObject> WinFlag, LoseFlag;
  int index = 0;
  Ref<Label> opRank, myRankChanged, opID;
  std::string deckInfo;
  Ref<DeckIconRow> opDeckTrans;
  Ref<Button> StartButton;

  void SetLogInfo();
  void StartRevenge();
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task Revenge();
};

}  // namespace qv
