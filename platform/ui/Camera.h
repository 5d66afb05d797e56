#pragma once
// The world camera: which part of the world the window shows.
//
// The camera looks along +z at the plane z = 0; its transform's x, y is the centre of the view. The
// visible height in world units is 2 * orthographicSize when `orthographic`, else
// 2 * distance * tan(fieldOfView / 2) with distance = |camera z| (sprites are treated as lying on z = 0).
// The visible width follows the window's aspect ratio. Camera::main() is the first active, enabled
// camera tagged "MainCamera", else the first active camera at all.
#include "platform/engine/GameObject.h"

namespace qv {

class Camera : public Component {
 public:
  QV_CLONEABLE(Camera)
  bool orthographic = true;
  float orthographicSize = 6.4f;
  float fieldOfView = 60;  // degrees, vertical
  Color backgroundColor = Color::FromRGBA8(32, 40, 64);

  float VisibleHeight() const;
  float VisibleWidth() const;
  // World point to screen pixels (y up) and back (result on z = 0).
  Vector2 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector2 screen) const;
  // Screen pixels per world unit.
  float PixelsPerUnit() const;

  static Camera* main();
};

}  // namespace qv
