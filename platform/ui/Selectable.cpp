/*
 * Drives the state of pressable widgets: pointer events set flags, and LateUpdate turns them into
 * tint and scale. Buttons and toggles act on a click only while interactable. A toggle and its
 * group hold raw pointers to each other, so registration and the destructors must keep both sides
 * in step.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace qv {

Selectable::Selectable(const Selectable& o)
    : Component(o), interactable(o.interactable), targetGraphic(o.targetGraphic), normalColor(o.normalColor),
      pressedColor(o.pressedColor), disabledColor(o.disabledColor), pressedScale(o.pressedScale) {}

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && EventSystem::IsInteractableInGroups(gameObject());
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
}
// Clears without asking IsInteractable, so a widget disabled in mid-press does not stay pressed.
void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }

void Selectable::OnDisable() {
  pressed_ = false;
  if (scaled_) {
    auto& s = gameObject()->transform.localScale;
    s = {s.x / pressedScale, s.y / pressedScale, s.z};
    scaled_ = false;
  }
}

void Selectable::LateUpdate() {
  bool on = IsInteractable();
  if (targetGraphic)
    targetGraphic->transitionTint = !on ? disabledColor : pressed_ ? pressedColor : normalColor;
  bool wantScaled = pressed_ && on && pressedScale > 0 && pressedScale != 1;
  // The scale is multiplied only on a change, which preserves the object's own scale: with 0.9, a
  // scale of 2 becomes 1.8 and then 2 again. pressedScale must stay the same in between.
  if (wantScaled != scaled_) {
    auto& s = gameObject()->transform.localScale;
    float k = wantScaled ? pressedScale : 1 / pressedScale;
    s = {s.x * k, s.y * k, s.z};
    scaled_ = wantScaled;
  }
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }
void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

Toggle::~Toggle() {
  if (group_) group_->Unregister(this);
}

void Toggle::OnEnable() {
  if (group_) group_->Register(this);
  if (graphic) graphic->SetActive(isOn_);
}

void Toggle::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  map.Remap(graphic);
  group_ = map.Map(group_);
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (group_ == g) return;
  if (group_) group_->Unregister(this);
  group_ = g;
  if (group_) {
    group_->Register(this);
    if (isOn_) group_->NotifyOn(this);
  }
}

void Toggle::Set(bool on, bool notify) {
  // Also ends the exchange with the group: NotifyOn switches the others off through here, and an
  // off change does not notify the group.
  if (isOn_ == on) return;
  isOn_ = on;
  if (graphic) graphic->SetActive(on);
  // The others switch off and raise their events before this toggle reports that it is on.
  if (on && group_) group_->NotifyOn(this);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  if (graphic) graphic->SetActive(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  if (isOn_ && group_ && !group_->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

ToggleGroup::~ToggleGroup() {
  // Loops over a copy, because SetGroup calls Unregister, which erases from toggles_.
  for (auto* t : std::vector<Toggle*>(toggles_)) t->SetGroup(nullptr);
}

void ToggleGroup::Register(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}
void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyOn(Toggle* on) {
  for (auto* t : std::vector<Toggle*>(toggles_))
    if (t != on && t->isOn()) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }
Toggle* ToggleGroup::ActiveToggle() const {
  for (auto* t : toggles_)
    if (t->isOn()) return t;
  return nullptr;
}

}  // namespace qv
