#pragma once
// Screens that cover the whole menu.
//
//   MakeScreenHost(parent, name)   an inactive full-size object with a dimmed backdrop that takes every
//                                  pointer: a covering screen's root. The search, ranking and inbox
//                                  screens build into one inside an overlay (OpenMenuOverlay) and are
//                                  activated once complete, so their components start with every field set.
//   MakeCoverPanel(near, name)     a screen host kept for the whole scene under the canvas of `near`, with
//                                  its own draw order above the page. For the stage and mine panels: the
//                                  map's stage buttons and the mine button hold them and show them
//                                  themselves, which a per-opening overlay cannot offer.
//
//   GameObject* panel = MakeCoverPanel(pageRoot, "ExplorePanel");   // inactive, under the root canvas
//   ... build the screen's widgets under panel ...
//   ShowCoverPanel(panel);   HideCoverPanel(panel);
//
// A cover panel fills the screen canvas, dims what lies below and takes every pointer over it (a
// full-screen raycast target is its first child), so nothing of the menu reacts while it is shown. The
// screen's own components sit on the panel object, so they get OnEnable / OnDisable when it is shown and
// hidden. Escape closes the top-most shown cover panel.
#include <string>

namespace qv {

class GameObject;
class Button;

inline constexpr int kCoverPanelSortingOrder = 500;

GameObject* MakeScreenHost(GameObject* parent, const std::string& name);
GameObject* MakeCoverPanel(GameObject* near, const std::string& name);
void ShowCoverPanel(GameObject* panel);
void HideCoverPanel(GameObject* panel);
// The back control at the panel's top left (as the menu overlays have it), bound to HideCoverPanel.
Button* AddBackButton(GameObject* panel);

}  // namespace qv
