#include "menus/CoverPanel.h"

#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/ui/UiFactory.h"

namespace qv {

namespace {

// Closes the panel with Escape while it is the top-most one shown.
class CoverPanelKeys : public Component {
 public:
  QV_CLONEABLE(CoverPanelKeys)
  static inline std::vector<GameObject*> shown;
  void OnEnable() override { shown.push_back(gameObject()); }
  void OnDisable() override { std::erase(shown, gameObject()); }
  void Update() override {
    if (!shown.empty() && shown.back() == gameObject() && Input::GetKeyDown(Key::Escape))
      HideCoverPanel(gameObject());
  }
};

}  // namespace

GameObject* MakeCoverPanel(GameObject* near, const std::string& name) {
  Canvas* canvas = Canvas::RootOf(near);
  GameObject* parent = canvas ? canvas->gameObject() : near;
  GameObject* panel = World::Create(name, parent);
  panel->SetActive(false);
  RectOf(panel)->Stretch();
  // Its own draw batch above the menu, whatever was built after it.
  auto* layer = panel->AddComponent<Canvas>();
  layer->overrideSorting = true;
  layer->sortingOrder = kCoverPanelSortingOrder;
  Image* dim = ui::CreateImage(panel, "White", Color{0.03f, 0.04f, 0.08f, 0.93f}, "Blocker");
  RectOf(dim->gameObject())->Stretch();
  dim->raycastTarget = true;
  panel->AddComponent<CoverPanelKeys>();
  return panel;
}

void ShowCoverPanel(GameObject* panel) {
  if (panel) panel->SetActive(true);
}

void HideCoverPanel(GameObject* panel) {
  if (panel) panel->SetActive(false);
}

Button* AddCloseButton(GameObject* panel, const std::string& text) {
  Button* b = ui::CreateButton(panel, text, "ButtonGrey", "CloseButton");
  RectOf(b->gameObject())->Place({1, 1}, {-24, -24}, {170, 70});
  RectOf(b->gameObject())->pivot = {1, 1};
  Ref<GameObject> target(panel);
  b->onClick.Add(panel, [target] { HideCoverPanel(target.get()); });
  return b;
}

}  // namespace qv
