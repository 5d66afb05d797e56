/*
 * Fills the rows of the ranking: other players' rows from a MatchEntry, the player's own row
 * straight from DBManager. Both refresh when enabled, so a row hidden and shown again picks up
 * current data. Missing widgets are skipped.
 */
#include "menus/pvp/Ranker.h"

#include "data/DBManager.h"
#include "menus/pvp/DeckIconRow.h"
#include "menus/pvp/PvpText.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteLibrary.h"

namespace qv {

void Ranker::Show(const MatchEntry& entry, int placeNumber) {
  rEntry = entry;
  place_ = placeNumber;
  // Activating an already active object does not run OnEnable, so a visible row is refreshed here;
  // a hidden one refreshes through OnEnable once it becomes active.
  if (gameObject()->activeInHierarchy()) Refresh();
  gameObject()->SetActive(true);
}

void Ranker::Refresh() {
  if (auto* l = place.get()) l->text = place_ > 0 ? std::to_string(place_) : "";
  if (auto* l = rankerName.get()) l->text = rEntry.playerName;
  if (auto* l = rankerRankPoint.get()) l->text = std::to_string(pvp::RankerLP(rEntry.rankPoint)) + " LP";
  const auto* db = DBManager::Instance();
  // The empty check keeps an entry without an ID from matching a player whose own ID is still
  // empty.
  if (auto* o = Outline.get())
    o->SetActive(db && !rEntry.playerID.empty() && rEntry.playerID == db->PlayerInfo.userID);
  if (auto* d = rankerTeamTrans.get()) d->Show(rEntry.deckInfo);
}

void PlayerInRanking::Refresh() {
  const auto* db = DBManager::Instance();
  if (!db) return;
  const auto& p = db->PlayerInfo;
  if (auto* l = rankerName.get()) l->text = p.playerName;
  if (auto* l = rankerRankPoint.get()) l->text = std::to_string(pvp::OwnRowPoints(p.rankPoint));
  if (auto* i = UserRankIcon.get()) {
    i->color = pvp::LeagueColor(db->userRank);
    const std::string sprite(EnumName(db->userRank));
    // Without a sprite of the league's name the icon keeps its previous picture and changes only
    // its colour.
    if (SpriteLibrary::Has(sprite)) i->sprite = sprite;
  }
  if (auto* d = rankerTeamTrans.get()) d->Show(p.deck[kDefenseDeckSlot]);
}

}  // namespace qv
