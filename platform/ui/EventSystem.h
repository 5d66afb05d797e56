#pragma once
// Routes pointers to widgets each frame (one per scene; put it on any active object).
//
// Each frame (Update) it reads Input: every touch is a pointer of its own (by finger id); when there
// are no touches the mouse's left button is pointer -1. A pointer that goes down hits the topmost
// raycast target under it (the last one drawn, see RenderCollector.h), skipping targets outside their
// scroll mask; a CanvasGroup with blocksRaycasts = false lets the pointer fall through to what lies
// below. Handlers receive the events described in PointerEvents.h.
//
//   EventSystem::current()        the active instance (nullptr when none)
//   Raycast(screenPos)            the object a press at that point would hit
//   dragThreshold                 reference pixels a press must travel before a drag begins (10)
//   SetSelected(obj) / selected() the focused widget (input fields); a press elsewhere deselects it
#include <map>

#include "platform/ui/DrawList.h"
#include "platform/ui/PointerEvents.h"

namespace qv {

class EventSystem : public Component {
 public:
  QV_CLONEABLE(EventSystem)
  EventSystem() = default;
  EventSystem(const EventSystem& o) : Component(o), dragThreshold(o.dragThreshold) {}

  float dragThreshold = 10;

  static EventSystem* current();
  GameObject* Raycast(Vector2 screenPos) const;
  GameObject* Raycast(Vector2 screenPos, const std::vector<HitTarget>& hits) const;
  // Whether the object (or a CanvasGroup above it) lets selectables on it take input.
  static bool IsInteractableInGroups(const GameObject* obj);
  void SetSelected(GameObject* obj);
  GameObject* selected() const { return selected_.get(); }
  bool IsPointerOverWidget(Vector2 screenPos) const { return Raycast(screenPos) != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // One pointer sample; Update feeds these from Input (tests may call it directly).
  void Feed(int pointerId, Vector2 pos, bool down, bool held, bool up, const std::vector<HitTarget>& hits);

 private:
  struct Pointer {
    bool pressed = false;
    PointerEventData data;
    Ref<GameObject> hit;
    Component* down = nullptr;
    Ref<Component> downRef, clickRef, dragRef;
  };
  void Press(Pointer& p, Vector2 pos, const std::vector<HitTarget>& hits);
  void Move(Pointer& p, Vector2 pos);
  void Release(Pointer& p, Vector2 pos, const std::vector<HitTarget>& hits, bool canceled);

  std::map<int, Pointer> pointers_;
  Ref<GameObject> selected_;
  std::vector<HitTarget> lastHits_;
};

// Nearest component of interface I on `obj` or its ancestors (active and enabled), as a Component.
template <class I>
Component* FindHandler(GameObject* obj) {
  for (auto* g = obj; g; g = g->parent())
    for (auto& c : g->components())
      if (c->enabled() && dynamic_cast<I*>(c.get())) return c.get();
  return nullptr;
}

}  // namespace qv
