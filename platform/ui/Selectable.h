#pragma once
// Controls that take input.
//
//   Selectable   base: `interactable` (and every CanvasGroup above must allow it), a colour transition
//                on `targetGraphic` (normal / pressed / disabled tint) and a small press scale
//   Button       onClick when pressed and released over it (not when the press became a drag)
//   Toggle       isOn flips on click; onValueChanged(bool); `graphic` (the check mark) is shown while on;
//                in a ToggleGroup, turning one on turns the others off, and the lit toggle cannot be
//                turned off by a click unless the group allows switching off
//   ToggleGroup  the set of toggles that registered with it (Toggle::SetGroup)
// Game code binds handlers when a screen is shown and removes them when hidden:
//   button->onClick.Add(this, [this] { ... });   button->onClick.Remove(this);
#include <vector>

#include "platform/engine/Event.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace qv {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  Selectable() = default;
  Selectable(const Selectable& o);

  bool interactable = true;
  Graphic* targetGraphic = nullptr;
  Color normalColor = Color::White();
  Color pressedColor = Color::FromRGBA8(200, 200, 200);
  Color disabledColor = Color::FromRGBA8(160, 160, 160, 128);
  float pressedScale = 0.96f;

  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override { map.Remap(targetGraphic); }

 protected:
  bool pressed_ = false;
  bool scaled_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  QV_CLONEABLE(Button)
  Button() = default;
  Button(const Button& o) : Selectable(o) {}
  Event<> onClick;
  void OnPointerClick(const PointerEventData& e) override;
  // As a press would (tests, keyboard shortcuts); does nothing when not interactable.
  void Press();
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  QV_CLONEABLE(Toggle)
  Toggle() = default;
  Toggle(const Toggle& o) : Selectable(o), graphic(o.graphic), group_(o.group_), isOn_(o.isOn_) {}
  ~Toggle() override;

  GameObject* graphic = nullptr;  // shown while on
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);                // notifies onValueChanged when it changes
  void SetIsOnWithoutNotify(bool on);
  void SetGroup(ToggleGroup* g);
  ToggleGroup* group() const { return group_; }
  void OnPointerClick(const PointerEventData& e) override;
  void OnEnable() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void Set(bool on, bool notify);
  ToggleGroup* group_ = nullptr;
  bool isOn_ = false;
};

class ToggleGroup : public Component {
 public:
  QV_CLONEABLE(ToggleGroup)
  ToggleGroup() = default;
  ToggleGroup(const ToggleGroup& o) : Component(o), allowSwitchOff(o.allowSwitchOff) {}
  ~ToggleGroup() override;
  bool allowSwitchOff = false;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyOn(Toggle* t);
  bool AnyTogglesOn() const;
  Toggle* ActiveToggle() const;
  const std::vector<Toggle*>& toggles() const { return toggles_; }

 private:
  std::vector<Toggle*> toggles_;
};

}  // namespace qv
