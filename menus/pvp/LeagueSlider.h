#pragma once
// LeagueSlider: how far the player is inside the current league, in LP, with the league's borders and
// the next league in its colour. In the top league (Heroes) the slider gives way to HeroesLeagueUI,
// which shows the player's rank points.
//
// Both read PlayerInfo and userRank as they were at the last load of the player record.
#include "platform/engine/GameObject.h"

namespace qv {

class Label;
class Slider;

class HeroesLeagueUI : public Component {
 public:
  QV_CLONEABLE(HeroesLeagueUI)
  Ref<Label> playerRankPoint;
  Ref<GameObject> UnderHeroesSlider;

  void OnEnable() override;
};

class LeagueSlider : public Component {
 public:
  QV_CLONEABLE(LeagueSlider)
  Ref<Slider> slider;
  Ref<Label> currentLP, currentGrade, currentGradeLP, nextGrade, nextGradeLP;
  Ref<HeroesLeagueUI> HeroesLeagueUIRef;

  void OnEnable() override { Refresh(); }
  void Refresh();
};

}  // namespace qv
