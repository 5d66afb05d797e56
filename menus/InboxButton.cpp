/*
 * Shows the player's mail: a count badge on the menu's mail button and a screen listing one entry
 * per mail. Both await the same DBManager load and then read its mailEntries. On the screen,
 * Open() loads, UpdateInbox() rebuilds the entries, and Relayout() derives positions, count, empty
 * text and badge from the entries still alive. A claim comes back through the entry's onClaimed or
 * onRefused callback, and a successful one runs Relayout() again. The builders at the end create
 * the widgets and must wire the marker before the screen is activated.
 */
#include "menus/InboxButton.h"

#include "data/DBManager.h"
#include "menus/CoverPanel.h"
#include "menus/MailButton.h"
#include "menus/MenuFrame.h"
#include "menus/MenuOverlay.h"
#include "menus/pvp/PvpText.h"
#include "menus/pvp/PvpWidgets.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiFactory.h"

namespace qv {

using pvp::kMailTable;

namespace {
// DBManager::LoadMails rebuilds one shared list, so two loads at once (the marker's and the screen's)
// would both fill it; a load asked for while one runs joins it.
Async<Unit> LoadMailsOnce() {
  // Starts out completed, so the first call passes the check below and begins a real load. Later
  // callers get this same Async for as long as it is unfinished; once it completes, the next call
  // loads afresh.
  static Async<Unit> running = Async<Unit>::FromResult({});
  static Ref<DBManager> owner;  // a manager gone mid-load never completes its load: start afresh
  auto* db = DBManager::Instance();
  if (!db) return Async<Unit>::FromResult({});
  if (!running.IsCompleted() && owner.get() == db) return running;
  owner = Ref<DBManager>(db);
  running = db->LoadMails();
  return running;
}
}  // namespace

// ---- marker
// ------------------------------------------------------------------------------------------------

void InboxMarker::Show(int count) {
  // A count of zero hides the badge. The plus sign appears from kMailsShown itself upwards, not
  // only above it.
  if (auto* a = Alarm.get()) a->SetActive(count > 0);
  if (auto* c = countText.get())
    c->text = count >= kMailsShown ? std::to_string(kMailsShown) + "+" : std::to_string(count);
}

// A request made while a load is running is dropped, since that load will update the badge anyway.
void InboxMarker::Reload() {
  if (!load_.IsRunning()) load_ = StartTask(Load());
}

// Loads at once and again on every OnPlayerLoaded. The second path is needed because Load() gives
// up while the player record has no userID yet.
void InboxMarker::OnEnable() {
  Reload();
  Ref<InboxMarker> self(this);
  DBManager::OnPlayerLoaded.Add(this, [self] {
    if (self) self->Reload();
  });
}

void InboxMarker::OnDisable() {
  DBManager::OnPlayerLoaded.Remove(this);
}

Task InboxMarker::Load() {
  auto* db = DBManager::Instance();
  if (!db || db->PlayerInfo.userID.empty()) co_return;  // the record's load brings us back
  co_await WaitFor(LoadMailsOnce());
  // The manager is fetched again because the pointer taken before the wait may no longer be valid
  // after it.
  if (auto* d = DBManager::Instance()) Show(static_cast<int>(d->mailEntries.size()));
}

// ---- screen
// ------------------------------------------------------------------------------------------------

std::vector<MailButton*> InboxButton::Entries() const {
  // Collects the live entries in child order. Destroyed objects stay among the children until the
  // frame ends, so skipping the pending ones lets callers lay out right after a Destroy.
  std::vector<MailButton*> out;
  if (GameObject* root = contentTrans.get())
    for (const auto& c : root->children())
      if (!c->IsDestroyPending())
        if (auto* m = c->GetComponent<MailButton>()) out.push_back(m);
  return out;
}

void InboxButton::OnEnable() {
  if (auto* p = payoutText.get()) p->gameObject()->SetActive(false);
  if (auto* b = acceptAllButton.get()) {
    Ref<InboxButton> self(this);
    b->onClick.Add(this, [self] {
      if (self) self->AcceptAll();
    });
  }
  StartTask(Open());
}

void InboxButton::OnDisable() {
  if (auto* b = acceptAllButton.get()) b->onClick.Remove(this);
}

// Old entries are cleared before the wait, so that only the loading text shows in the meantime.
// UpdateInbox() replaces that text through Relayout().
Task InboxButton::Open() {
  for (MailButton* m : Entries()) World::Destroy(m->gameObject());
  if (auto* e = emptyText.get()) e->text = pvp::Tr(kMailTable, "Loading");
  auto* db = DBManager::Instance();
  if (!db) co_return;
  co_await WaitFor(LoadMailsOnce());
  UpdateInbox();
}

void InboxButton::UpdateInbox() {
  // Clears again although Open() already did: if the screen is enabled twice during one load, both
  // Open() tasks arrive here and the second must replace the entries of the first.
  for (MailButton* m : Entries()) World::Destroy(m->gameObject());
  auto* db = DBManager::Instance();
  const std::size_t n = db ? db->mailEntries.size() : 0;
  CheckAlarm();
  if (GameObject* root = contentTrans.get(); root && MailButtonTemplate) {
    for (std::size_t i = 0; i < n; ++i) {
      MailButton* m = MailButtonTemplate(root);
      if (!m) break;
      m->gameObject()->name = "MailButton" + std::to_string(i);
      m->index = static_cast<int>(i);
      // Keys sit in a list parallel to the mails, matched by index. Its length is checked
      // separately, so a mail without a key gets an empty one instead of a read past the end.
      m->Initialize(db->mailEntries[i],
                    i < db->mailEntriesKeys.size() ? db->mailEntriesKeys[i] : std::string());
      Ref<InboxButton> self(this);
      m->onClaimed = [self](int ms) {
        if (self) self->Claimed(ms);
      };
      m->onRefused = [self] {
        if (self) self->Refused();
      };
      // Activated last, so the entry is first enabled with its mail, key and callbacks in place.
      m->gameObject()->SetActive(true);
    }
  }
  Relayout();
}

// Works from the entries rather than from mailEntries, so it is right after a rebuild and after a
// claim alike. Indices are renumbered without gaps.
void InboxButton::Relayout() {
  const auto entries = Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i]->index = static_cast<int>(i);
    // The half row puts each entry at the middle of its slot. With a rowHeight of 200, entries 0
    // and 1 sit at -100 and -300, and the content is 400 high for the two.
    RectOf(entries[i]->gameObject())->anchoredPosition = {0, -rowHeight * (static_cast<float>(i) + 0.5f)};
  }
  if (GameObject* root = contentTrans.get())
    RectOf(root)->sizeDelta.y = rowHeight * static_cast<float>(entries.size());
  const int count = static_cast<int>(entries.size());
  // One mail has a wording of its own ("1 mail", "1 Nachricht").
  if (auto* c = countText.get())
    c->text = pvp::Format(pvp::Tr(kMailTable, count == 1 ? "CountOne" : "Count"), std::to_string(count));
  if (auto* e = emptyText.get()) {
    e->gameObject()->SetActive(count == 0);
    e->text = pvp::Tr(kMailTable, "Empty");
  }
  if (auto* b = acceptAllButton.get()) b->interactable = count > 0;
  // Keeps the menu badge in step with claims without another load. The marker shares its Alarm
  // object with this screen, so this call, coming after CheckAlarm(), decides whether the badge is
  // visible.
  if (auto* m = marker.get()) m->Show(count);
}

void InboxButton::CheckAlarm() {
  const auto* db = DBManager::Instance();
  if (auto* a = Alarm.get()) a->SetActive(db && !db->mailEntries.empty());
}

// Claims one mail per press, despite the name: the first entry with no claim under way. Pressing
// again while that claim runs moves on to the next entry.
void InboxButton::AcceptAll() {
  const auto* db = DBManager::Instance();
  if (!db || db->mailEntries.empty()) return;
  for (MailButton* m : Entries())
    if (!m->Claiming()) {
      m->GetAttachment();
      return;
    }
}

void InboxButton::Claimed(int moonstones) {
  if (auto* p = payoutText.get()) {
    p->text = pvp::Format(pvp::Tr(kMailTable, "Claimed"), std::to_string(moonstones));
    p->gameObject()->SetActive(true);
  }
  // The claimed entry goes at the end of this frame; lay the others out without it.
  CheckAlarm();
  Relayout();
}

// Only the message changes. The entry keeps its place in the list, and the counts stay as they
// were.
void InboxButton::Refused() {
  if (auto* p = payoutText.get()) {
    p->text = pvp::Tr(kMailTable, "ClaimFailed");
    p->gameObject()->SetActive(true);
  }
}

// ---- builders
// ------------------------------------------------------------------------------------------------

MailButton* BuildMailEntry(GameObject* parent) {
  Image* card = ui::CreatePanel(parent, "PanelDark", Color::White(), "MailButton");
  // The zero offset is provisional; Relayout() sets the real vertical position from the entry's
  // index.
  pvp::At(card->gameObject(), {0.5f, 1}, {0, 0}, {640, 188});
  GameObject* go = card->gameObject();
  // Made inactive before the component is added, so MailButton is not enabled while its widget
  // references are still empty. UpdateInbox() activates the card.
  go->SetActive(false);
  auto* m = go->AddComponent<MailButton>();
  m->mailTypeIcon = Ref<Image>(ui::CreateImage(go, "Bubble", Color::White(), "TypeIcon"));
  pvp::At(m->mailTypeIcon->gameObject(), {0, 1}, {60, -60}, {72, 72});
  m->typeText =
      Ref<Label>(pvp::Text(go, "", 20, {0, 1}, {60, -118}, {110, 30}, Color::FromRGBA8(170, 190, 220)));
  m->titleText = Ref<Label>(
      pvp::Text(go, "", 30, {0, 1}, {300, -36}, {340, 44}, Color::White(), TextAnchor::MiddleLeft, "Title"));
  m->mainText = Ref<Label>(pvp::Text(go, "", 22, {0, 1}, {300, -100}, {340, 80},
                                     Color::FromRGBA8(210, 220, 240), TextAnchor::UpperLeft, "MainText"));
  m->mainText->wrap = true;
  Image* ms = ui::CreateImage(go, "MoonstoneIcon", Color::White(), "Moonstone");
  pvp::At(ms->gameObject(), {1, 1}, {-130, -46}, {40, 40});
  m->attachmentText =
      Ref<Label>(pvp::Text(go, "", 30, {1, 1}, {-60, -46}, {90, 44}, Color::FromRGBA8(190, 160, 255),
                           TextAnchor::MiddleLeft, "Attachment"));
  m->ClaimButtonOBJ = Ref<Button>(
      pvp::ButtonKey(go, kMailTable, "Claim", "ButtonGreen", {1, 0}, {-95, 50}, {160, 66}, "ClaimButton"));
  return m;
}

InboxButton* BuildInboxPanel(GameObject* parent) {
  GameObject* panel = MakeScreenHost(parent, "InboxPanel");
  auto* inbox = panel->AddComponent<InboxButton>();
  pvp::TextKey(panel, kMailTable, "Inbox", 46, {0.5f, 1}, {70, -60}, {380, 70},
               Color::FromRGBA8(255, 214, 90), "Title")
      ->bold = true;
  inbox->countText = Ref<Label>(pvp::Text(panel, "", 24, {0, 1}, {150, -140}, {260, 40},
                                          Color::FromRGBA8(210, 220, 255), TextAnchor::MiddleLeft, "Count"));
  inbox->acceptAllButton = Ref<Button>(pvp::ButtonKey(panel, kMailTable, "ClaimNext", "ButtonYellow", {1, 1},
                                                      {-150, -140}, {240, 60}, "ClaimNext"));
  ScrollView* scroll = ui::CreateVerticalList(panel, "MailView", 660);
  RectOf(scroll->gameObject())->Stretch(30, 150, 30, 180);
  GameObject* content = scroll->content->gameObject();
  inbox->contentTrans = Ref<GameObject>(content);
  // UpdateInbox() calls this once per mail. Without it the list would stay empty.
  inbox->MailButtonTemplate = [](GameObject* parent) { return BuildMailEntry(parent); };
  inbox->emptyText =
      Ref<Label>(pvp::Text(panel, "", 28, {0.5f, 0.5f}, {0, 0}, {600, 100}, Color::FromRGBA8(210, 220, 255),
                           TextAnchor::MiddleCenter, "EmptyText"));
  inbox->payoutText =
      Ref<Label>(pvp::Text(panel, "", 32, {0.5f, 0}, {0, 100}, {620, 60}, Color::FromRGBA8(190, 160, 255),
                           TextAnchor::MiddleCenter, "Payout"));
  inbox->payoutText->gameObject()->SetActive(false);
  return inbox;
}

// Adds the badge and its marker to an existing button, and opens the inbox when that object has a
// Button component.
void AttachInbox(GameObject& mailButton) {
  GameObject* b = &mailButton;
  GameObject* alarm = ui::CreateImage(b, "Circle", Color::FromRGBA8(230, 60, 60), "Alarm")->gameObject();
  RectOf(alarm)->Place({1, 1}, {-4, -4}, {34, 34});
  RectOf(alarm)->pivot = {1, 1};
  // Lets a press on the badge reach the mail button beneath it.
  alarm->GetComponent<Image>()->raycastTarget = false;
  Label* count = ui::CreateLabel(alarm, "", 20, Color::White(), TextAnchor::MiddleCenter, "AlarmCount");
  count->bold = true;
  RectOf(count->gameObject())->Stretch();
  alarm->SetActive(false);
  auto* marker = b->AddComponent<InboxMarker>();
  marker->Alarm = Ref<GameObject>(alarm);
  marker->countText = Ref<Label>(count);
  // The click handler holds a Ref, not the raw pointer, so a marker destroyed earlier reaches
  // OpenInboxScreen() as null.
  Ref<InboxMarker> markerRef(marker);
  if (auto* button = b->GetComponent<Button>())
    button->onClick.Add(b, [markerRef] { OpenInboxScreen(markerRef.get()); });
}

// A null marker is allowed: the screen then works without updating a badge.
GameObject* OpenInboxScreen(InboxMarker* marker) {
  Ref<InboxMarker> m(marker);
  return OpenMenuOverlay("Inbox", [m](GameObject& root) {
    InboxButton* inbox = BuildInboxPanel(&root);
    inbox->marker = m;
    if (m) inbox->Alarm = m->Alarm;
    AddOverlayBackButton(root);
    // Must come after marker and Alarm are set, because enabling the panel starts Open(), whose
    // layout updates both.
    inbox->gameObject()->SetActive(true);
  });
}

// Hands the menu a callback that it can apply to its own mail button.
void RegisterInboxScreen() {
  SetMenuInboxAttach([](GameObject& mailButton) { AttachInbox(mailButton); });
}

// Builds a separate mail button with the same badge and click behaviour, for places that do not go
// through the registered callback.
GameObject* BuildInboxButton(GameObject* parent) {
  Button* b = ui::CreateButton(parent, "", "ButtonBlue", "MailButton");
  RectOf(b->gameObject())->SetSize({96, 80});
  AttachInbox(*b->gameObject());
  return b->gameObject();
}

}  // namespace qv
