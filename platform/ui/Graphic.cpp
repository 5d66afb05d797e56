/*
 * Turns image and label components into draw items for the frame. Each Emit drops graphics too
 * transparent to see, works on the rect in canvas space, where y grows up, and converts it with
 * ToWindow once its final shape is known.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/ui/SpriteLibrary.h"

namespace qv {

// The alphas multiply: 0.8 in color, 0.5 in the tint and 0.5 from the groups give 0.2.
Color Graphic::EffectiveColor(float alpha) const {
  return {color.r * transitionTint.r, color.g * transitionTint.g, color.b * transitionTint.b,
          color.a * transitionTint.a * alpha};
}

void Image::Emit(const UiFrame& frame, float alpha, UiEmitter& out) const {
  Color c = EffectiveColor(alpha);
  if (c.a <= 0.001f) return;
  Rect r = frame.rect();
  if (r.w <= 0 || r.h <= 0) return;
  DrawItem d;
  d.kind = DrawItem::Kind::Sprite;
  d.color = c;
  const SpriteInfo* info = nullptr;
  if (sprite.empty()) {
    d.sprite = SpriteLibrary::Id("White");
  } else {
    d.sprite = SpriteLibrary::Id(sprite);
    if (d.sprite < 0) return;  // unknown names are logged once by the library
  }
  info = SpriteLibrary::Info(d.sprite);
  if (preserveAspect && info && info->height > 0) {
    float aspect = static_cast<float>(info->width) / info->height;
    // A square sprite in a 200 by 100 rect has 2 > 1, so the width becomes 100 and x moves by 50
    // to centre it.
    if (r.w / r.h > aspect) {
      float w = r.h * aspect;
      r.x += (r.w - w) * 0.5f, r.w = w;
    } else {
      float h = r.w / aspect;
      r.y += (r.h - h) * 0.5f, r.h = h;
    }
  }
  bool slicedFill = type == ImageType::Filled && info && info->HasBorder();
  if (type == ImageType::Filled) {
    float f = std::clamp(fillAmount, 0.f, 1.f);
    if (f <= 0) return;
    if (slicedFill) {
      // Bars with rounded ends keep their ends: the rect shrinks, the sprite is sliced into it.
      if (fillMethod == FillMethod::Horizontal) {
        if (fillOrigin == 1) r.x += r.w * (1 - f);
        r.w *= f;
      } else {
        if (fillOrigin == 1) r.y += r.h * (1 - f);
        r.h *= f;
      }
      // The rect is already cut, so a full fraction makes the block below leave it and the source
      // part whole.
      f = 1;
    }
    if (fillMethod == FillMethod::Horizontal) {
      if (fillOrigin == 0) {
        d.u1 = f;
      } else {
        d.u0 = 1 - f;
        r.x += r.w * (1 - f);
      }
      r.w *= f;
    } else {
      if (fillOrigin == 0) {
        // v counts from the top while the rect's y grows up: at 0.25 from the bottom, v0 is 0.75
        // and the rect keeps its lower edge.
        d.v0 = 1 - f;
      } else {
        d.v1 = f;
        r.y += r.h * (1 - f);
      }
      r.h *= f;
    }
  }
  Rect w = out.ToWindow(r);
  d.x = w.x, d.y = w.y, d.w = w.w, d.h = w.h;
  // A sprite without a border is simply stretched, even when the type is Sliced.
  d.sliced = (type == ImageType::Sliced || slicedFill) && info && info->HasBorder();
  d.sliceScale = out.PixelScale() * frame.scale.x;
  d.angle = angle;
  out.Add(std::move(d));
}

void Label::Emit(const UiFrame& frame, float alpha, UiEmitter& out) const {
  Color c = EffectiveColor(alpha);
  if (c.a <= 0.001f || text.empty()) return;
  Rect w = out.ToWindow(frame.rect());
  DrawItem d;
  d.kind = DrawItem::Kind::Text;
  d.x = w.x, d.y = w.y, d.w = w.w, d.h = w.h;
  d.color = c;
  d.text = text;
  d.fontPx = fontSize * out.PixelScale() * frame.scale.y;
  d.align = alignment;
  d.wrap = wrap;
  d.rich = richText;
  d.bold = bold;
  d.shrinkToFit = shrinkToFit;
  d.shadow = shadow;
  d.lineSpacing = lineSpacing;
  out.Add(std::move(d));
}

}  // namespace qv
