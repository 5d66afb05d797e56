#pragma once
// A panel that traps the events it covers: while it is shown, pointers that land anywhere on the screen
// hit its backdrop (or the panel's own widgets on top of it), never a widget under it, and game code
// that reads raw input (a board's swipes and keys) asks AnyOpen() and stands still.
//
//   GameObject* root = ...;                        // a stretched object on a screen canvas
//   ModalPanel::Make(root, Color{0, 0, 0, 0.55f});  // the backdrop: call before adding the content
//   if (ModalPanel::AnyOpen()) return;             // e.g. in an Update that reads Input directly
//
// The backdrop is a full-screen raycast target drawn before the panel's content, so the content stays
// pressable. A panel counts as open while its object is active in the hierarchy. Main thread only.
#include "platform/engine/GameObject.h"

namespace qv {

class ModalPanel : public Component {
 public:
  QV_CLONEABLE(ModalPanel)

  // Adds the backdrop (named "Dim", a child of `root` created now, so it lies under whatever is added to
  // `root` afterwards) and the component to `root`; returns the component.
  static ModalPanel* Make(GameObject* root, Color dim);
  // Whether any modal panel is shown now.
  static bool AnyOpen();
  static int OpenCount();

  ModalPanel();
  ModalPanel(const ModalPanel& o);
  ~ModalPanel() override;
};

}  // namespace qv
