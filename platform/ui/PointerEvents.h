#pragma once
// Pointer events delivered to widgets by the EventSystem.
//
// A component receives an event by deriving from the matching handler interface. For each pointer the
// event system hits the topmost raycast target and then, for each kind of event, looks for the nearest
// handler of that kind on the hit object or its ancestors (a button inside a scroll view gets the click,
// the scroll view gets the drag).
//
//   press      OnPointerDown on press, OnPointerUp on release (to the same handler, wherever it ends)
//   click      OnPointerClick on release over the same click handler, unless a drag began
//   drag       OnBeginDrag once the pointer moved dragThreshold reference pixels from the press point,
//              OnDrag on every later move (and on the move that began it), OnEndDrag on release
//
// PointerPress and PointerDrag are ready-made handlers with events for code that prefers to subscribe;
// PointerPress also raises onHold after `holdSeconds` of a press that did not become a drag.
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

namespace qv {

struct PointerEventData {
  int pointerId = -1;        // touch finger id, or -1 for the mouse
  Vector2 position;          // screen pixels, y up
  Vector2 pressPosition;     // where the press began
  Vector2 delta;             // movement since the previous event of this pointer
  GameObject* pressTarget = nullptr;  // object hit at the press
  bool dragging = false;
  bool eligibleForClick = true;
  double pressTime = 0;      // unscaled time of the press
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};
// Told when the event system's selection moves away (an input field losing focus).
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

class PointerPress : public Component, public IPointerDownHandler, public IPointerUpHandler,
                     public IPointerClickHandler {
 public:
  QV_CLONEABLE(PointerPress)
  PointerPress() = default;
  PointerPress(const PointerPress& o) : Component(o), holdSeconds(o.holdSeconds) {}

  float holdSeconds = 0.5f;
  Event<const PointerEventData&> onDown, onUp, onClick, onHold;

  bool isPressed() const { return pressed_; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override { onClick.Invoke(e); }
  void Update() override;
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false, held_ = false;
  PointerEventData last_;
};

class PointerDrag : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  QV_CLONEABLE(PointerDrag)
  PointerDrag() = default;
  PointerDrag(const PointerDrag& o) : Component(o) {}

  Event<const PointerEventData&> onBeginDrag, onDrag, onEndDrag;
  void OnBeginDrag(const PointerEventData& e) override { onBeginDrag.Invoke(e); }
  void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
  void OnEndDrag(const PointerEventData& e) override { onEndDrag.Invoke(e); }
};

}  // namespace qv
