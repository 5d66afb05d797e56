#include "menus/CollectionPages.h"

#include "menus/DeckPage.h"
#include "menus/MenuPages.h"
#include "menus/RecruitPage.h"
#include "menus/ShopPage.h"

namespace qv {

void RegisterCollectionPages() {
  RegisterMenuPage({"shop", 30, "SHOP", "GoldIcon", [](GameObject& page) { BuildShopPage(page); }});
  RegisterMenuPage({"heroes", 10, "HEROES", "Hero-5", [](GameObject& page) { BuildDeckPage(page); }});
  RegisterMenuPage({"dice", 25, "RECRUIT", "Coin-3", [](GameObject& page) { BuildDicePage(page); }});
}

}  // namespace qv
