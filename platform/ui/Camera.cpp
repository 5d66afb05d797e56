/*
 * Converts between world units and screen pixels, and finds the camera to use. Every conversion
 * goes through VisibleHeight, so both projection modes share the same formulas.
 */
#include "platform/ui/Camera.h"

#include <cmath>

#include "platform/engine/Input.h"
#include "platform/engine/World.h"

namespace qv {

float Camera::VisibleHeight() const {
  if (orthographic) return 2 * orthographicSize;
  float dist = std::fabs(gameObject()->transform.position().z);
  // A camera on the z = 0 plane would see a height of zero, so a distance of 10 stands in.
  if (dist < 1e-3f) dist = 10;
  return 2 * dist * std::tan(fieldOfView * 0.5f * kDeg2Rad);
}

float Camera::VisibleWidth() const {
  return VisibleHeight() * static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

float Camera::PixelsPerUnit() const {
  float h = VisibleHeight();
  // With size 6.4 the height is 12.8 units, so a 1280-pixel window gives 100 pixels per unit.
  return h > 1e-6f ? Screen::height() / h : 1;
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 c = gameObject()->transform.position();
  float ppu = PixelsPerUnit();
  // At 100 pixels per unit in a 720x1280 window, a point 1 unit right of the camera lands at x =
  // 460. ScreenToWorldPoint inverts this.
  return {(world.x - c.x) * ppu + Screen::width() * 0.5f, (world.y - c.y) * ppu + Screen::height() * 0.5f};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 s) const {
  Vector3 c = gameObject()->transform.position();
  float ppu = PixelsPerUnit();
  return {(s.x - Screen::width() * 0.5f) / ppu + c.x, (s.y - Screen::height() * 0.5f) / ppu + c.y, 0};
}

namespace {
Camera* Search(GameObject* g, bool wantTag) {
  // An inactive object ends the search of its whole subtree; a disabled camera only rules itself
  // out.
  if (!g->activeInHierarchy()) return nullptr;
  if (auto* c = g->GetComponent<Camera>(); c && c->enabled() && (!wantTag || g->CompareTag("MainCamera")))
    return c;
  for (auto& ch : g->children())
    if (auto* c = Search(ch.get(), wantTag)) return c;
  return nullptr;
}
}  // namespace

Camera* Camera::main() {
  for (bool wantTag : {true, false})
    for (auto& r : World::Roots())
      if (auto* c = Search(r.get(), wantTag)) return c;
  return nullptr;
}

}  // namespace qv
