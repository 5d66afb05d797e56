#pragma once
// Small screen behaviours many screens share.
//
//   PopupPressed        press-and-hold bubble: pointer down shows `PopUpTextBox` with the next entry of
//                       `popUpStrings` (or the label as it is when the list is empty); pointer up hides
//                       it and moves on to the next entry, back to the first after the last
//   ObjectTurnOff       hides its object `time` seconds (game time) after each showing
//   DeactivateOBJ       the same, for screens that use this name
//   TextFader           3 s after each showing fades its label out over 2 s, in real time
//   CanvasSortingOrder  on creation its canvas takes the sorting layer of the parent's sprite and that
//                       sprite's order + 2, so it draws just above the sprite
//   ClipboardExtension  CopyToClipboard(text) puts text on the system clipboard
//
// A wait is cancelled when its object is hidden or removed; the next showing starts afresh.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/PointerEvents.h"

namespace qv {

class Label;

class PopupPressed : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  QV_CLONEABLE(PopupPressed)
  Ref<GameObject> PopUpTextBox;
  Ref<Label> popUpText;
  std::vector<std::string> popUpStrings;
  int dialogIdx = 0;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  void KeepOnScreen(GameObject& box);
  float homeX_ = 0;
  bool homeKnown_ = false;
};

class ObjectTurnOff : public Component {
 public:
  QV_CLONEABLE(ObjectTurnOff)
  float time = 1.0f;
  void OnEnable() override;

 private:
  Task HideLater();
};

class DeactivateOBJ : public ObjectTurnOff {
 public:
  QV_CLONEABLE(DeactivateOBJ)
};

class TextFader : public Component {
 public:
  QV_CLONEABLE(TextFader)
  static constexpr float kHoldSeconds = 3.0f;
  static constexpr float kFadeSeconds = 2.0f;
  Ref<Label> label;  // default: the Label on the same object
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task Fade();
  float alpha_ = -1;  // the label's own alpha, restored on each showing
};

class CanvasSortingOrder : public Component {
 public:
  QV_CLONEABLE(CanvasSortingOrder)
  void Awake() override;
};

class ClipboardExtension {
 public:
  static bool CopyToClipboard(const std::string& str);
};

}  // namespace qv
