#include "menus/CollectionPages.h"

#include "menus/DeckPage.h"
#include "menus/MenuPages.h"
#include "menus/RecruitPage.h"
#include "menus/ShopPage.h"
#include "platform/engine/World.h"
#include "platform/ui/UiFactory.h"
#include "services/MenuNewsUpdater.h"

namespace qv {

namespace {
// A page that is already registered (a test's own, a later folder's replacement) is left in place.
void RegisterIfAbsent(MenuPage page) {
  for (const MenuPage& p : RegisteredMenuPages())
    if (p.id == page.id) return;
  RegisterMenuPage(std::move(page));
}

const char* kNewsMarker = "News";

GameObject* Marker(const std::string& pageId) {
  GameObject* bar = World::Find("MenuBar");
  GameObject* toggle = bar ? bar->Find("Toggle-" + pageId) : nullptr;
  return toggle ? toggle->Find(kNewsMarker) : nullptr;
}

// Puts the news markers on the menu's shop and heroes toggles once the menu bar exists, and runs the
// updater that lights them.
class CollectionNewsHook : public Component {
 public:
  QV_CLONEABLE(CollectionNewsHook)
  void Start() override {
    GameObject* bar = World::Find("MenuBar");
    if (!bar) return;
    Ref<GameObject> markers[2];
    const char* ids[] = {"shop", "heroes"};
    for (int i = 0; i < 2; ++i) {
      GameObject* toggle = bar->Find(std::string("Toggle-") + ids[i]);
      if (!toggle) continue;
      Image* dot = ui::CreateImage(toggle, "Circle", Color::FromRGBA8(235, 60, 60), kNewsMarker);
      RectOf(dot->gameObject())->Place({1, 1}, {-14, -10}, {26, 26});
      dot->gameObject()->SetActive(false);
      markers[i] = dot->gameObject();
    }
    auto* news = gameObject()->AddComponent<MenuNewsUpdater>();
    news->ShopNewsAlarm = markers[0];
    news->HeroesNewsAlarm = markers[1];
  }
};

// Hides its page's news marker whenever the page is shown.
class NewsMarkerHider : public Component {
 public:
  QV_CLONEABLE(NewsMarkerHider)
  std::string pageId;
  void OnEnable() override {
    if (GameObject* m = Marker(pageId)) m->SetActive(false);
  }
};

void WithNews(GameObject& page, const std::string& id) {
  if (!World::Find("MenuNews")) World::Create("MenuNews")->AddComponent<CollectionNewsHook>();
  page.AddComponent<NewsMarkerHider>()->pageId = id;
}
}  // namespace

void RegisterCollectionPages() {
  RegisterIfAbsent({"shop", 5, "SHOP", "GoldIcon", [](GameObject& page) {
                      BuildShopPage(page);
                      WithNews(page, "shop");
                    }});
  RegisterIfAbsent({"heroes", 10, "HEROES", "Hero-5", [](GameObject& page) {
                      BuildDeckPage(page);
                      WithNews(page, "heroes");
                    }});
  RegisterIfAbsent({"dice", 45, "RECRUIT", "Coin-3", [](GameObject& page) { BuildDicePage(page); }});
}

}  // namespace qv
