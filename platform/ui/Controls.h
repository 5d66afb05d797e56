#pragma once
// Value controls.
//
//   Slider      value in [minValue, maxValue] set by pressing or dragging along its rect (left to
//               right); `fillImage` (Filled) shows the fraction, `handle` is moved to it;
//               onValueChanged(float) on every change
//   Dropdown    a caption showing options[value]; a click opens a list of the options above everything
//               else (own canvas, sort order 30000) with a screen-wide blocker behind it; choosing one
//               sets value and raises onValueChanged(int); a click on the blocker just closes the list
//   InputField  a click focuses it; while focused it takes Input::inputString() and Backspace, Enter
//               (or a press elsewhere) ends editing with onEndEdit; `characterLimit` counts characters
//               (code points), 0 = no limit; control characters are dropped
#include <string>
#include <vector>

#include "platform/ui/Selectable.h"

namespace qv {

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
 public:
  QV_CLONEABLE(Slider)
  Slider() = default;
  Slider(const Slider& o)
      : Selectable(o), minValue(o.minValue), maxValue(o.maxValue), wholeNumbers(o.wholeNumbers),
        fillImage(o.fillImage), handle(o.handle), value_(o.value_) {}

  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  Image* fillImage = nullptr;
  RectTransform* handle = nullptr;
  Event<float> onValueChanged;

  float value() const { return value_; }
  float normalizedValue() const;
  void SetValue(float v);
  void SetValueWithoutNotify(float v);

  void OnPointerDown(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override {}
  void OnDrag(const PointerEventData& e) override;
  void LateUpdate() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void FromPointer(Vector2 screen);
  void Set(float v, bool notify);
  float value_ = 0;
};

class Label;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  QV_CLONEABLE(Dropdown)
  Dropdown() = default;
  Dropdown(const Dropdown& o)
      : Selectable(o), options(o.options), captionText(o.captionText), itemHeight(o.itemHeight),
        fontSize(o.fontSize), value_(o.value_) {}

  std::vector<std::string> options;
  Label* captionText = nullptr;
  float itemHeight = 56;
  float fontSize = 26;
  Event<int> onValueChanged;

  int value() const { return value_; }
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void RefreshShownValue();
  void Show();
  void Hide();
  bool isExpanded() const { return static_cast<bool>(list_); }
  GameObject* listObject() const { return list_.get(); }

  void OnPointerClick(const PointerEventData& e) override;
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override { Selectable::OnCloned(map); map.Remap(captionText); }

 private:
  int value_ = 0;
  Ref<GameObject> list_;
};

class InputField : public Selectable, public IPointerClickHandler, public IDeselectHandler {
 public:
  QV_CLONEABLE(InputField)
  InputField() = default;
  InputField(const InputField& o)
      : Selectable(o), textComponent(o.textComponent), placeholder(o.placeholder),
        characterLimit(o.characterLimit), text_(o.text_) {}

  Label* textComponent = nullptr;
  GameObject* placeholder = nullptr;  // shown while the text is empty and not focused
  int characterLimit = 0;
  Event<const std::string&> onValueChanged, onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& t);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(const PointerEventData& e) override;
  void OnDeselect() override;
  void Update() override;
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void Refresh();
  std::string text_;
  bool focused_ = false;
  double focusTime_ = 0;
};

// Code points in a UTF-8 string, and the string without its last code point.
int Utf8Length(const std::string& s);
void Utf8PopBack(std::string& s);

}  // namespace qv
