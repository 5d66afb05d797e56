// The one list of the main menu's pages: each screen folder's registration, called once by the "Menu"
// scene before it builds its toggles. A folder that adds pages adds its line here.
#include "menus/CollectionPages.h"
#include "menus/MenuPages.h"

namespace qv {

void RegisterAllMenuPages() {
  RegisterCollectionPages();
}

}  // namespace qv
