/*
 * Keeps full-screen panels in a stack on a canvas of their own, made when the first one opens.
 * Opening pushes a panel, while Escape, the back button and the close functions remove one through
 * CloseAt. Every public function that reads the stack prunes it first, since a panel can also be
 * destroyed from elsewhere.
 */
#include "menus/MenuOverlay.h"

#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/services/Localization.h"
#include "platform/ui/UiFactory.h"

namespace qv {
namespace {

constexpr const char* kOverlayCanvasName = "Overlay Canvas";

// Lives on the overlay canvas; keeps the stack in opening order and closes the newest on Escape.
class MenuOverlayStack : public Component {
 public:
  QV_CLONEABLE(MenuOverlayStack)
  std::vector<Ref<GameObject>> overlays;

  // Drops panels that are gone or about to go; otherwise they would still be counted and could
  // take an Escape meant for a live one.
  void Prune() {
    std::erase_if(overlays, [](const Ref<GameObject>& r) { return !r || r->IsDestroyPending(); });
  }
  void Update() override {
    Prune();
    if (!overlays.empty() && Input::GetKeyDown(Key::Escape)) CloseAt(overlays.size() - 1);
  }
  bool CloseAt(size_t i) {
    if (i >= overlays.size()) return false;
    GameObject* g = overlays[i].get();
    // The pointer is taken before the erase, which drops the entry even if its object is already
    // gone.
    overlays.erase(overlays.begin() + static_cast<std::ptrdiff_t>(i));
    if (!g) return false;
    // Hides the panel at once, as destruction may still be pending after the call below.
    g->SetActive(false);
    World::Destroy(g);
    return true;
  }
};

Ref<MenuOverlayStack>& StackRef() {
  static Ref<MenuOverlayStack> stack;
  return stack;
}

// Returns the live stack. If its canvas was destroyed, a new one is made only when `create` is
// set, so queries and closes never create a canvas.
MenuOverlayStack* Stack(bool create) {
  auto& ref = StackRef();
  if (ref && !ref->gameObject()->IsDestroyPending()) return ref.get();
  if (!create) return nullptr;
  GameObject* canvas = ui::CreateCanvas(kOverlayCanvasName, kMenuOverlaySortingOrder);
  ref = Ref<MenuOverlayStack>(canvas->AddComponent<MenuOverlayStack>());
  return ref.get();
}

}  // namespace

GameObject* OpenMenuOverlay(const std::string& name, const std::function<void(GameObject& root)>& build) {
  MenuOverlayStack* stack = Stack(true);
  stack->Prune();
  GameObject* panel = World::Create(name, stack->gameObject());
  RectOf(panel)->Stretch();
  // The backdrop is the panel's own raycast target: every pointer over the screen stops here.
  auto* backdrop = panel->AddComponent<Image>("White");
  backdrop->color = Color::FromRGBA8(14, 18, 32, 248);
  backdrop->raycastTarget = true;
  panel->SetActive(false);
  // Pushed before it is built, so an overlay opened from within `build` lands above this one.
  stack->overlays.push_back(Ref<GameObject>(panel));
  if (build) build(*panel);
  // Shown last, so the components added by `build` are enabled once they are complete.
  panel->SetActive(true);
  return panel;
}

bool CloseMenuOverlay() {
  MenuOverlayStack* stack = Stack(false);
  if (!stack) return false;
  stack->Prune();
  return !stack->overlays.empty() && stack->CloseAt(stack->overlays.size() - 1);
}

bool CloseMenuOverlay(const std::string& name) {
  MenuOverlayStack* stack = Stack(false);
  if (!stack) return false;
  stack->Prune();
  // Searches from the newest down: with three overlays i runs 2, 1, 0. Names may repeat, and only
  // the newest match closes.
  for (size_t i = stack->overlays.size(); i-- > 0;)
    if (stack->overlays[i] && stack->overlays[i]->name == name) return stack->CloseAt(i);
  return false;
}

int MenuOverlayCount() {
  MenuOverlayStack* stack = Stack(false);
  if (!stack) return 0;
  stack->Prune();
  return static_cast<int>(stack->overlays.size());
}

GameObject* TopMenuOverlay() {
  MenuOverlayStack* stack = Stack(false);
  if (!stack) return nullptr;
  stack->Prune();
  return stack->overlays.empty() ? nullptr : stack->overlays.back().get();
}

Button* AddOverlayBackButton(GameObject& root) {
  Button* back = ui::CreateButton(&root, Localization::Instance().Text("MenuButtons", "BACK"), "ButtonGrey",
                                  "BackButton");
  RectOf(back->gameObject())->Place({0, 1}, {20, -20}, {200, 80});
  // Closes whichever overlay is on top at the press, not `root` by name.
  back->onClick.Add(back, [] { CloseMenuOverlay(); });
  return back;
}

}  // namespace qv
