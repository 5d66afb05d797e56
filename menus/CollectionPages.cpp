#include "menus/CollectionPages.h"

#include "menus/DeckPage.h"
#include "menus/MenuPages.h"
#include "menus/RecruitPage.h"
#include "menus/ShopPage.h"

namespace qv {

namespace {
// A page that is already registered (a test's own, a later folder's replacement) is left in place.
void RegisterIfAbsent(MenuPage page) {
  for (const MenuPage& p : RegisteredMenuPages())
    if (p.id == page.id) return;
  RegisterMenuPage(std::move(page));
}
}  // namespace

void RegisterCollectionPages() {
  RegisterIfAbsent({"shop", 30, "SHOP", "GoldIcon", [](GameObject& page) { BuildShopPage(page); }});
  RegisterIfAbsent({"heroes", 10, "HEROES", "Hero-5", [](GameObject& page) { BuildDeckPage(page); }});
  RegisterIfAbsent({"dice", 25, "RECRUIT", "Coin-3", [](GameObject& page) { BuildDicePage(page); }});
}

}  // namespace qv
