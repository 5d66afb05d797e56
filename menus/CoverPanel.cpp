/*
 * Builds dimmed full-size panels that are shown and hidden by switching their object on and off. A
 * cover panel also carries a key component that enters it in a shared list while it is active, and
 * the last entry is the one that answers Escape. Both builders return the panel inactive, so the
 * caller can fill it before anything on it is enabled.
 */
#include "menus/CoverPanel.h"

#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/services/Localization.h"
#include "platform/ui/UiFactory.h"

namespace qv {

namespace {

// Closes the panel with Escape while it is the top-most one shown.
class CoverPanelKeys : public Component {
 public:
  QV_CLONEABLE(CoverPanelKeys)
  static inline std::vector<GameObject*> shown;
  // The list runs in order of showing: with A shown and then B, B is last and takes Escape.
  void OnEnable() override { shown.push_back(gameObject()); }
  void OnDisable() override { std::erase(shown, gameObject()); }
  void Update() override {
    if (!shown.empty() && shown.back() == gameObject() && Input::GetKeyDown(Key::Escape))
      HideCoverPanel(gameObject());
  }
};

}  // namespace

GameObject* MakeScreenHost(GameObject* parent, const std::string& name) {
  GameObject* host = World::Create(name, parent);
  host->SetActive(false);
  RectOf(host)->Stretch();
  Image* dim = ui::CreateImage(host, "White", Color{0.03f, 0.04f, 0.08f, 0.93f}, "Blocker");
  RectOf(dim->gameObject())->Stretch();
  dim->raycastTarget = true;
  return host;
}

GameObject* MakeCoverPanel(GameObject* near, const std::string& name) {
  // Without a canvas above it, the given object itself becomes the parent.
  Canvas* canvas = Canvas::RootOf(near);
  GameObject* parent = canvas ? canvas->gameObject() : near;
  GameObject* panel = World::Create(name, parent);
  // Must precede the key component below, whose OnEnable would otherwise list an unfinished panel
  // as shown.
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

Button* AddBackButton(GameObject* panel) {
  Button* b = ui::CreateButton(panel, Localization::Instance().Text("MenuButtons", "BACK"), "ButtonGrey",
                               "BackButton");
  RectOf(b->gameObject())->Place({0, 1}, {20, -20}, {200, 80});
  // The handler holds a Ref, which reads as null once the panel is gone, and HideCoverPanel
  // accepts null.
  Ref<GameObject> target(panel);
  b->onClick.Add(panel, [target] { HideCoverPanel(target.get()); });
  return b;
}

}  // namespace qv
