/*
 * Builds placed labels and buttons and keeps their captions in the selected language. The builders
 * write the translated text at once, then attach a LocalizedLabel that remembers table and key.
 * From then on that component rewrites the caption whenever it is enabled or the locale changes.
 * It listens only while enabled, and the refresh on enabling catches up with changes made in
 * between.
 */
#include "menus/pvp/PvpWidgets.h"

#include "menus/pvp/PvpText.h"
#include "platform/services/Localization.h"
#include "platform/ui/UiFactory.h"

namespace qv {

void LocalizedLabel::Refresh() {
  if (!label) label = Ref<Label>(GetComponent<Label>());
  // Returning here leaves the caption the builder has already written untouched.
  if (key.empty()) return;  // not filled in yet (the builder sets it right after adding)
  if (auto* l = label.get()) l->text = pvp::Tr(table, key);
}

void LocalizedLabel::OnEnable() {
  Refresh();
  // The handler holds a Ref rather than a bare pointer, so it can tell when the component is gone.
  Ref<LocalizedLabel> self(this);
  Localization::Instance().OnLocaleChanged.Add(this, [self] {
    if (self) self->Refresh();
  });
}

void LocalizedLabel::OnDisable() {
  Localization::Instance().OnLocaleChanged.Remove(this);
}

namespace pvp {

// Needs an object with a RectTransform, as the result is used unchecked. The middle pivot makes
// centre refer to the middle of the rectangle, not to a corner.
void At(GameObject* obj, Vector2 anchor, Vector2 centre, Vector2 size) {
  RectTransform* rt = RectOf(obj);
  rt->Place(anchor, centre, size);
  rt->pivot = {0.5f, 0.5f};
}

Label* Text(GameObject* parent, const std::string& text, float size, Vector2 anchor, Vector2 pos, Vector2 box,
            Color color, TextAnchor align, const std::string& name) {
  Label* l = ui::CreateLabel(parent, text, size, color, align, name);
  l->shrinkToFit = true;
  At(l->gameObject(), anchor, pos, box);
  return l;
}

Label* TextKey(GameObject* parent, std::string_view table, std::string_view key, float size, Vector2 anchor,
               Vector2 pos, Vector2 box, Color color, const std::string& name) {
  Label* l = Text(parent, Tr(table, key), size, anchor, pos, box, color, TextAnchor::MiddleCenter, name);
  auto* k = l->gameObject()->AddComponent<LocalizedLabel>();
  k->table = std::string(table);
  k->key = std::string(key);
  k->label = Ref<Label>(l);
  return l;
}

Button* ButtonKey(GameObject* parent, std::string_view table, std::string_view key, const std::string& sprite,
                  Vector2 anchor, Vector2 pos, Vector2 box, const std::string& name) {
  Button* b = ui::CreateButton(parent, Tr(table, key), sprite, name);
  At(b->gameObject(), anchor, pos, box);
  // A button without a label is still placed and returned, just without a caption to keep
  // translated.
  if (Label* l = ui::ButtonLabel(b)) {
    l->shrinkToFit = true;
    auto* k = l->gameObject()->AddComponent<LocalizedLabel>();
    k->table = std::string(table);
    k->key = std::string(key);
    k->label = Ref<Label>(l);
  }
  return b;
}

}  // namespace pvp
}  // namespace qv
