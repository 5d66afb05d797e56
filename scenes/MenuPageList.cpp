// The one list of the main menu's pages: each screen folder's registration, called once by the "Menu"
// scene before it builds its toggles. A folder that adds pages adds its line here.
#include "menus/CollectionPages.h"
#include "menus/ExplorePage.h"
#include "menus/InboxButton.h"
#include "menus/MenuPages.h"
#include "menus/pvp/PvpPages.h"

namespace qv {

void RegisterAllMenuPages() {
  RegisterExplorePage();
  RegisterInboxScreen();
  RegisterPvpPages();
  RegisterCollectionPages();
}

}  // namespace qv
