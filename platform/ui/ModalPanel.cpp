#include "platform/ui/ModalPanel.h"

#include <algorithm>
#include <vector>

#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace qv {
namespace {
// Every live panel; AnyOpen asks each whether it is shown, so no count can go stale across resets.
std::vector<const ModalPanel*>& Live() {
  static std::vector<const ModalPanel*> v;
  return v;
}
}  // namespace

ModalPanel::ModalPanel() {
  Live().push_back(this);
}
ModalPanel::ModalPanel(const ModalPanel& o) : Component(o) {
  Live().push_back(this);
}

ModalPanel::~ModalPanel() {
  auto& v = Live();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

ModalPanel* ModalPanel::Make(GameObject* root, Color dim) {
  GameObject* back = World::Create("Dim", root);
  RectOf(back)->Stretch();
  auto* img = back->AddComponent<Image>("White");
  img->color = dim;
  img->raycastTarget = true;  // the trap: every press on the screen lands here or on the content above
  auto* p = root->AddComponent<ModalPanel>();
  return p;
}

int ModalPanel::OpenCount() {
  int n = 0;
  for (const ModalPanel* p : Live())
    if (p->enabled() && p->gameObject() && p->gameObject()->activeInHierarchy()) ++n;
  return n;
}

bool ModalPanel::AnyOpen() {
  return OpenCount() > 0;
}

}  // namespace qv
