/*
 * Implements small behaviours that react to showing, hiding or a pointer press, mostly by starting
 * a timed task or toggling an object. The bubble keeps an entry counter that moves on at release,
 * and it is shifted sideways to fit the screen. The fader remembers its label's own alpha, so a
 * showing cut short does not leave the label dimmed for the next one.
 */
#include "shell/InterfaceUtilities.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/services/SystemServices.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRenderer.h"

namespace qv {

void PopupPressed::OnPointerDown(const PointerEventData&) {
  if (!popUpStrings.empty())
    if (Label* l = popUpText.get()) {
      const int n = static_cast<int>(popUpStrings.size());
      // The double modulo keeps the index in range for a negative counter too: -1 with 3 entries
      // gives (-1 + 3) % 3 = 2.
      l->text = popUpStrings[static_cast<size_t>(((dialogIdx % n) + n) % n)];
    }
  if (GameObject* b = PopUpTextBox.get()) {
    b->SetActive(true);
    KeepOnScreen(*b);
  }
}

void PopupPressed::KeepOnScreen(GameObject& box) {
  auto* rt = box.GetComponent<RectTransform>();
  if (!rt) return;
  // The designed x is recorded once, before any shift; starting from it on each press keeps
  // corrections from adding up.
  if (!homeKnown_) {
    homeX_ = rt->anchoredPosition.x;
    homeKnown_ = true;
  }
  rt->anchoredPosition.x = homeX_;
  const GameObject* top = &box;
  while (top->parent()) top = top->parent();
  auto* screenRect = top->GetComponent<RectTransform>();
  if (!screenRect) return;
  // A bubble over a slot at the screen's edge moves in so that all of it shows.
  const Rect screen = screenRect->CanvasRect();
  const Rect r = rt->CanvasRect();
  // A bubble as wide as the screen cannot fit by moving, so it stays at its home position.
  if (r.w >= screen.w) return;
  // If the left edge is at -20 and the screen starts at 0, x grows by 20; the right edge is
  // treated in mirror image.
  if (r.x < screen.x)
    rt->anchoredPosition.x += screen.x - r.x;
  else if (r.xMax() > screen.xMax())
    rt->anchoredPosition.x -= r.xMax() - screen.xMax();
}

void PopupPressed::OnPointerUp(const PointerEventData&) {
  if (GameObject* b = PopUpTextBox.get()) b->SetActive(false);
  // The counter grows without wrapping; the wrap happens when the text is picked.
  ++dialogIdx;
}

void PopupPressed::OnDisable() {
  if (GameObject* b = PopUpTextBox.get()) b->SetActive(false);
}

void ObjectTurnOff::OnEnable() {
  StartTask(HideLater());
}

Task ObjectTurnOff::HideLater() {
  co_await WaitForSeconds(time);
  gameObject()->SetActive(false);
}

void TextFader::OnEnable() {
  if (!label) label = Ref<Label>(gameObject()->GetComponent<Label>());
  if (Label* l = label.get()) {
    // A negative value means not yet recorded. Reading the alpha just once avoids taking a
    // half-faded value for the label's own.
    if (alpha_ < 0) alpha_ = l->color.a;
    l->color.a = alpha_;
  }
  StartTask(Fade());
}

void TextFader::OnDisable() {
  if (Label* l = label.get(); l && alpha_ >= 0) l->color.a = alpha_;
}

Task TextFader::Fade() {
  co_await WaitForSecondsRealtime(kHoldSeconds);
  const double start = Time::unscaledTime();
  while (true) {
    // Scales the recorded alpha, so a label at 0.8 is at 0.4 after one of the two seconds.
    const float t = static_cast<float>((Time::unscaledTime() - start) / kFadeSeconds);
    if (Label* l = label.get()) l->color.a = alpha_ * (1.0f - std::clamp(t, 0.0f, 1.0f));
    if (t >= 1.0f) co_return;
    co_await NextFrame();
  }
}

void CanvasSortingOrder::Awake() {
  GameObject* parent = gameObject()->parent();
  auto* sprite = parent ? parent->GetComponent<SpriteRenderer>() : nullptr;
  auto* canvas = gameObject()->GetComponent<Canvas>();
  // Without a sprite on the parent or a canvas here, the sorting is left alone.
  if (!sprite || !canvas) return;
  canvas->overrideSorting = true;
  canvas->sortingLayer = sprite->sortingLayer;
  canvas->sortingOrder = sprite->sortingOrder + 2;
}

bool ClipboardExtension::CopyToClipboard(const std::string& str) {
  return Clipboard::SetText(str);
}

}  // namespace qv
