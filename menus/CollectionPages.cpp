#include "menus/CollectionPages.h"

#include "menus/DeckPage.h"
#include "menus/MenuPages.h"
#include "menus/RecruitPage.h"
#include "menus/ShopPage.h"

namespace qv {

void RegisterCollectionPages() {
  RegisterMenuPage({"shop", 10, "SHOP", "GoldIcon", [](GameObject& page) { BuildShopPage(page); }});
  RegisterMenuPage({"heroes", 20, "HEROES", "Hero-5", [](GameObject& page) { BuildDeckPage(page); }});
  RegisterMenuPage({"dice", 25, "DICE", "Coin-3", [](GameObject& page) { BuildDicePage(page); }});
}

}  // namespace qv
