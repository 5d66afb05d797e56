#pragma once
// Widget layout: where a widget sits inside its parent widget, in reference pixels.
//
// Coordinates: every screen canvas is laid out in a portrait reference space of 720 x 1280 pixels with
// y growing upward from the bottom edge. The canvas scales that space uniformly to the window by the
// smaller of width/720 and height/1280 and stretches the remaining axis, so a widget anchored to an edge
// stays on that edge on any window shape (see Canvas.h).
//
// A RectTransform places its rect like this (parent rect = the parent widget's rect, or the canvas):
//   anchor box  = parent rect between anchorMin and anchorMax (fractions 0..1 of the parent's size)
//   size        = anchor box size + sizeDelta
//   pivot point = anchor box point at `pivot` + anchoredPosition (+ the transform's localPosition)
//   rect        = size placed so that its own `pivot` fraction lands on the pivot point
//   the object's transform.localScale scales the rect and its whole subtree around the pivot.
// With anchorMin == anchorMax the rect is a fixed size pinned to one point of the parent; with
// anchorMin (0,0), anchorMax (1,1) and sizeDelta (0,0) it fills the parent. An object inside a canvas
// without a RectTransform simply fills its parent.
//
// Short forms:
//   rt->Place({0.5f, 1}, {0, -40}, {300, 60});  fixed 300x60 rect, its top edge 40 px below the parent's
//                                                 top edge centre (pivot = anchor point)
//   rt->SetRect(x, y, w, h);                      explicit rect from the parent's bottom-left corner
//   rt->Stretch(l, b, r, t);                      fill the parent less margins
#include "platform/engine/GameObject.h"

namespace qv {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size
  constexpr float xMax() const { return x + w; }
  constexpr float yMax() const { return y + h; }
  constexpr Vector2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  Rect Intersect(const Rect& o) const;
  constexpr bool operator==(const Rect&) const = default;
};

// A widget's placement after layout: the canvas-space position of its local (0, 0), its unscaled size
// and the scale accumulated down the tree. rect() is what is drawn and hit.
struct UiFrame {
  Vector2 origin;
  Vector2 size;
  Vector2 scale{1, 1};
  Rect rect() const { return {origin.x, origin.y, size.x * scale.x, size.y * scale.y}; }
  Vector2 ToCanvas(Vector2 local) const { return {origin.x + local.x * scale.x, origin.y + local.y * scale.y}; }
};

class RectTransform : public Component {
 public:
  QV_CLONEABLE(RectTransform)

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100, 100};

  void Place(Vector2 anchor, Vector2 position, Vector2 size);
  void SetRect(float x, float y, float w, float h);
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  void SetSize(Vector2 size) { sizeDelta = size; }

  // Layout of this object inside a parent frame.
  UiFrame Layout(const UiFrame& parent) const;
  // This widget's rect in its canvas's space (walks up to the canvas; for code outside the render pass).
  Rect CanvasRect() const;
  UiFrame CanvasFrame() const;
  // Unscaled local size from the parent's frame, for layout components.
  Vector2 LocalSize() const { return CanvasFrame().size; }
};

// The frame of `obj` in its canvas's space (identity frame of the canvas itself for objects outside).
UiFrame FrameOf(const GameObject* obj);
// Child frame for an object with or without a RectTransform.
UiFrame ChildFrame(const GameObject* child, const UiFrame& parent);

// Ensures `obj` has a RectTransform and returns it.
RectTransform* RectOf(GameObject* obj);

}  // namespace qv
