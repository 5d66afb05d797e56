#pragma once
// MatchButton: one opponent card of the search screen: name, league with LP (in the colour of the
// player's own league), the six heroes of the opponent's defence deck, and the fight button.
//
//   SetOpInfo(entry)   fills the card
//   TaskOnClick()      gate and deck check, then a ranked battle against the entry; the button stays
//                      disabled when either check fails
#include <cstdint>
#include <string>

#include "data/MatchEntry.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Button;
class DeckIconRow;
class Label;

class MatchButton : public Component {
 public:
  QV_CLONEABLE(MatchButton)
  MatchEntry opInfo;
  int index = 0;
  Ref<Label> opRank, opID;
  Ref<Label> botTag;  // "computer player", shown for generated opponents
  std::string deckInfo;
  Ref<DeckIconRow> opDeckTrans;
  std::int32_t opRankPoint = 0;
  Ref<Button> button;

  void SetOpInfo(const MatchEntry& entry);
  void TaskOnClick();
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task Start(MatchEntry entry);
};

}  // namespace qv
