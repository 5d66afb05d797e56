#pragma once
// What the screen shows, read the way a player reads it: the texts that are drawn this frame and the
// controls they label. Scripted play (`quorvane --play`) and tests ask it; the game never does.
//
//   auto shown = ShownTexts();                          // this frame, in drawing order (topmost last)
//   const ShownText* t = FindShownText(shown, "Play");  // the topmost text showing "Play"
//   if (t && t->tappable) tap(t->tapPoint);
//
// Contracts:
// - A text is shown when its label (or world text) is active, enabled, not fully transparent (its own
//   colour and the canvas groups above it) and at least partly inside the screen and its scroll mask.
//   Covering by another widget is not judged for texts; for controls it is (see `reachable`).
// - Texts are compared in plain form: rich-text tags removed, every run of white space one space,
//   trimmed. FindShownText prefers an exact match and falls back to a text that contains the needle,
//   topmost first each time.
// - The pointers are valid until the object tree changes (the next frame).
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/DrawList.h"
#include "platform/ui/RectTransform.h"

namespace qv {

struct ShownText {
  std::string text;  // plain form
  GameObject* object = nullptr;
  Rect rect;  // screen pixels, y up (world texts: a point at their anchor)
  // The nearest object at or above the label that takes clicks (button, toggle, drop-down, input
  // field), or nullptr.
  GameObject* control = nullptr;
  bool interactable = false;  // the control and every group above it take input
  bool reachable = false;     // a press at tapPoint lands on this control (nothing covers it)
  Vector2 tapPoint;           // centre of the control's visible rect, screen pixels y up
  DrawItem item;              // what the frame draws for it (window pixels), for measuring
  bool tappable() const { return control && interactable && reachable; }
};

std::vector<ShownText> ShownTexts();
// `needTappable`: only texts whose control a tap would reach.
const ShownText* FindShownText(const std::vector<ShownText>& shown, std::string_view needle,
                               bool needTappable = false);
std::string PlainShownText(std::string_view markup);

}  // namespace qv
