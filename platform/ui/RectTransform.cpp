/*
 * Turns anchors, pivot and offsets into frames in canvas space. Layout does the arithmetic for one
 * object, while FrameOf recurses up to the root canvas and applies the layouts on the way back
 * down. Frames are not cached, so each query walks the ancestors again.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/ui/Canvas.h"

namespace qv {

Rect Rect::Intersect(const Rect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
  // Rects that do not overlap give a zero width or height instead of a negative one.
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::SetRect(float x, float y, float w, float h) {
  anchorMin = anchorMax = pivot = {0, 0};
  anchoredPosition = {x, y};
  sizeDelta = {w, h};
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  // The centre pivot moves by half the margin difference: left 10 and right 30 shift it by -10 and
  // shrink the width by 40.
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  sizeDelta = {-(left + right), -(bottom + top)};
}

UiFrame RectTransform::Layout(const UiFrame& parent) const {
  const Vector2 ps = parent.size;
  float ax0 = anchorMin.x * ps.x, ax1 = anchorMax.x * ps.x;
  float ay0 = anchorMin.y * ps.y, ay1 = anchorMax.y * ps.y;
  Vector2 size{std::max(0.f, ax1 - ax0 + sizeDelta.x), std::max(0.f, ay1 - ay0 + sizeDelta.y)};
  const Vector3 lp = gameObject()->transform.localPosition;
  Vector2 pivotLocal{ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x + lp.x,
                     ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y + lp.y};
  const Vector3 ls = gameObject()->transform.localScale;
  UiFrame f;
  f.size = size;
  f.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
  Vector2 p = parent.ToCanvas(pivotLocal);
  // Steps back from the pivot by the scaled fraction, so scaling keeps the pivot fixed: width 100,
  // scale 2 and pivot 0.5 start the rect 100 to its left.
  f.origin = {p.x - f.scale.x * pivot.x * size.x, p.y - f.scale.y * pivot.y * size.y};
  return f;
}

UiFrame ChildFrame(const GameObject* child, const UiFrame& parent) {
  if (auto* rt = child->GetComponent<RectTransform>()) return rt->Layout(parent);
  return parent;
}

UiFrame FrameOf(const GameObject* obj) {
  if (!obj) return {};
  // A root canvas ends the recursion even if it has a parent object.
  if (auto* c = obj->GetComponent<Canvas>(); c && c->IsRootCanvas()) return c->RootFrame();
  if (!obj->parent()) return {};
  return ChildFrame(obj, FrameOf(obj->parent()));
}

UiFrame RectTransform::CanvasFrame() const { return FrameOf(gameObject()); }
Rect RectTransform::CanvasRect() const { return CanvasFrame().rect(); }

RectTransform* RectOf(GameObject* obj) {
  if (auto* rt = obj->GetComponent<RectTransform>()) return rt;
  return obj->AddComponent<RectTransform>();
}

}  // namespace qv
