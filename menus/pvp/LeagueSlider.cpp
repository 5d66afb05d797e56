/*
 * Shows the player's league standing from the record held by DBManager. Enabling LeagueSlider runs
 * Refresh, which turns the rank points into a slider position, league names and LP borders through
 * pvp::SliderFor. In the top league it activates the HeroesLeagueUI object instead, whose own
 * OnEnable then writes the points.
 */
#include "menus/pvp/LeagueSlider.h"

#include "data/DBManager.h"
#include "menus/pvp/PvpText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"

namespace qv {

void HeroesLeagueUI::OnEnable() {
  const auto* db = DBManager::Instance();
  if (!db) return;
  if (auto* l = playerRankPoint.get()) l->text = std::to_string(db->PlayerInfo.rankPoint);
  if (db->userRank == UserRank::Heroes) {
    if (auto* u = UnderHeroesSlider.get()) u->SetActive(true);
  }
}

void LeagueSlider::Refresh() {
  const auto* db = DBManager::Instance();
  if (!db) return;
  const auto m = pvp::SliderFor(db->PlayerInfo.rankPoint);
  GameObject* sliderObj = slider ? slider->gameObject() : nullptr;
  const bool top = db->userRank == UserRank::Heroes;
  if (auto* h = HeroesLeagueUIRef.get()) h->gameObject()->SetActive(top);
  if (sliderObj) sliderObj->SetActive(!top);
  if (top) return;
  // Set without notification, since this is a display update and listeners should not take it for
  // a player's input.
  if (auto* s = slider.get()) s->SetValueWithoutNotify(m.value);
  if (auto* l = currentLP.get()) l->text = std::to_string(m.currentLP) + " LP";
  if (auto* l = currentGrade.get())
    l->text = pvp::ColorTag(pvp::LeagueColor(m.current), pvp::LeagueName(m.current));
  if (auto* l = nextGrade.get()) l->text = pvp::ColorTag(pvp::LeagueColor(m.next), pvp::LeagueName(m.next));
  if (auto* l = currentGradeLP.get()) l->text = std::to_string(m.currentGradeLP);
  if (auto* l = nextGradeLP.get()) l->text = std::to_string(m.nextGradeLP);
}

}  // namespace qv
