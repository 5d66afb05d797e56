/*
 * Keeps a list of revenge entries in step with the defence log held by DBManager. An enabled panel
 * listens for OnDefenseLogLoaded, and if its list is empty it also requests a load; the event
 * makes UpdateDefenseLog replace the old entries with new ones. The refresh component listens to
 * the same event to unlock its button, and after a click it also calls the panel's rebuild itself.
 * Both components subscribe in OnEnable and must unsubscribe in OnDisable with the same key.
 */
#include "menus/pvp/DefenseLogPanel.h"

#include "data/DBManager.h"
#include "menus/pvp/PvpText.h"
#include "menus/pvp/RevengeButton.h"
#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace qv {

// Entries already marked for destruction stay among the children until the end of the frame, so
// they are skipped here. Without contentTrans the panel's own children are searched.
std::vector<RevengeButton*> DefenseLogPanel::Entries() const {
  std::vector<RevengeButton*> out;
  GameObject* root = contentTrans ? contentTrans.get() : gameObject();
  for (const auto& c : root->children())
    if (!c->IsDestroyPending())
      if (auto* r = c->GetComponent<RevengeButton>()) out.push_back(r);
  return out;
}

void DefenseLogPanel::OnEnable() {
  Ref<DefenseLogPanel> self(this);
  DBManager::OnDefenseLogLoaded.Add(this, [self] {
    if (self) self->UpdateDefenseLog();
  });
  // Entries left from an earlier showing are kept, so reopening the page does not request another
  // load.
  if (Entries().empty()) {
    if (auto* l = LoadingUI.get()) l->SetActive(true);
    if (auto* e = emptyText.get()) e->gameObject()->SetActive(false);
    if (auto* db = DBManager::Instance()) db->LoadDefenseLog();
  }
}

void DefenseLogPanel::OnDisable() {
  if (auto* l = LoadingUI.get()) l->SetActive(false);
  DBManager::OnDefenseLogLoaded.Remove(this);
}

void DefenseLogPanel::UpdateDefenseLog() {
  if (auto* l = LoadingUI.get()) l->SetActive(false);
  for (RevengeButton* old : Entries()) World::Destroy(old->gameObject());
  nWins = nLosses = 0;
  auto* db = DBManager::Instance();
  GameObject* root = contentTrans ? contentTrans.get() : gameObject();
  const std::size_t n = db ? db->reMatchEntries.size() : 0;
  for (std::size_t i = 0; i < n && RevengeButtonTemplate; ++i) {
    RevengeButton* r = RevengeButtonTemplate(root);
    if (!r) break;
    r->gameObject()->name = "RevengeButton" + std::to_string(i);
    r->index = static_cast<int>(i);
    r->opInfo = db->reMatchEntries[i];
    // The keys are a parallel list that may be shorter than the entries; an entry without a key
    // gets an empty one.
    r->logKey = i < db->reMatchEntiresKeys.size() ? db->reMatchEntiresKeys[i] : std::string();
    r->SetLogInfo();
    // Places the row's centre: with rowHeight 190, entry 0 is at y = -95 and entry 1 at -285.
    RectOf(r->gameObject())->anchoredPosition = {0, -rowHeight * (static_cast<float>(i) + 0.5f)};
    r->gameObject()->SetActive(true);
    if (r->opInfo.bWin)
      ++nWins;
    else
      ++nLosses;
  }
  // Three entries of 190 make the scrolled content 570 high. When the panel itself is the root,
  // its own size is left alone.
  if (root != gameObject()) RectOf(root)->sizeDelta.y = rowHeight * static_cast<float>(n);
  if (auto* w = winText.get()) w->text = pvp::Format(pvp::Tr(pvp::kTable, "Wins"), std::to_string(nWins));
  if (auto* l = loseText.get())
    l->text = pvp::Format(pvp::Tr(pvp::kTable, "Losses"), std::to_string(nLosses));
  if (auto* e = emptyText.get()) {
    const bool none = n == 0 && !(LoadingUI && LoadingUI->activeSelf());
    e->gameObject()->SetActive(none);
    std::string text = pvp::Tr(pvp::kTable, "NoLogs");
    if (db && db->bEmbeddedStore) {
      text += '\n';
      text += pvp::Tr(pvp::kTable, "EmbeddedLogs");
    }
    e->text = text;
  }
}

void DefenseLogRefresh::OnEnable() {
  if (!button) button = Ref<Button>(GetComponent<Button>());
  Ref<DefenseLogRefresh> self(this);
  if (auto* b = button.get())
    b->onClick.Add(this, [self] {
      if (self) self->TaskOnClick();
    });
  // Pressable again once the reload it asked for has arrived.
  DBManager::OnDefenseLogLoaded.Add(this, [self] {
    if (self && self->button) self->button->interactable = true;
  });
}

void DefenseLogRefresh::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
  DBManager::OnDefenseLogLoaded.Remove(this);
}

void DefenseLogRefresh::TaskOnClick() {
  // Locked before the load is requested, so that a load which finishes at once can still unlock
  // it.
  if (auto* b = button.get()) b->interactable = false;
  if (auto* c = ContentTrans.get())
    for (const auto& child : c->children()) World::Destroy(child.get());
  auto* db = DBManager::Instance();
  if (db) db->LoadDefenseLog();
  // The entries are destroyed at the end of the frame; the rebuild below must not count them.
  if (auto* p = DefenseLogPanelRef.get()) {
    for (RevengeButton* r : p->Entries()) r->gameObject()->SetActive(false);
    p->UpdateDefenseLog();
  }
}

}  // namespace qv
