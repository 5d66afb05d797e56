#pragma once
// A text label of the battle screen as the board rules see it: the text, its colour, and whether it is
// shown (the component's enabled flag: the energy alert hides and shows the label by disabling it, which
// leaves its object and any effect under it alone). The renderer draws it; tests read it.
//
// Kept this small on purpose: the board needs nothing more of a label, and the widget set of the menus can
// stand behind it later without the board changing.
#include <string>

#include "platform/engine/GameObject.h"

namespace qv {

class BoardText : public Component {
 public:
  QV_CLONEABLE(BoardText)

  std::string text;
  Color color = Color::White();

  bool Visible() const { return enabled(); }
};

}  // namespace qv
