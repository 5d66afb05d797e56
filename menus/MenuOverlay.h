#pragma once
// Full-screen panels over the menu: inbox, settings, hero panel, purchase confirmations.
//
//   OpenMenuOverlay("Settings", [](GameObject& root) {
//     auto* back = ui::CreateButton(&root, "Back", "ButtonGrey");
//     back->onClick.Add(back, [] { CloseMenuOverlay(); });
//   });
//
// OpenMenuOverlay creates (once per scene) the overlay canvas "Overlay Canvas" above every screen canvas
// of the scene, adds a panel named `name` that fills the screen and catches every pointer that lands on
// it (nothing under an overlay receives a press, a click or a drag), builds its contents through `build`
// and returns the panel. Overlays stack: the newest is drawn above the older ones and is the one that
// CloseMenuOverlay(), the Escape key and the back control close. Closing hides the panel at once (so
// its components get OnDisable and unbind) and removes it at the end of the frame.
//
// Contracts: main thread only. The overlays belong to the scene: a scene change removes them. `build`
// may open no further overlay of its own (open it later, from a press). Drop-down lists of controls
// inside an overlay still draw above it.
#include <functional>
#include <string>

namespace qv {

class GameObject;
class Button;

constexpr int kMenuOverlaySortingOrder = 1000;

GameObject* OpenMenuOverlay(const std::string& name, const std::function<void(GameObject& root)>& build);
// Closes the newest overlay; false when none is open.
bool CloseMenuOverlay();
// Closes the newest overlay called `name` (and nothing else); false when none is open.
bool CloseMenuOverlay(const std::string& name);
int MenuOverlayCount();
GameObject* TopMenuOverlay();

// The usual back control: a button at the top-left corner of `root` that closes the newest overlay.
Button* AddOverlayBackButton(GameObject& root);

}  // namespace qv
