/*
 * Builds notice overlays in code and runs their buttons. A request from DBManager reaches
 * CreateNoticeOverlay, which assembles an inactive canvas, hands its widgets to a NoticeCanvas,
 * sets the text and buttons for the kind, and then activates it. Enabling and disabling attach and
 * detach the clicks and keep a count of open overlays that they all share.
 */
#include "services/NoticeCanvas.h"

#include "data/DBManager.h"
#include "platform/engine/World.h"
#include "platform/services/Localization.h"
#include "platform/ui/UiFactory.h"
#include "services/WebLink.h"

namespace qv {
namespace {

std::string Text(const char* key) {
  return Localization::Instance().Text("Notice", key);
}

// A null result makes SetNoticeText leave the label's text as it is.
const char* KeyOf(int kind) {
  switch (kind) {
    case 1:
      return "NoNetwork";
    case 2:
      return "Maintenance";
    case 3:
      return "UpdateRequired";
    case 4:
      return "Tamper";
    case 5:
      return "StoreUnusable";
    default:
      return nullptr;
  }
}

// The local static gives every overlay the same counter: OnEnable raises it and OnDisable lowers
// it, so the two must stay paired.
int& OpenCount() {
  static int n = 0;
  return n;
}

}  // namespace

void NoticeCanvas::SetNoticeText(int k) {
  kind = k;
  if (const char* key = KeyOf(k))
    if (Label* l = noticeText.get()) l->text = Text(key);
  // The kind's own button and the close control's place are set on every call, so changing the
  // kind of an existing overlay leaves nothing over from the previous one.
  if (GameObject* b = TotheVELMORAButton.get()) b->SetActive(k == 2);
  if (GameObject* b = UpdateButton.get()) b->SetActive(k == 3);
  // The close control stands alone in the middle, or on the left of the notice's own button.
  if (Button* c = CloseButton.get())
    RectOf(c->gameObject())->anchoredPosition.x = (k == 2 || k == 3) ? -140.f : 0.f;
}

void NoticeCanvas::Close() {
  // Hidden first, so the overlay is gone from the screen whenever the destruction itself takes
  // effect.
  gameObject()->SetActive(false);
  World::Destroy(gameObject());
}

void NoticeCanvas::OnEnable() {
  ++OpenCount();
  Ref<NoticeCanvas> self(this);
  if (Button* b = CloseButton.get())
    b->onClick.Add(this, [self] {
      if (self) self->Close();
    });
  // Attached even while the button is hidden, since a later SetNoticeText may show it.
  if (GameObject* g = UpdateButton.get())
    if (auto* b = g->GetComponent<Button>()) b->onClick.Add(this, [] { WebLink::GoToUpdate(); });
  if (GameObject* g = TotheVELMORAButton.get())
    if (auto* b = g->GetComponent<Button>()) b->onClick.Add(this, [] { WebLink::OpenVELMORA(); });
}

void NoticeCanvas::OnDisable() {
  --OpenCount();
  if (Button* b = CloseButton.get()) b->onClick.Remove(this);
  for (GameObject* g : {UpdateButton.get(), TotheVELMORAButton.get()})
    if (g)
      if (auto* b = g->GetComponent<Button>()) b->onClick.Remove(this);
}

GameObject* CreateNoticeOverlay(int kind) {
  static int made = 0;
  // The order runs from 5000 to 5999: the first overlay gets 5000, the second 5001.
  GameObject* canvas = ui::CreateCanvas("NoticeCanvas", NoticeCanvas::kSortingOrder + (made++ % 1000));
  World::DontDestroyOnLoad(canvas);
  // Kept inactive while it is built, because OnEnable attaches clicks to buttons that are assigned
  // further down.
  canvas->SetActive(false);
  auto* backdrop = canvas->AddComponent<Image>("White");
  backdrop->color = Color::FromRGBA8(0, 0, 0, 150);
  backdrop->raycastTarget = true;
  Image* box = ui::CreatePanel(canvas, "Panel", Color::White(), "NoticeBox");
  RectOf(box->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {620, 420});
  Label* text = ui::CreateLabel(box->gameObject(), "", 32, Color::FromRGBA8(44, 52, 80),
                                TextAnchor::MiddleCenter, "noticeText");
  text->shrinkToFit = true;
  RectOf(text->gameObject())->Stretch(36, 150, 36, 36);
  auto button = [&](const char* name, const std::string& label, const char* sprite, float x) {
    Button* b = ui::CreateButton(box->gameObject(), label, sprite, name);
    RectOf(b->gameObject())->Place({0.5f, 0}, {x, 40}, {250, 90});
    return b;
  };
  auto* notice = canvas->AddComponent<NoticeCanvas>();
  notice->noticeText = Ref<Label>(text);
  // Centres at -140 and 140 with a width of 250 leave a gap of 30 between the two buttons. The
  // other two share one place, as no kind shows both.
  notice->CloseButton = Ref<Button>(button("CloseButton", Text("Close"), "ButtonGrey", -140));
  notice->UpdateButton =
      Ref<GameObject>(button("UpdateButton", Text("UpdateButton"), "ButtonGreen", 140)->gameObject());
  notice->TotheVELMORAButton =
      Ref<GameObject>(button("TotheVELMORAButton", Text("VelmoraButton"), "ButtonBlue", 140)->gameObject());
  notice->UpdateButton->SetActive(false);
  notice->TotheVELMORAButton->SetActive(false);
  notice->SetNoticeText(kind);
  canvas->SetActive(true);
  return canvas;
}

void InstallNoticeOverlay() {
  // No component owns this subscription, so the address of a static serves as its key.
  static const int owner = 0;
  DBManager::OnNoticeRequested.Add(&owner, [](int kind) { CreateNoticeOverlay(kind); });
}

int NoticeOverlayCount() {
  return OpenCount();
}

}  // namespace qv
