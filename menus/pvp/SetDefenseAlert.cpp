/*
 * On enable, checks the deck in the defence slot once and drives both the animator trigger and the
 * reminder's visibility from that answer; without a DBManager nothing is reminded.
 */
#include "menus/pvp/SetDefenseAlert.h"

#include "data/DBManager.h"
#include "menus/pvp/PvpText.h"
#include "platform/engine/Animator.h"

namespace qv {

bool SetDefenseAlert::ShouldRemind() {
  const auto* db = DBManager::Instance();
  return db && pvp::IsStartingDefenseDeck(db->PlayerInfo.deck[kDefenseDeckSlot]);
}

void SetDefenseAlert::OnEnable() {
  if (!animator) animator = Ref<Animator>(GetComponent<Animator>());
  const bool remind = ShouldRemind();
  if (remind)
    if (auto* a = animator.get()) a->SetTrigger("alert");
  if (auto* r = reminder.get()) r->SetActive(remind);
}

}  // namespace qv
