#pragma once
// The main menu's pages, registered by the screen folders and built by the "Menu" scene.
//
//   RegisterMenuPage({"shop", 10, "SHOP", "Icon-Shop", [](GameObject& page) { BuildShopPage(page); }});
//
// The "Menu" scene shows one bottom toggle per registered page, in `order`, titled with the entry
// `titleKey` of table "MenuButtons", and builds each page once into its own root: a RectTransform that
// fills the area between the player panel (kMenuTopBarHeight) and the toggles (kMenuBottomBarHeight) of
// the 720x1280 reference layout. A page root is inactive while its toggle is off, so a page's components
// get OnEnable / OnDisable as the player switches pages (bind and unbind handlers there).
//
// Screens that cover the menu (inbox, settings, hero panel, purchase) are overlays (menus/MenuOverlay.h):
// OpenMenuOverlay makes a full-screen panel under the current scene's overlay canvas that traps every pointer
// event over the menu below it, and hands its root to `build`; the overlay closes with CloseMenuOverlay, the
// Escape key or the back control that `build` binds to it. Overlays stack; the last one opened is on top.
//
// Contracts: main thread only. Registration replaces an earlier page of the same id. Registering after
// the "Menu" scene was built takes effect at its next build.
#include <functional>
#include <string>
#include <vector>

namespace qv {

class GameObject;

constexpr float kMenuTopBarHeight = 150.f;
constexpr float kMenuBottomBarHeight = 150.f;

struct MenuPage {
  std::string id;        // "explore", "defense", "rank" (the pages of GameManager.sceneNumber 0, 1, 2), ...
  int order = 0;         // left-to-right position of the toggle
  std::string titleKey;  // entry of table "MenuButtons"
  std::string icon;      // sprite of the toggle icon
  std::function<void(GameObject& pageRoot)> build;
};

void RegisterMenuPage(MenuPage page);
const std::vector<MenuPage>& RegisteredMenuPages();  // sorted by order
void ClearMenuPages();                               // tests

// The page id that GameManager.sceneNumber opens: 0 "explore", 1 "defense", 2 "rank", else "".
std::string MenuPageForSceneNumber(int sceneNumber);

// Calls every screen folder's registration (scenes/MenuPageList.cpp holds the one list).
void RegisterAllMenuPages();

}  // namespace qv
