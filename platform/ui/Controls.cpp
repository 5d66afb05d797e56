/*
 * Implements the slider, the drop-down and the text field. Input handlers turn pointer or keyboard
 * events into a new value, a setter cleans it, and onValueChanged fires only if the stored value
 * really changed. The slider copies its value to its visuals every LateUpdate, while the drop-down
 * and the text field refresh theirs when they change. The drop-down builds its list as child
 * objects on opening and destroys them on closing.
 */
#include "platform/ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace qv {

// ---- slider ----

float Slider::normalizedValue() const {
  // An empty or reversed range gives 0 instead of a division by zero.
  return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0;
}

void Slider::Set(float v, bool notify) {
  // std::clamp needs its low bound first, so the limits are ordered here in case minValue is above
  // maxValue.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  // Comparing after rounding means a drag within the same whole step raises no event.
  if (v == value_) return;
  value_ = v;
  if (notify) onValueChanged.Invoke(v);
}
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::FromPointer(Vector2 screen) {
  Canvas* c = Canvas::RootOf(gameObject());
  auto* rt = GetComponent<RectTransform>();
  if (!c || !rt) return;
  Vector2 p = c->ScreenToCanvas(screen);
  Rect r = rt->CanvasRect();
  if (r.w <= 0) return;
  // With the rect at x = 100 and 400 wide, a pointer at 300 gives t = 0.5, which is 5 on a 0 to 10
  // slider. Pointers beyond the ends stick to the limits.
  float t = std::clamp((p.x - r.x) / r.w, 0.f, 1.f);
  SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) FromPointer(e.position);
}
void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) FromPointer(e.position);
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  float t = normalizedValue();
  if (fillImage) {
    fillImage->type = ImageType::Filled;
    fillImage->fillAmount = t;
  }
  // Both anchors get the same x, so the handle sits at that fraction of its parent's width.
  if (handle) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  // The copied pointers still name the original's objects; Remap turns them to the clone's own.
  map.Remap(fillImage);
  map.Remap(handle);
}

// ---- dropdown ----

void Dropdown::SetValueWithoutNotify(int v) {
  // Handled apart because the upper bound would be -1, below the lower one, which std::clamp does
  // not allow. With three options, 7 becomes 2.
  if (options.empty()) {
    value_ = 0;
  } else {
    value_ = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  }
  RefreshShownValue();
}

void Dropdown::SetValue(int v) {
  int old = value_;
  SetValueWithoutNotify(v);
  // Compares the clamped value, so an out-of-range request that lands on the current option raises
  // nothing.
  if (value_ != old) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  if (!captionText) return;
  // The range is tested again because options may have changed since value_ was set.
  captionText->text = (value_ >= 0 && value_ < static_cast<int>(options.size())) ? options[value_] : "";
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  if (isExpanded()) Hide();
  else Show();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

void Dropdown::Hide() {
  if (GameObject* l = list_.get()) Destroy(l);
  list_.reset();
}

void Dropdown::Show() {
  // Closes any list still open, so there is at most one at a time.
  Hide();
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  GameObject* list = World::Create("Dropdown List", gameObject());
  list_ = list;
  auto* canvas = list->AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = 30000;
  RectOf(list)->Stretch();
  // Blocker: covers the whole screen below the list so a press outside closes it.
  Rect mine = self->CanvasRect();
  Vector2 screenSize = Canvas::ScreenCanvasSize();
  GameObject* blocker = World::Create("Blocker", list);
  auto* brt = RectOf(blocker);
  // Subtracting the drop-down's own position moves the blocker back to the canvas origin; 2000
  // extra units on each side make up the 4000 in the size.
  brt->Place({0, 0}, {-mine.x - 2000, -mine.y - 2000}, {screenSize.x + 4000, screenSize.y + 4000});
  blocker->AddComponent<Image>()->color = Color{0, 0, 0, 0.25f};
  auto* bb = blocker->AddComponent<Button>();
  bb->pressedScale = 1;
  bb->onClick.Add(this, [this] { Hide(); });
  // The list itself, opening downward and clamped to stay on screen.
  float h = itemHeight * static_cast<float>(options.size()) + 12;
  // Opens upward when there is too little room below: with the drop-down's bottom at 150 and h =
  // 212, the list would end at -62.
  bool above = mine.y - h < 0;
  GameObject* panel = World::Create("Items", list);
  auto* prt = RectOf(panel);
  // Going up, the panel's bottom edge sits on the drop-down's top edge; going down, its top edge
  // sits on the bottom edge.
  prt->anchorMin = {0, above ? 1.f : 0.f};
  prt->anchorMax = {1, above ? 1.f : 0.f};
  prt->pivot = {0.5f, above ? 0.f : 1.f};
  prt->anchoredPosition = {0, 0};
  prt->sizeDelta = {0, h};
  auto* bg = panel->AddComponent<Image>("Panel");
  bg->type = ImageType::Sliced;
  for (size_t i = 0; i < options.size(); ++i) {
    GameObject* item = World::Create("Item " + std::to_string(i), panel);
    auto* irt = RectOf(item);
    irt->anchorMin = {0, 1};
    irt->anchorMax = {1, 1};
    irt->pivot = {0.5f, 1};
    // With itemHeight 50, items start at -6, -56, -106 and are 46 high, which leaves a gap of 4.
    irt->anchoredPosition = {0, -6 - itemHeight * static_cast<float>(i)};
    irt->sizeDelta = {-12, itemHeight - 4};
    auto* img = item->AddComponent<Image>("Button");
    img->type = ImageType::Sliced;
    img->color = static_cast<int>(i) == value_ ? Color::FromRGBA8(255, 226, 140) : Color::FromRGBA8(240, 244, 250);
    auto* b = item->AddComponent<Button>();
    b->targetGraphic = img;
    b->pressedScale = 1;
    int idx = static_cast<int>(i);
    // idx is captured by value, as the loop goes on. The list closes first, so listeners of
    // onValueChanged run with list_ already reset.
    b->onClick.Add(this, [this, idx] {
      Hide();
      SetValue(idx);
    });
    GameObject* lab = World::Create("Text", item);
    RectOf(lab)->Stretch(16, 0, 16, 0);
    auto* l = lab->AddComponent<Label>(options[i]);
    l->fontSize = fontSize;
    l->color = Color::FromRGBA8(40, 48, 72);
    l->alignment = TextAnchor::MiddleLeft;
    l->wrap = false;
    l->shrinkToFit = true;
  }
}

// ---- input field ----

int Utf8Length(const std::string& s) {
  int n = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted, so the two bytes C3 A9
  // count as one.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

void Utf8PopBack(std::string& s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    // Stops once the lead byte is gone: from "a", C3, A9 it removes A9, then C3, and leaves "a".
    if ((c & 0xC0) != 0x80) break;
  }
}

void InputField::SetText(const std::string& t) {
  std::string clean;
  for (unsigned char c : t)
    if (c >= 0x20 && c != 0x7F) clean += static_cast<char>(c);
  if (characterLimit > 0)
    while (Utf8Length(clean) > characterLimit) Utf8PopBack(clean);
  if (clean == text_) {
    Refresh();
    return;
  }
  text_ = clean;
  // The display is updated before the event, so listeners see the new text on screen objects too.
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  focused_ = true;
  // Restarting the blink here makes the caret visible at once.
  focusTime_ = Time::unscaledTime();
  if (auto* es = EventSystem::current()) es->SetSelected(gameObject());
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the selection changes: if that leads back here through OnDeselect, the nested
  // call returns at the first check and onEndEdit fires once.
  focused_ = false;
  // Clears the selection only if it is still this field, so one that has moved to another object
  // is kept.
  if (auto* es = EventSystem::current(); es && es->selected() == gameObject()) es->SetSelected(nullptr);
  Refresh();
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }
void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  // Backspace and typed characters are applied to a copy and stored by one SetText, so a frame
  // raises at most one change event from here.
  std::string t = text_;
  bool changed = false;
  if (Input::GetKeyDown(Key::Backspace) && !t.empty()) {
    Utf8PopBack(t);
    changed = true;
  }
  const std::string& typed = Input::inputString();
  if (!typed.empty()) {
    t += typed;
    changed = true;
  }
  if (changed) SetText(t);
  // Checked after SetText, so characters typed in the same frame are part of the text passed to
  // onEndEdit. Both keys keep the text.
  if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Escape)) {
    DeactivateInputField();
    return;
  }
  // Runs every frame while focused, which is what makes the caret blink.
  Refresh();
}

void InputField::Refresh() {
  if (placeholder) placeholder->SetActive(text_.empty() && !focused_);
  if (!textComponent) return;
  // Keeps markup typed by the player visible as plain characters.
  textComponent->richText = false;
  // The caret shows for the first half of each second since focus. It is added only to the
  // displayed string, never to text_.
  bool caret = focused_ && std::fmod(Time::unscaledTime() - focusTime_, 1.0) < 0.5;
  textComponent->text = text_ + (caret ? "|" : "");
}

void InputField::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  map.Remap(textComponent);
  map.Remap(placeholder);
}

}  // namespace qv
