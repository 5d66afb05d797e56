#pragma once
// What one frame draws, as a flat list in drawing order, and what pointers can hit. Built from the
// object tree by CollectFrame() (RenderCollector.h) without any window; the SDL front end executes the
// draw items, the event system reads the hit targets, tests read both.
//
// Draw items are in window pixels with y growing DOWNWARD (the convention of every drawing API);
// hit targets are in screen pixels with y growing upward (the convention of Input).
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace qv {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
inline int HorizontalOf(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
inline int VerticalOf(TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 top, 1 middle, 2 bottom

struct DrawItem {
  enum class Kind { Sprite, Text, PushClip, PopClip };
  Kind kind = Kind::Sprite;
  float x = 0, y = 0, w = 0, h = 0;  // destination (clip rect for PushClip), y down
  Color color;
  // Sprite
  int sprite = -1;                   // SpriteLibrary id
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // source part, fractions of the sprite, v from the top
  float angle = 0;                   // degrees clockwise on screen, around the destination centre
  bool flipX = false, flipY = false;
  bool sliced = false;               // nine-slice with the sprite's border
  float sliceScale = 1;              // destination pixels per sprite pixel for the border
  // Text
  std::string text;
  float fontPx = 0;
  TextAnchor align = TextAnchor::MiddleCenter;
  bool wrap = true, rich = true, bold = false, shrinkToFit = false, shadow = false;
  float lineSpacing = 1;
  // The object whose component emitted the item (queries over what is shown; never drawn from).
  GameObject* source = nullptr;
};

struct HitTarget {
  GameObject* object = nullptr;
  Rect rect;        // screen pixels, y up
  Rect clip;        // valid when hasClip
  bool hasClip = false;
  bool blocksRaycasts = true;
  bool interactable = true;
};

struct RenderFrame {
  Color clearColor = Color::FromRGBA8(32, 40, 64);
  std::vector<DrawItem> items;
  std::vector<HitTarget> hits;  // in drawing order: the last one is on top
  int spriteCount = 0, textCount = 0;
};

// Where a graphic emits its items: canvas space to window pixels for the canvas being collected.
class UiEmitter {
 public:
  virtual ~UiEmitter() = default;
  // Canvas-space rect to a window rect (y down).
  virtual Rect ToWindow(const Rect& canvasRect) const = 0;
  // Window pixels per canvas unit (font sizes, slice borders).
  virtual float PixelScale() const = 0;
  virtual void Add(DrawItem item) = 0;
};

}  // namespace qv
