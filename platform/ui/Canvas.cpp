/*
 * Maps canvas space to screen pixels and answers which canvas and group settings apply to an
 * object. Screen canvases use one scale factor, while world canvases go through their transform
 * and the main camera. The lookups walk the parent chain on each call, so nothing is cached.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/ui/Camera.h"

namespace qv {

bool Canvas::IsRootCanvas() const {
  for (auto* p = gameObject()->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

float Canvas::ScaleFactor() {
  // The smaller ratio keeps the whole reference area visible: 1080x2400 gives min(1.5, 1.875) =
  // 1.5 and a canvas of 720x1600.
  return std::min(Screen::width() / kReferenceWidth, Screen::height() / kReferenceHeight);
}

Vector2 Canvas::ScreenCanvasSize() {
  float s = ScaleFactor();
  if (s <= 0) return {kReferenceWidth, kReferenceHeight};
  return {Screen::width() / s, Screen::height() / s};
}

UiFrame Canvas::RootFrame() const {
  UiFrame f;
  if (renderMode == RenderMode::ScreenSpace) {
    f.size = ScreenCanvasSize();
    return f;
  }
  auto* rt = GetComponent<RectTransform>();
  f.size = rt ? rt->sizeDelta : Vector2{100, 100};
  Vector2 pv = rt ? rt->pivot : Vector2{0.5f, 0.5f};
  // Puts the pivot at the object's own position: size 200x100 with a centred pivot starts at
  // (-100, -50).
  f.origin = {-pv.x * f.size.x, -pv.y * f.size.y};
  return f;
}

Vector2 Canvas::CanvasToScreen(Vector2 p) const {
  if (renderMode == RenderMode::ScreenSpace) return p * ScaleFactor();
  Vector3 world = gameObject()->transform.TransformPoint({p.x, p.y, 0});
  Camera* cam = Camera::main();
  return cam ? cam->WorldToScreenPoint(world) : world.xy();
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
  if (renderMode == RenderMode::ScreenSpace) {
    float s = ScaleFactor();
    return s > 0 ? screen / s : screen;
  }
  Camera* cam = Camera::main();
  Vector3 world = cam ? cam->ScreenToWorldPoint(screen) : Vector3{screen.x, screen.y, 0};
  return gameObject()->transform.InverseTransformPoint(world).xy();
}

Canvas* Canvas::RootOf(const GameObject* obj) {
  Canvas* found = nullptr;
  for (auto* p = obj; p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>()) found = c;
  return found;
}

GroupState GroupStateOf(const GameObject* obj) {
  GroupState s;
  for (auto* p = obj; p; p = p->parent()) {
    auto* g = p->GetComponent<CanvasGroup>();
    // A disabled group is skipped entirely, its ignoreParentGroups flag included.
    if (!g || !g->enabled()) continue;
    s.alpha *= g->alpha;
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    // The break comes after this group's own values are applied, so only the groups above it are
    // ignored.
    if (g->ignoreParentGroups) break;
  }
  return s;
}

}  // namespace qv
