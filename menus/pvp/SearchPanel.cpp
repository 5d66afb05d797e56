/*
 * Shows up to two opponents from DBManager's opList as cards. OnEnable subscribes to OnSearched,
 * then starts a search if fewer than two opponents are listed, or draws the list at once if no
 * card is showing. UpdateSearched, reached directly or through the event, replaces the cards that
 * Entries finds, and OnDisable ends the subscription.
 */
#include "menus/pvp/SearchPanel.h"

#include "data/DBManager.h"
#include "menus/pvp/MatchButton.h"
#include "menus/pvp/PvpText.h"
#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace qv {

std::vector<MatchButton*> SearchPanel::Entries() const {
  std::vector<MatchButton*> out;
  GameObject* root = entriesRoot ? entriesRoot.get() : gameObject();
  for (const auto& c : root->children()) {
    // Cards already marked for destruction may still be children, so they must not count as
    // entries.
    if (c->IsDestroyPending() || !c->activeSelf()) continue;
    if (auto* m = c->GetComponent<MatchButton>()) out.push_back(m);
  }
  return out;
}

int SearchPanel::EntryCount() const {
  return static_cast<int>(Entries().size());
}

void SearchPanel::OnEnable() {
  // Removing first keeps a repeated enable from leaving two handlers.
  DBManager::OnSearched.Remove(this);
  Ref<SearchPanel> self(this);
  DBManager::OnSearched.Add(this, [self] {
    if (self) self->UpdateSearched();
  });
  auto* db = DBManager::Instance();
  if (auto* n = storeNote.get()) {
    n->gameObject()->SetActive(db && db->bEmbeddedStore);
    n->text = pvp::Tr(pvp::kTable, "EmbeddedNote");
  }
  const bool empty = EntryCount() == 0;
  if (auto* l = LoadingUI.get()) l->SetActive(empty);
  if (!db) return;
  if (db->opList.size() <= 1)
    db->SearchMatch();
  else if (empty)
    UpdateSearched();
}

void SearchPanel::OnDisable() {
  DBManager::OnSearched.Remove(this);
}

void SearchPanel::UpdateSearched() {
  auto* db = DBManager::Instance();
  if (auto* l = LoadingUI.get()) l->SetActive(false);
  if (!db || !MatchButtonTemplate) return;
  for (MatchButton* old : Entries()) World::Destroy(old->gameObject());
  GameObject* root = entriesRoot ? entriesRoot.get() : gameObject();
  for (int i = 0; i < 2 && i < static_cast<int>(db->opList.size()); ++i) {
    MatchButton* m = MatchButtonTemplate(root);
    if (!m) return;
    GameObject* card = m->gameObject();
    card->name = "MatchButton" + std::to_string(i);
    m->index = i;
    m->SetOpInfo(db->opList[static_cast<std::size_t>(i)]);
    // Centres the pair on the root: with a spacing of 330, card 0 sits at y = 165 and card 1 at
    // -165.
    RectOf(card)->anchoredPosition = {0, cardSpacing * 0.5f - i * cardSpacing};
    card->SetActive(true);
  }
}

}  // namespace qv
