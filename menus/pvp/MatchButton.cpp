/*
 * Fills an opponent card and turns a press on it into a ranked battle. SetOpInfo stores the entry
 * that a later click passes to the Start task. Start waits for PassGateAndDeck, then hands the
 * entry to GameManager::StartGame and destroys the card.
 */
#include "menus/pvp/MatchButton.h"

#include "battle/GameInfo.h"
#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "menus/pvp/BattleStart.h"
#include "menus/pvp/DeckIconRow.h"
#include "menus/pvp/PvpText.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace qv {

void MatchButton::SetOpInfo(const MatchEntry& entry) {
  opInfo = entry;
  opRankPoint = entry.rankPoint;
  deckInfo = entry.deckInfo;
  if (auto* l = opID.get()) l->text = entry.playerName;
  const auto* db = DBManager::Instance();
  // The colour follows the player's own league, with Beginner as the fallback when there is no
  // DBManager.
  const UserRank mine = db ? db->userRank : UserRank::Beginner;
  if (auto* l = opRank.get())
    l->text = pvp::ColorTag(pvp::LeagueColor(mine), pvp::OpponentRankText(opRankPoint));
  if (auto* l = botTag.get()) {
    l->gameObject()->SetActive(entry.IsBot());
    l->text = pvp::Tr(pvp::kTable, "Bot");
  }
  if (auto* d = opDeckTrans.get()) d->Show(deckInfo);
}

void MatchButton::OnEnable() {
  if (auto* b = button.get()) {
    Ref<MatchButton> self(this);
    b->onClick.Add(this, [self] {
      if (self) self->TaskOnClick();
    });
  }
}

void MatchButton::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
}

void MatchButton::TaskOnClick() {
  StartTask(Start(opInfo));
}

// The entry is taken by value, so the task keeps its own copy while it waits, even if the card is
// refilled.
Task MatchButton::Start(MatchEntry entry) {
  // Locked before the wait, so a second press cannot start a second battle.
  if (auto* b = button.get()) b->interactable = false;
  auto ready = co_await WaitFor(PassGateAndDeck());
  if (!ready.Result()) co_return;
  auto* db = DBManager::Instance();
  auto* gm = GameManager::Instance();
  if (!db || !gm) co_return;
  db->opList.clear();
  gm->StartGame(entry, GameInfo(GameType::Ranked, PlayType::PVP, GameMode::Standard), 2);
  World::Destroy(gameObject());
}

}  // namespace qv
