#pragma once
// Screens that cover the whole menu (the opponent search, the ranking, the inbox, a stage's details) as
// panels built once under the menu's canvas and shown on demand.
//
// INTEGRATION NOTE: a stand-in until menus/MenuOverlay.h is on this branch. Once it is, the screens
// should open through OpenMenuOverlay instead (same idea: full screen, traps every pointer over the menu,
// Escape and a back control close it); the builders below take a root and so move over unchanged.
//
//   GameObject* panel = MakeCoverPanel(pageRoot, "SearchPanel");   // inactive, under the root canvas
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

GameObject* MakeCoverPanel(GameObject* near, const std::string& name);
void ShowCoverPanel(GameObject* panel);
void HideCoverPanel(GameObject* panel);
// A close control at the panel's top right, bound to HideCoverPanel.
Button* AddCloseButton(GameObject* panel, const std::string& text);

}  // namespace qv
