/*
 * Writes localised entries into a guide's label, styles that label and lets a coroutine wait for
 * one tap.
 */
#include "tutorial/GuideText.h"

#include "platform/services/Localization.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace qv {

void GuideText::Bind(const std::string& tableName, const std::string& entry) {
  table = tableName;
  key = entry;
  Refresh();
}

void GuideText::Refresh() {
  // Does nothing once the label is gone or before an entry is bound. Calling it again looks the
  // same entry up anew.
  if (Label* l = label.get(); l && !key.empty()) l->text = Localization::Instance().Text(table, key);
}

Label* StyleGuideLabel(Button* panel, float fontSize, float left, float bottom, float right, float top) {
  Label* text = panel ? ui::ButtonLabel(panel) : nullptr;
  if (!text) return nullptr;
  text->color = Color::FromRGBA8(60, 50, 40);
  text->fontSize = fontSize;
  text->shadow = false;
  text->wrap = true;
  text->shrinkToFit = true;
  RectOf(text->gameObject())->Stretch(left, bottom, right, top);
  return text;
}

Task WaitForTap(bool& flag) {
  // The coroutine keeps the address of the caller's flag across frames, so the flag must outlive
  // the wait.
  bool* f = &flag;
  co_await WaitUntil([f] { return *f; });
  flag = false;
}

}  // namespace qv
