/*
 * Shows one defence log and turns a press on its button into a ranked battle against that
 * attacker. SetLogInfo expects opInfo to be filled first. The revenge runs as a task of ordered
 * steps: gate and deck check, finding the log, removing it, starting the battle and destroying
 * this entry. DBManager's key list is shared with the other entries.
 */
#include "menus/pvp/RevengeButton.h"

#include <algorithm>

#include "battle/GameInfo.h"
#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "menus/pvp/BattleStart.h"
#include "menus/pvp/DeckIconRow.h"
#include "menus/pvp/PvpText.h"
#include "platform/services/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace qv {

void RevengeButton::SetLogInfo() {
  if (auto* w = WinFlag.get()) w->SetActive(opInfo.bWin);
  if (auto* l = LoseFlag.get()) l->SetActive(!opInfo.bWin);
  if (auto* l = opID.get()) l->text = opInfo.playerName;
  if (auto* l = myRankChanged.get()) {
    const auto change = pvp::RankChangeText(opInfo.rankPointChanged);
    l->text = change.text;
    l->color = change.color;
  }
  if (auto* l = opRank.get()) l->text = pvp::LeagueName(DBManager::ComputeRank(opInfo.rankPoint));
  deckInfo = opInfo.deckInfo;
  if (auto* d = opDeckTrans.get()) d->Show(deckInfo);
}

void RevengeButton::OnEnable() {
  if (auto* b = StartButton.get()) {
    b->interactable = true;
    Ref<RevengeButton> self(this);
    b->onClick.Add(this, [self] {
      if (self) self->StartRevenge();
    });
  }
}

void RevengeButton::OnDisable() {
  if (auto* b = StartButton.get()) b->onClick.Remove(this);
}

void RevengeButton::StartRevenge() {
  StartTask(Revenge());
}

Task RevengeButton::Revenge() {
  if (auto* b = StartButton.get()) b->interactable = false;
  auto ready = co_await WaitFor(PassGateAndDeck());
  if (!ready.Result()) co_return;
  auto* db = DBManager::Instance();
  if (!db) co_return;
  // A copy of the opponent, taken before the waiting starts, so the battle uses the data as it was
  // at this point.
  const MatchEntry entry = opInfo.AsMatchEntry();
  const auto& keys = db->reMatchEntiresKeys;
  // The position is looked up just before removal because it can shift: in a list a, b, c the log
  // b is at 1, but at 0 once a has been removed.
  const auto it = std::find(keys.begin(), keys.end(), logKey);
  if (it == keys.end()) {
    Log::Error("revenge: the defence log is no longer listed");
    co_return;
  }
  index = static_cast<int>(it - keys.begin());
  // Removal comes before the battle, so a log that is still stored cannot have been used for a
  // revenge already.
  auto removed = co_await WaitFor(db->RemoveDefenseLog(index));
  if (removed.IsFaulted()) {
    Log::Error("revenge: the defence log could not be removed; no battle started");
    if (auto* b = StartButton.get()) b->interactable = true;
    co_return;
  }
  auto* gm = GameManager::Instance();
  if (!gm) co_return;
  gm->StartGame(entry, GameInfo(GameType::Ranked, PlayType::PVP, GameMode::Standard), 1);
  // Destroying the entry stays last, since this task belongs to it and needs nothing from it
  // afterwards.
  World::Destroy(gameObject());
}

}  // namespace qv
