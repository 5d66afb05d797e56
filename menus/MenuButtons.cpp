#include "menus/MenuButtons.h"

#include "battle/GameManager.h"
#include "menus/MenuPages.h"
#include "platform/services/AudioService.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace qv {

void MenuButtons::OnEnable() {
  Toggle* t = toggle.get();
  if (!t) return;
  Ref<MenuButtons> self(this);
  t->onValueChanged.Add(this, [self](bool on) {
    if (self) self->ToggleIcons(on);
  });
  ToggleIcons(t->isOn());
}

void MenuButtons::OnDisable() {
  if (Toggle* t = toggle.get()) t->onValueChanged.Remove(this);
}

void MenuButtons::ToggleIcons(bool isOn) {
  SetMenuColor(isOn);
  if (isOn) EnsurePageBuilt();
  if (GameObject* p = page.get()) p->SetActive(isOn);
  if (isOn && !bSilent && !touchAudio.empty() && isActiveAndEnabled()) Audio::Get().PlayOneShot(touchAudio);
}

bool MenuButtons::EnsurePageBuilt() {
  if (built_) return false;
  built_ = true;  // first: a page that switches toggles while it is made does not build itself again
  GameObject* p = page.get();
  if (!p || !build) return false;
  // Built while its root is hidden, as every page is: its components see OnEnable when it shows.
  const bool wasActive = p->activeSelf();
  if (wasActive) p->SetActive(false);
  build(*p);
  if (wasActive) p->SetActive(true);
  return true;
}

void MenuButtons::SetMenuColor(bool bOn) {
  const Color c = toggledColors[bOn ? 0 : 1];
  if (Image* i = menuIcon.get()) i->color = c;
  if (Label* l = menuTitle.get()) l->color = c;
}

bool MenuToggleController::OpenPage(int sceneNumber) {
  Toggle* picked = nullptr;
  switch (sceneNumber) {
    case 0:
      picked = explore.get();
      break;
    case 1:
      picked = defense.get();
      break;
    case 2:
      picked = rank.get();
      break;
    default:
      return false;
  }
  if (!picked) {
    // The page is not built in this build: look it up by id among the bar's toggles.
    const std::string id = MenuPageForSceneNumber(sceneNumber);
    for (const auto& b : buttons)
      if (b && b->pageId == id) picked = b->toggle.get();
  }
  if (!picked) return false;
  MenuButtons* owner = picked->gameObject()->GetComponent<MenuButtons>();
  if (owner) owner->bSilent = true;  // the menu opening is not a press
  picked->SetIsOn(true);
  if (owner) owner->bSilent = false;
  for (const auto& child : picked->gameObject()->children()) child->SetActive(true);
  return true;
}

std::string MenuToggleController::CurrentPage() const {
  for (const auto& b : buttons)
    if (b && b->toggle && b->toggle->isOn()) return b->pageId;
  return {};
}

void MenuToggleController::OnEnable() {
  const GameManager* gm = GameManager::Instance();
  OpenPage(gm ? gm->sceneNumber : 0);
}

void MenuPageBackfill::Update() {
  // The first frame draws the menu and takes input; the pages not shown yet follow, one a frame.
  if (++framesSeen_ < 2) return;
  MenuToggleController* c = controller.get();
  if (c)
    for (const auto& b : c->buttons)
      if (b && !b->PageBuilt()) {
        b->EnsurePageBuilt();
        return;
      }
  SetEnabled(false);
}

}  // namespace qv
