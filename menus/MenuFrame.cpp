/*
 * Builds the menu's object tree under one canvas: background, bottom bar with a toggle per
 * registered page, page roots and the player panel. The canvas stays inactive until everything is
 * wired, and switching it on starts the components, which then choose and build the page to show.
 * Pages are only prepared here; their build functions are handed to MenuButtons. Two replaceable
 * hooks connect the mail and settings buttons to other screens, the first read while the menu is
 * built, the second on each press.
 */
#include "menus/MenuFrame.h"

#include <string>

#include "data/DBManager.h"
#include "menus/MenuButtons.h"
#include "menus/MenuIcons.h"
#include "menus/MenuOverlay.h"
#include "menus/MenuPages.h"
#include "menus/PlayerInfoUI.h"
#include "platform/engine/World.h"
#include "platform/services/Localization.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiFactory.h"

namespace qv {
namespace {

// A function-local static is constructed on first use, so a hook can be installed at any point of
// startup. The setter assigns through the returned reference, and an empty function means no hook.
std::function<void(GameObject&)>& InboxAttach() {
  static std::function<void(GameObject&)> fn;
  return fn;
}
std::function<void()>& SettingsOpener() {
  static std::function<void()> fn;
  return fn;
}

const Color kBarColour = Color::FromRGBA8(22, 28, 48);

std::string Text(const char* table, const std::string& key) {
  return Localization::Instance().Text(table, key);
}

// An icon-only button of the top bar.
Button* IconButton(GameObject* parent, const std::string& name, const std::string& icon, float x) {
  Button* b = ui::CreateButton(parent, "", "Button", name);
  // Anchored to the bar's right edge, so x is negative. The two buttons sit at -128 and -24, 104
  // apart, which leaves a gap of 8 between their widths of 96.
  RectOf(b->gameObject())->Place({1, 0.5f}, {x, 0}, {96, 96});
  Image* i = ui::CreateImage(b->gameObject(), icon, Color::FromRGBA8(60, 70, 100), "Icon");
  RectOf(i->gameObject())->Stretch(18, 18, 18, 18);
  return b;
}

void BuildPlayerPanel(GameObject* canvas) {
  Image* bar = ui::CreatePanel(canvas, "White", kBarColour, "PlayerInfo");
  RectOf(bar->gameObject())->Place({0.5f, 1}, {0, 0}, {720, kMenuTopBarHeight});
  // These anchors replace the fixed width of 720 given by Place: the bar spans its parent from
  // left to right, and a sizeDelta of 0 in x adds nothing to that.
  RectOf(bar->gameObject())->anchorMin = {0, 1};
  RectOf(bar->gameObject())->anchorMax = {1, 1};
  RectOf(bar->gameObject())->sizeDelta = {0, kMenuTopBarHeight};
  GameObject* g = bar->gameObject();
  auto* ui = g->AddComponent<PlayerInfoUI>();

  Label* name = ui::CreateLabel(g, "", 34, Color::White(), TextAnchor::MiddleLeft, "PlayerName");
  name->bold = true;
  name->shadow = true;
  name->shrinkToFit = true;
  name->wrap = false;
  RectOf(name->gameObject())->Place({0, 1}, {24, -16}, {300, 52});
  Image* rankIcon = ui::CreateImage(g, "Beginner", Color::White(), "RankIcon");
  RectOf(rankIcon->gameObject())->Place({0, 0}, {24, 22}, {52, 52});
  Label* rank = ui::CreateLabel(g, "", 28, Color::White(), TextAnchor::MiddleLeft, "RankText");
  rank->shrinkToFit = true;
  rank->wrap = false;
  RectOf(rank->gameObject())->Place({0, 0}, {86, 22}, {250, 52});

  // Makes one icon and amount row and returns the label, so the caller can bind it to
  // PlayerInfoUI. The rows at y 82 and 22 lie 60 apart, leaving 12 between heights of 48.
  auto wallet = [&](const char* icon, const char* label, float y) {
    Image* i = ui::CreateImage(g, icon, Color::White(), std::string(label) + "Icon");
    RectOf(i->gameObject())->Place({0.5f, 0}, {-40, y}, {48, 48});
    Label* l = ui::CreateLabel(g, "0", 30, Color::White(), TextAnchor::MiddleLeft, label);
    l->bold = true;
    l->wrap = false;
    l->shrinkToFit = true;
    RectOf(l->gameObject())->Place({0.5f, 0}, {-8, y}, {150, 48});
    // Must follow Place: with the pivot at the lower left, the label box starts at x -8 and grows
    // to the right, away from the icon.
    RectOf(l->gameObject())->pivot = {0, 0};
    return l;
  };
  ui->UI_gold = Ref<Label>(wallet("GoldIcon", "Gold", 82));
  ui->UI_moonstone = Ref<Label>(wallet("MoonstoneIcon", "Moonstone", 22));
  ui->UI_playerName = Ref<Label>(name);
  ui->UserRankText = Ref<Label>(rank);
  ui->UserRankIcon = Ref<Image>(rankIcon);

  // The mail button's place: the inbox screen attaches itself here.
  Button* mail = IconButton(g, "MailButton", kMailIcon, -128);
  // Read once per build: a hook installed after this point reaches the mail button only when the
  // menu is built again.
  if (auto& attach = InboxAttach()) {
    attach(*mail->gameObject());
  } else {
    // Until the inbox screen attaches itself: the waiting mails' titles, without their claim.
    mail->onClick.Add(mail, [] {
      OpenMenuOverlay("Inbox", [](GameObject& root) {
        AddOverlayBackButton(root);
        Label* t = ui::CreateLabel(&root, Text("MenuButtons", "MAIL"), 44, Color::White(),
                                   TextAnchor::MiddleCenter, "Title");
        RectOf(t->gameObject())->Place({0.5f, 1}, {40, -30}, {360, 70});
        Label* list = ui::CreateLabel(&root, "", 30, Color::White(), TextAnchor::UpperCenter, "MailList");
        RectOf(list->gameObject())->Stretch(40, 200, 40, 160);
        DBManager* db = DBManager::Instance();
        // Without a database the overlay still opens, with its title and back button and an empty
        // list.
        if (!db) return;
        // The player may close the overlay before the load ends. The callback therefore holds a
        // Ref, which it tests before writing, and fetches the database afresh.
        Ref<Label> shown(list);
        db->LoadMails().Then([shown](const Async<Unit>&) {
          const DBManager* d = DBManager::Instance();
          if (!shown || !d) return;
          std::string text;
          // One line per mail: a title "Hello" with 500 attached gives "Hello  +500", and with 0
          // attached just "Hello".
          for (const Mail& m : d->mailEntries)
            text += m.titleText + (m.attachment > 0 ? "  +" + std::to_string(m.attachment) : "") + "\n";
          shown->text = text.empty() ? Text("MenuButtons", "NoMail") : text;
        });
      });
    });
  }
  Button* settings = IconButton(g, "SettingsButton", kSettingsIcon, -24);
  // The opener is looked up at the press, so one installed after the menu was built still works.
  // With none set, a press does nothing.
  settings->onClick.Add(settings, [] {
    if (auto& open = SettingsOpener()) open();
  });
}

// Creates a hidden root and a toggle for each registered page, in registry order, and records the
// toggles in the controller. The controller must exist already, and the canvas must still be
// inactive so that no MenuButtons starts before its fields are set.
void BuildPages(GameObject* canvas, MenuToggleController* controller, GameObject* bar) {
  GameObject* pages = World::Create("Pages", canvas);
  RectOf(pages)->Stretch(0, kMenuBottomBarHeight, 0, kMenuTopBarHeight);
  const auto& list = RegisteredMenuPages();
  auto* group = bar->AddComponent<ToggleGroup>();
  // Width of one toggle on the 720 wide layout, used to size the titles: five pages give 144 each
  // and titles of 136. The empty case avoids a division by zero.
  const float width = list.empty() ? 720.f : 720.f / static_cast<float>(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const MenuPage& page = list[i];
    GameObject* root = World::Create(page.id, pages);
    RectOf(root)->Stretch();
    root->SetActive(false);  // built on its first show (MenuButtons), the others soon after

    GameObject* t = World::Create("Toggle-" + page.id, bar);
    auto* rt = RectOf(t);
    // Each toggle takes an equal share of the bar through its anchors: with four pages, the second
    // spans 0.25 to 0.5. The zero sizeDelta keeps it exactly that size.
    rt->anchorMin = {static_cast<float>(i) / list.size(), 0};
    rt->anchorMax = {static_cast<float>(i + 1) / list.size(), 1};
    rt->sizeDelta = {0, 0};
    auto* hit = t->AddComponent<Image>("White");
    // Invisible, but it gives the toggle a press area as large as its whole share of the bar.
    hit->color = Color::Clear();
    GameObject* lit = World::Create("Lit", t);
    RectOf(lit)->Stretch(4, 4, 4, 4);
    auto* litImage = lit->AddComponent<Image>("Panel");
    litImage->type = ImageType::Sliced;
    litImage->color = Color::FromRGBA8(60, 74, 120);
    // The highlight lies over the press area and must not take the pointer from it.
    litImage->raycastTarget = false;
    // A page with no icon name, or one the sprite library does not know, gets a plain circle.
    const std::string iconName =
        !page.icon.empty() && SpriteLibrary::Has(page.icon) ? page.icon : std::string("Circle");
    Image* icon = ui::CreateImage(t, iconName, Color::White(), "Icon");
    RectOf(icon->gameObject())->Place({0.5f, 1}, {0, -18}, {64, 64});
    Label* title = ui::CreateLabel(t, Text("MenuButtons", page.titleKey), 22, Color::White(),
                                   TextAnchor::MiddleCenter, "Title");
    title->bold = true;
    title->wrap = false;
    title->shrinkToFit = true;
    RectOf(title->gameObject())->Place({0.5f, 0}, {0, 14}, {width - 8, 40});
    auto* toggle = t->AddComponent<Toggle>();
    toggle->targetGraphic = hit;
    toggle->graphic = lit;
    toggle->pressedScale = 1;
    toggle->SetGroup(group);
    // No notification is needed, because MenuButtons reads the toggle's state when it is enabled.
    // The first page is only a default: it stays selected if the controller finds no page for the
    // current scene number.
    toggle->SetIsOnWithoutNotify(i == 0);
    auto* mb = t->AddComponent<MenuButtons>();
    mb->toggle = Ref<Toggle>(toggle);
    mb->menuTitle = Ref<Label>(title);
    mb->menuIcon = Ref<Image>(icon);
    mb->page = Ref<GameObject>(root);
    mb->pageId = page.id;
    mb->build = page.build;
    // Kept in bar order, which is also the order in which MenuPageBackfill builds the remaining
    // pages.
    controller->buttons.push_back(Ref<MenuButtons>(mb));
    // OpenPage maps scene numbers 0, 1 and 2 to these three references. One stays empty if its
    // page is not registered, and OpenPage then searches the buttons by id.
    if (page.id == "explore") controller->explore = Ref<Toggle>(toggle);
    if (page.id == "defense") controller->defense = Ref<Toggle>(toggle);
    if (page.id == "rank") controller->rank = Ref<Toggle>(toggle);
  }
}

}  // namespace

void SetMenuInboxAttach(std::function<void(GameObject& mailButton)> attach) {
  InboxAttach() = std::move(attach);
}
void SetMenuSettingsOpener(std::function<void()> open) {
  SettingsOpener() = std::move(open);
}

void BuildMenuFrame() {
  // Must come before the player panel, whose mail and settings buttons use these icons.
  RegisterMenuIcons();
  GameObject* canvas = ui::CreateCanvas("Menu Canvas");
  // Held inactive while components are added, so their OnEnable runs only after toggles, pages and
  // controller are linked.
  canvas->SetActive(false);
  ui::CreateEventSystem();
  Image* background = ui::CreateImage(canvas, "White", Color::FromRGBA8(34, 42, 70), "Background");
  RectOf(background->gameObject())->Stretch();
  Image* barImage = ui::CreatePanel(canvas, "White", kBarColour, "MenuBar");
  GameObject* bar = barImage->gameObject();
  auto* brt = RectOf(bar);
  brt->anchorMin = {0, 0};
  brt->anchorMax = {1, 0};
  brt->pivot = {0.5f, 0};
  brt->anchoredPosition = {0, 0};
  brt->sizeDelta = {0, kMenuBottomBarHeight};
  auto* controller = bar->AddComponent<MenuToggleController>();
  BuildPages(canvas, controller, bar);
  bar->AddComponent<MenuPageBackfill>()->controller = Ref<MenuToggleController>(controller);
  BuildPlayerPanel(canvas);
  // Starts the menu: the toggles bind their handlers and the controller opens the page of the
  // current scene number.
  canvas->SetActive(true);
}

}  // namespace qv
