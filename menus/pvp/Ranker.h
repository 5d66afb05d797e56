#pragma once
// One ranking row (Ranker): name, LP (halved, truncated), defence deck, and the outline that marks the
// player's own entry. PlayerInRanking: the player's own row under the list: name, rank points - 1000,
// the league icon in the league's colour, and the defence deck.
#include "data/MatchEntry.h"
#include "platform/engine/GameObject.h"

namespace qv {

class DeckIconRow;
class Image;
class Label;

class Ranker : public Component {
 public:
  QV_CLONEABLE(Ranker)
  MatchEntry rEntry;
  Ref<Label> rankerName, rankerRankPoint, place;
  Ref<DeckIconRow> rankerTeamTrans;
  Ref<GameObject> Outline;

  void Show(const MatchEntry& entry, int placeNumber);
  void OnEnable() override { Refresh(); }
  void Refresh();

 private:
  int place_ = 0;
};

class PlayerInRanking : public Component {
 public:
  QV_CLONEABLE(PlayerInRanking)
  Ref<Image> UserRankIcon;
  Ref<Label> rankerName, rankerRankPoint;
  Ref<DeckIconRow> rankerTeamTrans;

  void OnEnable() override { Refresh(); }
  void Refresh();
};

}  // namespace qv
