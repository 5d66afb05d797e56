#pragma once
// DeckIconRow: the six hero icons of a deck string, each with its level text as the icon's first child
// (level 11 reads "M"). Used by the opponent cards, the defence-log entries and the ranking rows.
#include <array>
#include <string_view>

#include "platform/engine/GameObject.h"

namespace qv {

class Image;
class Label;

class DeckIconRow : public Component {
 public:
  QV_CLONEABLE(DeckIconRow)
  std::array<Ref<Image>, 6> icons;
  std::array<Ref<Label>, 6> levels;

  // Shows the readable items of `deckInfo` in order; icons past the last readable item are hidden.
  // A hero index outside the catalogue shows the sealed picture.
  void Show(std::string_view deckInfo);
  int ShownCount() const;

  // Builds a row of six icons (cell x cell, spaced 6) under `parent`, placed by the caller.
  static DeckIconRow* Build(GameObject* parent, float cell);
};

}  // namespace qv
