#pragma once
// Canvases: the roots of widget trees, and the components that change a whole subtree.
//
//   Canvas        a root of widgets. ScreenSpace canvases are laid out in the 720x1280 reference space
//                 scaled to the window and drawn over the world in `sortingOrder` order (ties: creation
//                 order). WorldSpace canvases live in the world: one canvas unit is one local unit of the
//                 canvas object's transform (scale it by 0.01 for 100 units per world unit) and they draw
//                 among sprites by (sortingLayer, sortingOrder). A canvas below another canvas with
//                 overrideSorting draws as its own batch with its own order (drop-down lists, bubbles);
//                 without it, it is just part of its parent canvas.
//   CanvasGroup   multiplies the alpha of its subtree; interactable = false makes every selectable below
//                 refuse input; blocksRaycasts = false lets pointers fall through the whole subtree.
//   RectMask      clips drawing and hit-testing of its subtree to its own rect (scroll viewports).
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace qv {

class Camera;

enum class RenderMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
 public:
  QV_CLONEABLE(Canvas)
  static constexpr float kReferenceWidth = 720, kReferenceHeight = 1280;

  RenderMode renderMode = RenderMode::ScreenSpace;
  int sortingOrder = 0;
  int sortingLayer = 0;
  bool overrideSorting = false;

  // No canvas above it: it defines the coordinate space of its subtree.
  bool IsRootCanvas() const;
  // Draws as a batch of its own (a root canvas, or a nested one with overrideSorting).
  bool IsBatchRoot() const { return IsRootCanvas() || overrideSorting; }
  // Frame of this root canvas in its own space.
  UiFrame RootFrame() const;
  // Canvas space to screen pixels (y up) and back, through the camera for world canvases.
  Vector2 CanvasToScreen(Vector2 p) const;
  Vector2 ScreenToCanvas(Vector2 screen) const;
  // The root canvas of `obj`, or nullptr when it is not under a canvas.
  static Canvas* RootOf(const GameObject* obj);

  // Reference-to-screen scale of screen canvases for the current Screen size.
  static float ScaleFactor();
  // Size of the screen canvas space (at least 720x1280 in one axis, stretched in the other).
  static Vector2 ScreenCanvasSize();
};

class CanvasGroup : public Component {
 public:
  QV_CLONEABLE(CanvasGroup)
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

class RectMask : public Component {
 public:
  QV_CLONEABLE(RectMask)
};

// Effective state of the groups above `obj` (itself included).
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject* obj);

}  // namespace qv
