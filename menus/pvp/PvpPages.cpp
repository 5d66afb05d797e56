/*
 * Assembles the PvP pages and screens from widgets and connects them to the components that fill
 * them. RegisterPvpPages gives the menu two page builders, and the buttons of the rank page open
 * the search and ranking overlays. Hosts whose components work in OnEnable are mostly created
 * inactive, given their Refs and activated last; keep that order when adding fields. Search cards
 * and log entries are made on demand, through builder functions stored in the panels as templates.
 */
#include "menus/pvp/PvpPages.h"

#include "data/DBManager.h"
#include "menus/CoverPanel.h"
#include "menus/DeckSelector.h"
#include "menus/MenuOverlay.h"
#include "menus/MenuPages.h"
#include "menus/pvp/DeckIconRow.h"
#include "menus/pvp/DefenseLogPanel.h"
#include "menus/pvp/LeagueSlider.h"
#include "menus/pvp/MatchButton.h"
#include "menus/pvp/PvpText.h"
#include "menus/pvp/PvpWidgets.h"
#include "menus/pvp/Ranker.h"
#include "menus/pvp/RankingPanel.h"
#include "menus/pvp/RevengeButton.h"
#include "menus/pvp/SearchPanel.h"
#include "menus/pvp/SetDefenseAlert.h"
#include "platform/engine/Animator.h"
#include "platform/ui/UiFactory.h"

namespace qv {

using pvp::kTable;
using pvp::Text;
using pvp::TextKey;

namespace {

const Color kGold = Color::FromRGBA8(255, 214, 90);
const Color kInk = Color::FromRGBA8(220, 228, 255);

Image* Card(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
            const std::string& sprite = "PanelDark") {
  Image* p = ui::CreatePanel(parent, sprite, Color::White(), name);
  pvp::At(p->gameObject(), anchor, pos, size);
  return p;
}

GameObject* Waiting(GameObject* parent, Vector2 pos, std::string_view key = "Searching") {
  Label* l = TextKey(parent, kTable, key, 30, {0.5f, 0.5f}, pos, {560, 60}, kInk, "LoadingUI");
  // Returns the label's object rather than the label, because the panels show and hide the
  // indicator as a GameObject.
  return l->gameObject();
}

}  // namespace

// ---- opponent search -------------------------------------------------------------------------------------

MatchButton* BuildMatchCard(GameObject* parent) {
  Image* card = Card(parent, "MatchButton", {0.5f, 0.5f}, {0, 0}, {640, 300});
  GameObject* go = card->gameObject();
  // MatchButton::OnEnable attaches the click handler to its button, which is not set until further
  // down. An active card would miss it, so the card is returned inactive and its user switches it
  // on.
  go->SetActive(false);
  auto* m = go->AddComponent<MatchButton>();
  m->opID = Ref<Label>(
      Text(go, "", 34, {0.5f, 1}, {-70, -40}, {460, 50}, Color::White(), TextAnchor::MiddleLeft, "OpName"));
  m->opRank = Ref<Label>(
      Text(go, "", 26, {0.5f, 1}, {-70, -86}, {460, 40}, Color::White(), TextAnchor::MiddleLeft, "OpRank"));
  m->botTag = Ref<Label>(Text(go, "", 22, {1, 1}, {-100, -40}, {180, 36}, Color::FromRGBA8(170, 190, 220),
                              TextAnchor::MiddleCenter, "BotTag"));
  DeckIconRow* row = DeckIconRow::Build(go, 84);
  // Build leaves the placing to its caller, and this call sets the size again. The width must
  // follow Build's own sum of six cells and five gaps of 6, here 504 + 30 = 534; icons are placed
  // from the left edge, so another width would push them off centre.
  pvp::At(row->gameObject(), {0.5f, 0.5f}, {0, -10}, {6 * 84 + 30, 84});
  m->opDeckTrans = Ref<DeckIconRow>(row);
  m->button = Ref<Button>(
      pvp::ButtonKey(go, kTable, "Fight", "ButtonGreen", {0.5f, 0}, {0, 48}, {260, 70}, "FightButton"));
  return m;
}

SearchPanel* BuildSearchPanel(GameObject* parent) {
  GameObject* panel = MakeScreenHost(parent, "SearchPanel");
  auto* s = panel->AddComponent<SearchPanel>();
  TextKey(panel, kTable, "SearchTitle", 44, {0.5f, 1}, {0, -140}, {600, 70}, kGold, "Title")->bold = true;
  GameObject* entries = World::Create("Entries", panel);
  pvp::At(entries, {0.5f, 0.5f}, {0, -10}, {660, 700});
  s->entriesRoot = Ref<GameObject>(entries);
  s->LoadingUI = Ref<GameObject>(Waiting(panel, {0, 0}));
  s->storeNote = Ref<Label>(
      Text(panel, "", 22, {0.5f, 0}, {0, 120}, {640, 70}, kInk, TextAnchor::MiddleCenter, "StoreNote"));
  // The template is a function, not an object to copy: each call builds a new inactive card under
  // the given parent.
  s->MatchButtonTemplate = [](GameObject* p) { return BuildMatchCard(p); };
  return s;
}

// ---- ranking -------------------------------------------------------------------------------------------

RankingPanel* BuildRankingPanel(GameObject* parent) {
  GameObject* panel = MakeScreenHost(parent, "RankingPanel");
  auto* r = panel->AddComponent<RankingPanel>();
  TextKey(panel, kTable, "RankingTitle", 44, {0.5f, 1}, {70, -60}, {380, 60}, kGold, "Title")->bold = true;
  constexpr float kRow = 76;
  // The rows are created once, hidden, and stored from top to bottom, so Rankers[i] is the row at
  // height i on the screen.
  for (int i = 0; i < kRankersShown; ++i) {
    // Rows are 76 apart and 70 high, which leaves a gap of 6. Row 3, for instance, is at y = -140
    // - 228 = -368.
    Image* row = Card(panel, "Ranker" + std::to_string(i), {0.5f, 1}, {0, -140 - i * kRow}, {660, kRow - 6});
    GameObject* go = row->gameObject();
    go->SetActive(false);
    auto* rk = go->AddComponent<Ranker>();
    Image* outline = ui::CreatePanel(go, "Panel", kGold.WithAlpha(0.35f), "Outline");
    // Negative insets let the outline reach 3 units beyond the row on each side, so it reads as a
    // border.
    RectOf(outline->gameObject())->Stretch(-3, -3, -3, -3);
    // The outline covers the whole row, so it must not catch pointer input.
    outline->raycastTarget = false;
    rk->Outline = Ref<GameObject>(outline->gameObject());
    rk->place =
        Ref<Label>(Text(go, "", 28, {0, 0.5f}, {36, 0}, {56, 50}, kGold, TextAnchor::MiddleCenter, "Place"));
    rk->rankerName = Ref<Label>(
        Text(go, "", 26, {0, 0.5f}, {150, 0}, {160, 50}, Color::White(), TextAnchor::MiddleLeft, "Name"));
    rk->rankerRankPoint =
        Ref<Label>(Text(go, "", 24, {0, 0.5f}, {290, 0}, {100, 50}, kInk, TextAnchor::MiddleRight, "LP"));
    DeckIconRow* icons = DeckIconRow::Build(go, 44);
    // A cell of 44 makes the row 264 + 30 = 294 wide. Centred 150 from the right edge, it begins
    // 363 from the left of the 660 wide card, clear of the LP label that ends at 340.
    pvp::At(icons->gameObject(), {1, 0.5f}, {-150, 0}, {6 * 44 + 30, 44});
    rk->rankerTeamTrans = Ref<DeckIconRow>(icons);
    r->Rankers.push_back(Ref<Ranker>(rk));
  }
  // The player's own row.
  Image* own = Card(panel, "PlayerInRanking", {0.5f, 0}, {0, 150}, {660, 96}, "Panel");
  own->color = Color::FromRGBA8(70, 90, 140);
  GameObject* og = own->gameObject();
  auto* pr = og->AddComponent<PlayerInRanking>();
  pr->UserRankIcon = Ref<Image>(ui::CreateImage(og, "Beginner", Color::White(), "UserRankIcon"));
  pvp::At(pr->UserRankIcon->gameObject(), {0, 0.5f}, {44, 0}, {60, 60});
  pr->rankerName = Ref<Label>(
      Text(og, "", 28, {0, 0.5f}, {160, 0}, {150, 50}, Color::White(), TextAnchor::MiddleLeft, "Name"));
  pr->rankerRankPoint =
      Ref<Label>(Text(og, "", 26, {0, 0.5f}, {290, 0}, {100, 50}, kGold, TextAnchor::MiddleRight, "Points"));
  DeckIconRow* mine = DeckIconRow::Build(og, 44);
  pvp::At(mine->gameObject(), {1, 0.5f}, {-150, 0}, {6 * 44 + 30, 44});
  pr->rankerTeamTrans = Ref<DeckIconRow>(mine);
  // Despite the field's name this is a live label already placed in the panel, not something to
  // instantiate.
  r->LoadingPrefab = Ref<GameObject>(Waiting(panel, {0, 120}, "Loading"));
  r->storeNote = Ref<Label>(
      Text(panel, "", 22, {0.5f, 0}, {0, 50}, {640, 60}, kInk, TextAnchor::MiddleCenter, "StoreNote"));
  return r;
}

GameObject* OpenSearchScreen() {
  return OpenMenuOverlay("Search", [](GameObject& root) {
    SearchPanel* s = BuildSearchPanel(&root);
    AddOverlayBackButton(root);
    // Activated last, once the builder has set the panel's fields and the back button has been
    // added, so that whatever runs on enabling finds a finished screen.
    s->gameObject()->SetActive(true);
  });
}

GameObject* OpenRankingScreen() {
  return OpenMenuOverlay("Ranking", [](GameObject& root) {
    RankingPanel* r = BuildRankingPanel(&root);
    AddOverlayBackButton(root);
    r->gameObject()->SetActive(true);
  });
}

// ---- the "rank" page --------------------------------------------------------------------------------------

void BuildRankPage(GameObject& root) {
  GameObject* page = &root;
  TextKey(page, kTable, "RankedBattle", 46, {0.5f, 1}, {0, -60}, {640, 70}, kGold, "Title")->bold = true;

  // League slider.
  Image* league = Card(page, "League", {0.5f, 1}, {0, -250}, {660, 250});
  GameObject* lg = league->gameObject();
  GameObject* sliderHost = World::Create("LeagueSlider", lg);
  sliderHost->SetActive(false);  // shown once its labels are in place
  RectOf(sliderHost)->Stretch();
  auto* ls = sliderHost->AddComponent<LeagueSlider>();
  ls->currentLP = Ref<Label>(Text(lg, "", 38, {0.5f, 1}, {0, -44}, {400, 56}, Color::White(),
                                  TextAnchor::MiddleCenter, "CurrentLP"));
  Slider* slider = ui::CreateSlider(lg, 0, 1, 0, "Slider");
  // The slider is a display, so the player cannot drag it. Its range of 0 to 1 has to match the
  // value that pvp::SliderFor supplies to LeagueSlider.
  slider->interactable = false;
  pvp::At(slider->gameObject(), {0.5f, 0.5f}, {0, 0}, {560, 36});
  ls->slider = Ref<Slider>(slider);
  ls->currentGrade = Ref<Label>(
      Text(lg, "", 30, {0, 0}, {130, 80}, {220, 44}, Color::White(), TextAnchor::MiddleLeft, "CurrentGrade"));
  ls->currentGradeLP = Ref<Label>(
      Text(lg, "", 24, {0, 0}, {130, 40}, {220, 36}, kInk, TextAnchor::MiddleLeft, "CurrentGradeLP"));
  ls->nextGrade = Ref<Label>(
      Text(lg, "", 30, {1, 0}, {-130, 80}, {220, 44}, Color::White(), TextAnchor::MiddleRight, "NextGrade"));
  ls->nextGradeLP = Ref<Label>(
      Text(lg, "", 24, {1, 0}, {-130, 40}, {220, 36}, kInk, TextAnchor::MiddleRight, "NextGradeLP"));
  // The top league replaces the slider.
  GameObject* heroes = World::Create("HeroesLeagueUI", lg);
  RectOf(heroes)->Stretch();
  // Stays hidden until LeagueSlider::Refresh finds the player in the top league. That activation
  // is also what makes HeroesLeagueUI write the rank points.
  heroes->SetActive(false);
  auto* hl = heroes->AddComponent<HeroesLeagueUI>();
  Image* crown = ui::CreateImage(heroes, "Heroes", Color::White(), "HeroesIcon");
  pvp::At(crown->gameObject(), {0.5f, 0.5f}, {-170, -20}, {110, 110});
  TextKey(heroes, kTable, "TopLeague", 30, {0.5f, 0.5f}, {60, 20}, {380, 50}, kGold, "TopLeague");
  hl->playerRankPoint = Ref<Label>(Text(heroes, "", 36, {0.5f, 0.5f}, {60, -40}, {380, 56}, Color::White(),
                                        TextAnchor::MiddleCenter, "PlayerRankPoint"));
  GameObject* under = World::Create("UnderHeroesSlider", heroes);
  pvp::At(under, {0.5f, 0}, {0, 20}, {560, 12});
  ui::CreateImage(under, "White", kGold, "Bar");
  // HeroesLeagueUI::OnEnable turns the bar on, and just for the Heroes rank.
  under->SetActive(false);
  hl->UnderHeroesSlider = Ref<GameObject>(under);
  ls->HeroesLeagueUIRef = Ref<HeroesLeagueUI>(hl);
  // Enabling the host runs LeagueSlider::Refresh, which skips Refs that are not set. A label
  // assigned after this line would stay blank until the next refresh.
  sliderHost->SetActive(true);

  // The league reward's description (a line of its own here; the reward button is the shop's).
  Label* desc = TextKey(page, kTable, "RewardDesc", 22, {0.5f, 1}, {0, -410}, {640, 60}, kInk, "LeagueDesc");
  // The text may need more than one line; the 60 high box has room for two at size 22.
  desc->wrap = true;

  // The opponent search and the ranking cover the menu.
  Button* find = pvp::ButtonKey(page, kTable, "Search", "ButtonGreen", {0.5f, 0.5f}, {0, -20}, {460, 120},
                                "SearchButton");
  if (Label* l = ui::ButtonLabel(find)) l->fontSize = 40;
  // No component handles this click, so the page object serves as the listener's key, where other
  // buttons pass their component.
  find->onClick.Add(page, [] { OpenSearchScreen(); });
  Button* rankBtn = pvp::ButtonKey(page, kTable, "Ranking", "ButtonBlue", {0.5f, 0.5f}, {0, -150}, {460, 96},
                                   "RankingButton");
  auto* rb = rankBtn->gameObject()->AddComponent<RankingButton>();
  rb->button = Ref<Button>(rankBtn);
  // RankingButton receives the opening action as a callback, so it needs no knowledge of how the
  // screen is built.
  rb->showPanel = [] { OpenRankingScreen(); };
  // The deck the ranked battle is fought with.
  pvp::At(BuildDeckSelector(page)->gameObject(), {0.5f, 1}, {0, -800}, {660, 200});
  // Decided once, while the page is built: the note is not added or removed if the flag changes
  // later.
  if (auto* db = DBManager::Instance(); db && db->bEmbeddedStore)
    TextKey(page, kTable, "EmbeddedNote", 22, {0.5f, 0}, {0, 40}, {640, 60}, kInk, "EmbeddedNote");
}

// ---- the "defense" page
// -------------------------------------------------------------------------------------

RevengeButton* BuildRevengeEntry(GameObject* parent) {
  // The position is provisional, since DefenseLogPanel::UpdateDefenseLog moves each entry to its
  // row. That code counts y down from the top, so the anchor has to stay at the top edge. The
  // height of 180 leaves a gap of 10 within the default rowHeight of 190.
  Image* card = Card(parent, "RevengeButton", {0.5f, 1}, {0, 0}, {660, 180});
  GameObject* go = card->gameObject();
  // Stays inactive until UpdateDefenseLog has stored the log data and called SetLogInfo, so an
  // entry does not appear half filled.
  go->SetActive(false);
  auto* r = go->AddComponent<RevengeButton>();
  // Both flags occupy the same spot, so only one of them may be visible at a time.
  Label* held = TextKey(go, kTable, "Defended", 22, {0, 1}, {80, -28}, {140, 34},
                        Color::FromRGBA8(90, 230, 110), "WinFlag");
  Label* lost = TextKey(go, kTable, "Breached", 22, {0, 1}, {80, -28}, {140, 34},
                        Color::FromRGBA8(255, 90, 100), "LoseFlag");
  r->WinFlag = Ref<GameObject>(held->gameObject());
  r->LoseFlag = Ref<GameObject>(lost->gameObject());
  r->opID = Ref<Label>(
      Text(go, "", 30, {0, 1}, {330, -28}, {300, 44}, Color::White(), TextAnchor::MiddleLeft, "OpName"));
  r->opRank =
      Ref<Label>(Text(go, "", 22, {1, 1}, {-210, -28}, {160, 36}, kInk, TextAnchor::MiddleRight, "OpRank"));
  r->myRankChanged = Ref<Label>(Text(go, "", 28, {1, 1}, {-70, -28}, {110, 40}, Color::White(),
                                     TextAnchor::MiddleRight, "RankChanged"));
  DeckIconRow* icons = DeckIconRow::Build(go, 70);
  // The icons are 420 + 30 = 450 wide and centred at 240, so they end at 465. The revenge button
  // begins at 660 - 170 = 490, so a larger cell would soon run into it.
  pvp::At(icons->gameObject(), {0, 0}, {240, 60}, {6 * 70 + 30, 70});
  r->opDeckTrans = Ref<DeckIconRow>(icons);
  r->StartButton = Ref<Button>(
      pvp::ButtonKey(go, kTable, "Revenge", "ButtonRed", {1, 0}, {-90, 60}, {160, 70}, "RevengeStart"));
  return r;
}

void BuildDefensePage(GameObject& root) {
  GameObject* page = &root;
  TextKey(page, kTable, "DefenseLog", 46, {0.5f, 1}, {0, -60}, {640, 70}, kGold, "Title")->bold = true;

  // Reminder while the defence deck is still the starting deck.
  GameObject* alertHost = World::Create("DefenseAlert", page);
  alertHost->SetActive(false);
  pvp::At(alertHost, {0.5f, 1}, {0, -150}, {660, 80});
  alertHost->AddComponent<Animator>();
  Image* banner = ui::CreatePanel(alertHost, "ButtonYellow", Color::White(), "Reminder");
  RectOf(banner->gameObject())->Stretch();
  Label* line = TextKey(banner->gameObject(), kTable, "DefenseAlert", 22, {0.5f, 0.5f}, {0, 0}, {620, 70},
                        Color::FromRGBA8(70, 50, 20), "ReminderText");
  line->wrap = true;
  auto* alert = alertHost->AddComponent<SetDefenseAlert>();
  // The banner is a child of the host, so the reminder can be hidden while the component's own
  // object stays active.
  alert->reminder = Ref<GameObject>(banner->gameObject());
  alertHost->SetActive(true);

  // Counts and refresh.
  GameObject* panelObj = World::Create("DefenseLogPanel", page);
  panelObj->SetActive(false);  // its first load starts once the panel is complete
  RectOf(panelObj)->Stretch();
  auto* dl = panelObj->AddComponent<DefenseLogPanel>();
  dl->winText = Ref<Label>(Text(panelObj, "", 26, {0, 1}, {140, -230}, {240, 44},
                                Color::FromRGBA8(90, 230, 110), TextAnchor::MiddleLeft, "WinText"));
  dl->loseText = Ref<Label>(Text(panelObj, "", 26, {0, 1}, {380, -230}, {240, 44},
                                 Color::FromRGBA8(255, 90, 100), TextAnchor::MiddleLeft, "LoseText"));
  Button* refresh = pvp::ButtonKey(panelObj, kTable, "Refresh", "ButtonBlue", {1, 1}, {-110, -230}, {180, 60},
                                   "RefreshButton");

  // The list scrolls vertically under a mask.
  ScrollView* scroll = ui::CreateVerticalList(panelObj, "LogView", 680);
  // The inset of 270 keeps the list below the counts and the refresh button, which is centred at
  // 230 and 60 high and so reaches down to 260.
  RectOf(scroll->gameObject())->Stretch(20, 20, 20, 270);
  GameObject* content = scroll->content->gameObject();
  // The panel and the refresh component share this object: one fills it with entries and sets its
  // height, the other empties it. Both must point to the same content.
  dl->contentTrans = Ref<GameObject>(content);
  dl->RevengeButtonTemplate = [](GameObject* parent) { return BuildRevengeEntry(parent); };
  dl->LoadingUI = Ref<GameObject>(Waiting(panelObj, {0, -40}, "Loading"));
  dl->emptyText = Ref<Label>(Text(panelObj, "", 26, {0.5f, 0.5f}, {0, -40}, {600, 160}, kInk,
                                  TextAnchor::MiddleCenter, "EmptyText"));
  // The empty text sits where the waiting text does, so it starts hidden; UpdateDefenseLog shows
  // it when there are no entries.
  dl->emptyText->gameObject()->SetActive(false);

  // The button lies inside the still inactive panel, so this component's OnEnable also waits for
  // the activation below and finds its Refs set. From then on it subscribes and unsubscribes
  // together with the panel.
  auto* rf = refresh->gameObject()->AddComponent<DefenseLogRefresh>();
  rf->button = Ref<Button>(refresh);
  rf->ContentTrans = Ref<GameObject>(content);
  rf->DefenseLogPanelRef = Ref<DefenseLogPanel>(dl);
  panelObj->SetActive(true);
}

void RegisterPvpPages() {
  // A page registered before (a test's, a tool's) stays: the menu calls this on every build.
  if (!MenuPageRegistered("defense"))
    RegisterMenuPage(
        {"defense", kDefensePageOrder, "DEFENSE", "Base", [](GameObject& page) { BuildDefensePage(page); }});
  if (!MenuPageRegistered("rank"))
    RegisterMenuPage(
        {"rank", kRankPageOrder, "RANK", "Beginner", [](GameObject& page) { BuildRankPage(page); }});
}

// Compares ids exactly, including case: the page title "DEFENSE" would not match the id "defense".
// The list is searched from the start on each call.
bool MenuPageRegistered(const std::string& id) {
  for (const MenuPage& p : RegisteredMenuPages())
    if (p.id == id) return true;
  return false;
}

}  // namespace qv
