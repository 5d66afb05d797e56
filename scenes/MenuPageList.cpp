// The one list of the main menu's pages: each screen folder's registration, called once by the "Menu"
// scene before it builds its toggles. A folder that adds pages adds its line here.
#include "menus/CollectionPages.h"
#include "menus/MenuPages.h"
#include "scenes/Scenes.h"

namespace qv {

void RegisterAllMenuPages() {
  RegisterStandInBattlePages();  // stand-ins until the exploration map and ranked pages exist
  RegisterCollectionPages();
}

}  // namespace qv
