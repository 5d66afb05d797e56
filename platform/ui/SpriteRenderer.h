#pragma once
// World-space drawing: sprites and text placed by their object's transform.
//
//   SpriteRenderer  a sprite by name at the object's position, scaled by the transform's lossy scale,
//                   rotated by its z rotation; size = sprite pixels / pixelsPerUnit world units (or `size`
//                   when set); tinted by `color`; flipX / flipY mirror it.
//   WorldText       text in the world (damage numbers): `fontSize` is the height of a line in world
//                   units; anchored at the object's position by `alignment`.
//   AlphaFade       fades the alpha of the object's SpriteRenderer, WorldText, Graphic or CanvasGroup
//                   from `from` to `to` over `duration` (after `delay`), optionally rising, optionally
//                   destroying the object at the end. Scaled time unless `realtime`.
// Both renderers draw in world order: by sortingLayer, then sortingOrder, then tree order (a later
// object on top). World canvases (Canvas.h) take part in the same order.
#include <string>

#include "platform/ui/DrawList.h"

namespace qv {

class SpriteRenderer : public Component {
 public:
  QV_CLONEABLE(SpriteRenderer)
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::string name) : sprite(std::move(name)) {}

  std::string sprite;
  Color color = Color::White();
  int sortingLayer = 0;
  int sortingOrder = 0;
  bool flipX = false, flipY = false;
  Vector2 size{};  // world units; zero: the sprite's own size
  // World size this renderer draws at scale 1.
  Vector2 BaseSize() const;
};

class WorldText : public Component {
 public:
  QV_CLONEABLE(WorldText)
  std::string text;
  float fontSize = 0.5f;
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  int sortingLayer = 0;
  int sortingOrder = 100;
  bool bold = true;
  bool richText = true;
  bool shadow = true;
};

class AlphaFade : public Component {
 public:
  QV_CLONEABLE(AlphaFade)
  float from = 1, to = 0;
  float duration = 1;
  float delay = 0;
  bool realtime = false;
  bool destroyOnEnd = false;
  Vector2 riseSpeed{};  // units per second while fading (world units, or reference pixels for widgets)

  void OnEnable() override { elapsed_ = 0; Apply(from); }
  void Update() override;
  float elapsed() const { return elapsed_; }

 private:
  void Apply(float a);
  float elapsed_ = 0;
};

}  // namespace qv
