/*
 * Turns the polled touches, or the left mouse button when there are none, into press, drag,
 * release and click calls on components. Update collects the hit targets for the frame and passes
 * each pointer to Feed, which runs it through Press, Move and Release. The handlers are looked up
 * at press time and kept in pointers_, so later events go to the same components wherever the
 * pointer has moved since.
 */
#include "platform/ui/EventSystem.h"

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RenderCollector.h"

namespace qv {
namespace {
Ref<EventSystem> g_current;

// The target is checked at each send, because an earlier handler may have disabled or removed it
// since the press.
template <class I, class F>
void Send(const Ref<Component>& target, F&& fn) {
  if (Component* c = target.get(); c && c->isActiveAndEnabled())
    if (auto* h = dynamic_cast<I*>(c)) fn(h);
}
}  // namespace

EventSystem* EventSystem::current() { return g_current.get(); }

void EventSystem::OnEnable() {
  if (!g_current) g_current = this;
}
void EventSystem::OnDisable() {
  if (g_current == this) g_current.reset();
  // A pointer still held at this moment is forgotten and does nothing until it goes down again.
  pointers_.clear();
}

bool EventSystem::IsInteractableInGroups(const GameObject* obj) { return GroupStateOf(obj).interactable; }

GameObject* EventSystem::Raycast(Vector2 pos, const std::vector<HitTarget>& hits) const {
  // Hits are in drawing order, so walking backwards finds the topmost first; an empty list never
  // enters the body.
  for (size_t i = hits.size(); i-- > 0;) {
    const HitTarget& h = hits[i];
    if (!h.blocksRaycasts) continue;
    if (h.hasClip && !h.clip.Contains(pos)) continue;
    if (h.rect.Contains(pos)) return h.object;
  }
  return nullptr;
}

GameObject* EventSystem::Raycast(Vector2 pos) const { return Raycast(pos, CollectFrame().hits); }

void EventSystem::SetSelected(GameObject* obj) {
  GameObject* old = selected_.get();
  if (old == obj) return;
  // Stored before the handlers run, so an OnDeselect that reads selected() sees the new object,
  // and one that sets the same object again returns early instead of recursing.
  selected_ = obj;
  if (old)
    for (auto& c : old->components())
      if (auto* d = dynamic_cast<IDeselectHandler*>(c.get())) d->OnDeselect();
}

void EventSystem::Update() {
  // Only the current instance routes input; another enabled one takes over once the current one is
  // gone.
  if (g_current != this) {
    if (!g_current) g_current = this;
    else return;
  }
  int n = Input::touchCount();
  bool mouseActive = n == 0 && (Input::GetMouseButtonDown(0) || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0));
  if (n == 0 && !mouseActive) return;
  std::vector<HitTarget> hits = CollectFrame().hits;
  if (n > 0) {
    for (int i = 0; i < n; ++i) {
      Touch t = Input::GetTouch(i);
      bool began = t.phase == TouchPhase::Began;
      bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      // Cancelled touches bypass Feed, because the release made there may click.
      if (t.phase == TouchPhase::Canceled) {
        auto it = pointers_.find(t.fingerId);
        if (it != pointers_.end() && it->second.pressed) Release(it->second, t.position, hits, true);
        continue;
      }
      Feed(t.fingerId, t.position, began, !ended, ended, hits);
    }
  } else {
    Feed(-1, Input::mousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
         Input::GetMouseButtonUp(0), hits);
  }
}

void EventSystem::Feed(int id, Vector2 pos, bool down, bool held, bool up, const std::vector<HitTarget>& hits) {
  Pointer& p = pointers_[id];
  p.data.pointerId = id;
  // The three steps run in this order so that a tap whose down and up fall in one sample still
  // gets its click.
  if (down && !p.pressed) Press(p, pos, hits);
  if (p.pressed && (held || up)) Move(p, pos);
  if (up && p.pressed) Release(p, pos, hits, false);
}

void EventSystem::Press(Pointer& p, Vector2 pos, const std::vector<HitTarget>& hits) {
  GameObject* hit = Raycast(pos, hits);
  if (GameObject* sel = selected_.get()) {
    bool inside = false;
    // Focus survives a press on the selected object or on a descendant of it; a press on nothing
    // clears it. This comes before OnPointerDown, so that handler can select something new.
    for (auto* g = hit; g && !inside; g = g->parent()) inside = g == sel;
    if (!inside) SetSelected(nullptr);
  }
  int id = p.data.pointerId;
  // Wipes the handlers of the previous press, which is why the id is saved first.
  p = Pointer{};
  p.pressed = true;
  p.data.pointerId = id;
  p.data.position = p.data.pressPosition = pos;
  p.data.delta = {};
  p.data.pressTarget = hit;
  p.data.dragging = false;
  p.data.eligibleForClick = true;
  p.data.pressTime = Time::unscaledTime();
  p.hit = hit;
  if (!hit) return;
  p.downRef = FindHandler<IPointerDownHandler>(hit);
  p.clickRef = FindHandler<IPointerClickHandler>(hit);
  p.dragRef = FindHandler<IDragHandler>(hit);
  if (!p.dragRef) p.dragRef = FindHandler<IBeginDragHandler>(hit);
  Send<IPointerDownHandler>(p.downRef, [&](auto* h) { h->OnPointerDown(p.data); });
}

void EventSystem::Move(Pointer& p, Vector2 pos) {
  Vector2 delta = pos - p.data.position;
  p.data.delta = delta;
  p.data.position = pos;
  if (!p.data.dragging && p.dragRef) {
    // With dragThreshold 10 and a scale factor of 2 the limit is 20 pixels, compared as 400
    // squared. Distance is taken from the press point, so slow movement adds up over frames.
    float thresholdPx = dragThreshold * Canvas::ScaleFactor();
    if ((pos - p.data.pressPosition).SqrMagnitude() >= thresholdPx * thresholdPx) {
      p.data.dragging = true;
      // Stays false for the rest of the press, even if the pointer returns to where it started.
      p.data.eligibleForClick = false;
      Send<IBeginDragHandler>(p.dragRef, [&](auto* h) { h->OnBeginDrag(p.data); });
      // The move that began the drag counts as the first drag step.
      Send<IDragHandler>(p.dragRef, [&](auto* h) { h->OnDrag(p.data); });
      return;
    }
  }
  if (p.data.dragging && (delta.x != 0 || delta.y != 0))
    Send<IDragHandler>(p.dragRef, [&](auto* h) { h->OnDrag(p.data); });
}

void EventSystem::Release(Pointer& p, Vector2 pos, const std::vector<HitTarget>& hits, bool canceled) {
  p.data.position = pos;
  p.pressed = false;
  Send<IPointerUpHandler>(p.downRef, [&](auto* h) { h->OnPointerUp(p.data); });
  if (!canceled && p.data.eligibleForClick && p.clickRef) {
    GameObject* now = Raycast(pos, hits);
    // Compares handlers, not hit objects, so sliding between two children of one button still
    // clicks it.
    if (now && FindHandler<IPointerClickHandler>(now) == p.clickRef.get())
      Send<IPointerClickHandler>(p.clickRef, [&](auto* h) { h->OnPointerClick(p.data); });
  }
  // Sent for cancelled pointers too, so a drag handler can leave its dragging state.
  if (p.data.dragging) Send<IEndDragHandler>(p.dragRef, [&](auto* h) { h->OnEndDrag(p.data); });
  p.data.dragging = false;
}

}  // namespace qv
