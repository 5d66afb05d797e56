/*
 * Loads the ranking and reveals its rows one after another, and opens that panel from a button.
 * Enabling the panel resets it, subscribes to OnRankingLoaded and then asks DBManager for the
 * rankers; the event leads to UpdatePanel, which starts the reveal task. The rows are read from
 * the shared DBManager.rankers list, which the panel also clears.
 */
#include "menus/pvp/RankingPanel.h"

#include <algorithm>

#include "data/DBManager.h"
#include "menus/pvp/PvpText.h"
#include "menus/pvp/Ranker.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace qv {

void RankingPanel::DeactivateRankers() {
  for (auto& r : Rankers)
    if (r) r->gameObject()->SetActive(false);
  nRankers = 0;
  if (auto* db = DBManager::Instance()) db->rankers.clear();
}

int RankingPanel::ShownRows() const {
  int n = 0;
  for (const auto& r : Rankers)
    if (r && r->gameObject()->activeSelf()) ++n;
  return n;
}

void RankingPanel::OnEnable() {
  DeactivateRankers();
  if (auto* l = LoadingPrefab.get()) l->SetActive(true);
  auto* db = DBManager::Instance();
  if (auto* n = storeNote.get()) {
    n->gameObject()->SetActive(db && db->bEmbeddedStore);
    n->text = pvp::Tr(pvp::kTable, "EmbeddedRanking");
  }
  Ref<RankingPanel> self(this);
  // Subscribing comes before GetRankers so that a result arriving at once is not missed.
  DBManager::OnRankingLoaded.Add(this, [self] {
    if (self) self->UpdatePanel();
  });
  // A reveal stopped midway leaves this flag set, which would make UpdatePanel ignore the new
  // result.
  bLoadingRankers = false;
  if (db) db->GetRankers();
}

void RankingPanel::OnDisable() {
  DBManager::OnRankingLoaded.Remove(this);
  reveal_.Stop();
  bLoadingRankers = false;
}

void RankingPanel::OnDestroy() {
  DBManager::OnRankingLoaded.Remove(this);
}

void RankingPanel::UpdatePanel() {
  if (auto* l = LoadingPrefab.get()) l->SetActive(false);
  // A second load event during a running reveal does not start another one over the same rows.
  if (!bLoadingRankers) reveal_ = StartTask(ActivateRankers());
}

Task RankingPanel::ActivateRankers() {
  bLoadingRankers = true;
  auto* db = DBManager::Instance();
  if (!db) co_return;
  // The smallest of the three counts wins: 7 loaded rankers with 10 rows reveal 7.
  nRankers =
      std::min({static_cast<int>(db->rankers.size()), kRankersShown, static_cast<int>(Rankers.size())});
  for (int i = 0; i < nRankers; ++i) {
    // DBManager and its list may change during each wait, so both are checked again before
    // indexing.
    db = DBManager::Instance();
    if (!db || i >= static_cast<int>(db->rankers.size())) co_return;
    if (auto* r = Rankers[static_cast<std::size_t>(i)].get())
      r->Show(db->rankers[static_cast<std::size_t>(i)], i + 1);
    // At the default 0.25 s, the tenth row follows the first after 2.25 s.
    co_await WaitForSeconds(revealSeconds);
  }
  bLoadingRankers = false;
}

void RankingButton::OnEnable() {
  if (!button) button = Ref<Button>(GetComponent<Button>());
  if (auto* b = button.get()) {
    b->interactable = true;
    Ref<RankingButton> self(this);
    b->onClick.Add(this, [self] {
      if (self) self->StartTask(self->TaskOnClick());
    });
  }
}

void RankingButton::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
}

Task RankingButton::TaskOnClick() {
  // Blocks further presses while the server status is being read.
  if (auto* b = button.get()) b->interactable = false;
  if (auto* db = DBManager::Instance()) co_await WaitFor(db->LoadServerStatus());
  // Calling an unset std::function would throw, so a button without a target does nothing.
  if (showPanel) showPanel();
  // The panel covers this page; the button is usable again once the page is shown anew or right away
  // when the panel closes over it.
  if (auto* b = button.get()) b->interactable = true;
}

}  // namespace qv
