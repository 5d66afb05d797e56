#pragma once
// Small builders shared by the PvP, inbox and exploration screens, with the house look of UiFactory.
//
//   LocalizedLabel   keeps a label on one entry of a table: set on show and on every locale change
//   Text(...)        a label placed in one call (shrinks long translations to fit)
//   TextKey(...)     the same, holding a localised entry
//   ButtonKey(...)   a button whose caption is a localised entry
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/DrawList.h"

namespace qv {

class Button;
class Label;

class LocalizedLabel : public Component {
 public:
  QV_CLONEABLE(LocalizedLabel)
  std::string table, key;
  Ref<Label> label;  // default: the Label on the same object

  void Refresh();
  void OnEnable() override;
  void OnDisable() override;
};

namespace pvp {

// Places `obj` at a fixed size with its centre `centre` away from the `anchor` point of its parent.
void At(GameObject* obj, Vector2 anchor, Vector2 centre, Vector2 size);

Label* Text(GameObject* parent, const std::string& text, float size, Vector2 anchor, Vector2 pos, Vector2 box,
            Color color = Color::White(), TextAnchor align = TextAnchor::MiddleCenter,
            const std::string& name = "Label");
Label* TextKey(GameObject* parent, std::string_view table, std::string_view key, float size, Vector2 anchor,
               Vector2 pos, Vector2 box, Color color = Color::White(), const std::string& name = "Label");
Button* ButtonKey(GameObject* parent, std::string_view table, std::string_view key, const std::string& sprite,
                  Vector2 anchor, Vector2 pos, Vector2 box, const std::string& name);

}  // namespace pvp
}  // namespace qv
