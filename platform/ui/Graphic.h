#pragma once
// Drawable widgets.
//
//   Graphic   base: colour (with alpha), raycastTarget (whether pointers can hit it)
//   Image     a sprite by name stretched over the rect; Sliced keeps the sprite's rounded corners at
//             their size (panels, buttons); Filled shows `fillAmount` (0..1) of it, for bars; an empty
//             sprite name draws a plain rectangle of the colour
//   Label     text with rich-text tags (RichText.h), size in reference pixels, alignment in the rect,
//             word wrap, optional shrink-to-fit for long translations and a soft drop shadow
#include <string>

#include "platform/ui/DrawList.h"

namespace qv {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  // Adds this graphic's items for a frame; `alpha` is the canvas-group alpha above it.
  virtual void Emit(const UiFrame& frame, float alpha, UiEmitter& out) const = 0;
  // Tint applied by a selectable's transition (pressed, disabled); multiplied into `color`.
  Color transitionTint = Color::White();

 protected:
  Color EffectiveColor(float alpha) const;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
 public:
  QV_CLONEABLE(Image)
  Image() = default;
  explicit Image(std::string spriteName) : sprite(std::move(spriteName)) {}

  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;      // 0: from the left / bottom, 1: from the right / top
  float fillAmount = 1;
  bool preserveAspect = false;
  float angle = 0;  // degrees clockwise on screen, around the rect's centre (the rect itself stays upright)

  void Emit(const UiFrame& frame, float alpha, UiEmitter& out) const override;
};

class Label : public Graphic {
 public:
  QV_CLONEABLE(Label)
  Label() { raycastTarget = false; }
  explicit Label(std::string t) : text(std::move(t)) { raycastTarget = false; }

  std::string text;
  float fontSize = 28;  // reference pixels
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;
  bool wrap = true;
  bool bold = false;
  bool shrinkToFit = false;
  bool shadow = false;
  float lineSpacing = 1;

  void Emit(const UiFrame& frame, float alpha, UiEmitter& out) const override;
};

}  // namespace qv
