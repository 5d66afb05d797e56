// The menu frame: the page that opens with the menu, the player panel's texts and count-up, and the
// overlays that cover the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "menus/MenuButtons.h"
#include "menus/MenuFrame.h"
#include "menus/MenuOverlay.h"
#include "menus/MenuPages.h"
#include "menus/PlayerInfoUI.h"
#include "platform/db/Database.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Input.h"
#include "platform/services/Log.h"
#include "platform/ui/UiFactory.h"
#include "tests/support/TouchFrame.h"

namespace qv::test {
namespace {

// Fills the registry with four pages whose builders do nothing but note their id, so `built` shows
// the order and number of builds. The builders keep the pointer, so the vector must live as long
// as pages can still be built. Clearing first keeps a second call from registering the ids twice.
void RegisterPages(std::vector<std::string>* built) {
  ClearMenuPages();
  int order = 0;
  for (const char* id : {"explore", "defense", "rank", "shop"})
    RegisterMenuPage({id, order++, "EXPLORE", "", [built, id](GameObject&) { built->push_back(id); }});
}

struct MenuFrameTest : ::testing::Test {
  HeadlessApp app{3};
  void SetUp() override { Log::SetQuiet(true); }
  // The registered builders point to a vector that was local to the test body and is gone by now.
  // The world goes first, so no frame can build a page any more, then the registry drops the
  // builders for the next test.
  void TearDown() override {
    World::Reset();
    ClearMenuPages();
    Log::SetQuiet(false);
  }
  // Looked up on each call, since a test that resets the world in a loop would be left with a
  // dangling pointer.
  static MenuToggleController* Controller() { return World::FindObjectOfType<MenuToggleController>(); }
  // False for a hidden page, for one that does not exist yet and for a missing "Pages" object. An
  // inactive parent hides a page too.
  static bool PageShown(const std::string& id) {
    GameObject* pages = World::Find("Pages");
    GameObject* p = pages ? pages->Find(id) : nullptr;
    return p && p->activeInHierarchy();
  }
};

TEST_F(MenuFrameTest, OpensThePageOfTheLastBattle) {
  struct Case {
    int sceneNumber;
    const char* page;
  };
  // 0 exploration, 1 defence, 2 ranking; any other number leaves the first page lit.
  for (Case c :
       {Case{0, "explore"}, Case{1, "defense"}, Case{2, "rank"}, Case{3, "explore"}, Case{-1, "explore"}}) {
    // Each case needs a fresh world, or the previous round's GameManager and menu would still be
    // there for the lookups to find.
    World::Reset();
    std::vector<std::string> built;
    GameManager* gm = World::Create("GameManager")->AddComponent<GameManager>();
    // Set before the frame is built, because the opening page is chosen from it.
    gm->sceneNumber = c.sceneNumber;
    // The frame builds what the registry holds; the scene fills the registry before.
    RegisterPages(&built);
    BuildMenuFrame();
    app.Frame();
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(Controller()->CurrentPage(), c.page) << "sceneNumber " << c.sceneNumber;
    for (const char* id : {"explore", "defense", "rank", "shop"})
      EXPECT_EQ(PageShown(id), std::string(id) == c.page) << id << " with sceneNumber " << c.sceneNumber;
    // The page shown first is built before the menu's first frame; the others follow, one a frame.
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(built.front(), std::string(c.page)) << "sceneNumber " << c.sceneNumber;
    // Three pages are left and one is built per frame, so eight frames are more than enough. The
    // extra ones would reveal a page being built again.
    for (int i = 0; i < 8; ++i) app.Frame();
    // Sorting leaves the order of the backfill open while still checking the count: a page built
    // twice would make five entries and fail the comparison.
    std::vector<std::string> sorted = built;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"defense", "explore", "rank", "shop"}))
        << "each page is built once";
  }
}

TEST_F(MenuFrameTest, APageShownBeforeTheBackfillReachesItIsBuiltOnItsFirstShowOnly) {
  std::vector<std::string> built;
  World::Create("GameManager")->AddComponent<GameManager>();
  RegisterPages(&built);
  BuildMenuFrame();
  app.Frame();
  ASSERT_EQ(built, std::vector<std::string>{"explore"}) << "only the page shown is built for the first frame";
  // Clicked after a single frame, while "shop" is still waiting for the backfill. No frame runs
  // before the next check, so the page has to be built within the click itself; later the backfill
  // must pass over it.
  World::Find("MenuBar")->Find("Toggle-shop")->GetComponent<Toggle>()->OnPointerClick({});
  ASSERT_EQ(built, (std::vector<std::string>{"explore", "shop"}));
  EXPECT_TRUE(PageShown("shop"));
  for (int i = 0; i < 8; ++i) app.Frame();
  std::vector<std::string> sorted = built;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"defense", "explore", "rank", "shop"}));
}

TEST_F(MenuFrameTest, ATogglePressShowsItsPageAndHidesTheOthers) {
  std::vector<std::string> built;
  World::Create("GameManager")->AddComponent<GameManager>();
  RegisterPages(&built);
  BuildMenuFrame();
  app.Frame();
  GameObject* shop = World::Find("MenuBar")->Find("Toggle-shop");
  ASSERT_NE(shop, nullptr);
  // The click has to move three things together: the new page shows, the old one hides and the
  // controller reports the new id.
  shop->GetComponent<Toggle>()->OnPointerClick({});
  app.Frame();
  EXPECT_TRUE(PageShown("shop"));
  EXPECT_FALSE(PageShown("explore"));
  EXPECT_EQ(Controller()->CurrentPage(), "shop");
}

// Half points are cut, not rounded: 1151 is 151 above a thousand, 75.5 halved, shown as 75, and
// 2999 gives 999 from 999.5. RankText is static, so this test needs neither a world nor a player.
TEST(PlayerInfoText, RankLineIsLeagueAndHalfThePointsAboveAThousand) {
  struct Case {
    int rankPoint;
    const char* text;
  };
  for (Case c : {Case{1000, "Beginner 0 LP"}, Case{1151, "Beginner 75 LP"}, Case{1200, "Iron 100 LP"},
                 Case{2999, "Heroes 999 LP"}})
    EXPECT_EQ(PlayerInfoUI::RankText(c.rankPoint), c.text) << c.rankPoint;
}

// A player panel with two labels on a memory store, at 0.01 seconds a frame so that single steps
// of the count-up can be seen.
struct WalletTest : ::testing::Test {
  HeadlessApp app{3, 0.01};
  std::shared_ptr<Database> db = OpenDatabase("memory");
  DBManager* m = nullptr;
  PlayerInfoUI* panel = nullptr;
  Label* gold = nullptr;
  Label* moon = nullptr;

  void SetUp() override {
    Log::SetQuiet(true);
    // The amounts last shown outlive a panel. Without this, the first panel of a test could count
    // up from what an earlier test displayed.
    PlayerInfoUI::ForgetShownAmounts();
    DBManagerSetup s;
    s.database = db;
    s.runNetworkCheck = false;
    s.botNamesText = "Ann\n";
    m = DBManager::Create(std::move(s));
    GameObject* canvas = ui::CreateCanvas("Canvas");
    // Kept inactive while the panel gets its labels and the player gets the amounts. Activating
    // the canvas at the end is what makes the panel show them, so none of this may come later.
    canvas->SetActive(false);
    panel = canvas->AddComponent<PlayerInfoUI>();
    gold = ui::CreateLabel(canvas, "");
    moon = ui::CreateLabel(canvas, "");
    panel->UI_gold = Ref<Label>(gold);
    panel->UI_moonstone = Ref<Label>(moon);
    m->PlayerInfo.gold = 100;
    m->PlayerInfo.moonstone = 10;
    canvas->SetActive(true);
  }
  void TearDown() override {
    World::Reset();
    Log::SetQuiet(false);
  }
  // The gold texts seen frame by frame (10 ms each) until the count-up is over.
  std::vector<std::string> Watch() {
    // Starts with the text already on the label, so a step taken inside the event itself is
    // recorded as well. Frames without a change add nothing, which makes the result a list of
    // distinct steps.
    std::vector<std::string> seen{gold->text};
    for (int i = 0; i < 40; ++i) {
      app.Frame();
      if (seen.back() != gold->text) seen.push_back(gold->text);
    }
    return seen;
  }
};

TEST_F(WalletTest, ARiseCountsUpInFiveStepsThenShowsTheAmount) {
  EXPECT_EQ(gold->text, "100") << "the first panel of a run shows the amounts at once";
  m->PlayerInfo.gold = 200;
  DBManager::OnPlayerLoaded.Invoke();
  EXPECT_TRUE(panel->bWalletUpdating);
  // The expected steps add a tenth of what is still missing, cut to a whole number: 100 + 10 =
  // 110, then 90 left gives 9, 81 gives 8, 73 gives 7 and 66 gives 6, which reaches 140. The full
  // 200 follows. The first step comes with the event, before a frame has run.
  EXPECT_EQ(Watch(), (std::vector<std::string>{"110", "119", "127", "134", "140", "200"}));
  EXPECT_FALSE(panel->bWalletUpdating);
  EXPECT_EQ(moon->text, "10");
}

TEST_F(WalletTest, AFallShowsTheNewAmountAtOnce) {
  m->PlayerInfo.gold = 40;
  DBManager::OnPlayerLoaded.Invoke();
  EXPECT_FALSE(panel->bWalletUpdating);
  EXPECT_EQ(gold->text, "40");
}

TEST_F(WalletTest, ANewRiseReplacesTheRunningCountUp) {
  m->PlayerInfo.gold = 200;
  DBManager::OnPlayerLoaded.Invoke();
  // Leaves the count-up towards 200 unfinished when the second rise arrives. If the old one kept
  // running, its last step could put 200 over the new amount.
  app.Frame();
  m->PlayerInfo.gold = 1000;
  DBManager::OnPlayerLoaded.Invoke();
  for (int i = 0; i < 40; ++i) app.Frame();
  EXPECT_EQ(gold->text, "1000");
  EXPECT_EQ(panel->prevGold, 1000);
}

// The starting point is the 100 that was last displayed, so the first step on reopening is 110,
// just as for a rise seen with the menu open.
TEST_F(WalletTest, AMenuOpenedLaterCountsUpFromWhatWasShown) {
  GameObject* canvas = panel->gameObject();
  canvas->SetActive(false);
  m->PlayerInfo.gold = 200;  // a battle's reward, while the menu was away
  canvas->SetActive(true);
  EXPECT_EQ(gold->text, "110");
}

// A button in the middle of a 720 by 1280 screen, with `clicks` counting its presses. A tap at
// 360, 640 hits its centre, so an unchanged count means that something above took the tap.
struct OverlayTest : ::testing::Test {
  HeadlessApp app{3};
  int clicks = 0;
  void SetUp() override {
    Screen::SetSize(720, 1280);
    ui::CreateEventSystem();
    GameObject* canvas = ui::CreateCanvas("Menu Canvas");
    Button* b = ui::CreateButton(canvas, "Under");
    RectOf(b->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {300, 100});
    b->onClick.Add(this, [this] { ++clicks; });
  }
  // The click handler holds a pointer to this fixture, so the world must go while the fixture
  // still exists.
  void TearDown() override { World::Reset(); }
  // One tap takes two touch phases, began and ended, sent one after the other at the same point.
  void Tap(Vector2 p) {
    for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) test::TouchFrame(app, p, phase);
  }
};

TEST_F(OverlayTest, AnOverlayTrapsEveryPressOverTheMenu) {
  Tap({360, 640});
  EXPECT_EQ(clicks, 1);
  // The builder adds nothing, so it is the bare overlay that has to stop the tap, not a control on
  // it.
  OpenMenuOverlay("Settings", [](GameObject&) {});
  Tap({360, 640});
  EXPECT_EQ(clicks, 1) << "the button under the overlay received the tap";
  EXPECT_TRUE(CloseMenuOverlay());
  app.Frame();
  Tap({360, 640});
  EXPECT_EQ(clicks, 2);
}

TEST_F(OverlayTest, OverlaysStackAndEscapeOrBackClosesTheNewest) {
  int innerClicks = 0;
  OpenMenuOverlay("Inbox", [](GameObject& root) { AddOverlayBackButton(root); });
  OpenMenuOverlay("Mail", [&](GameObject& root) {
    // Placed exactly where "Under" lies, so one tap decides between the two buttons.
    Button* b = ui::CreateButton(&root, "Claim");
    RectOf(b->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {300, 100});
    b->onClick.Add(this, [&] { ++innerClicks; });
  });
  EXPECT_EQ(MenuOverlayCount(), 2);
  EXPECT_EQ(TopMenuOverlay()->name, "Mail");
  Tap({360, 640});
  EXPECT_EQ(innerClicks, 1) << "the newest overlay takes the press";
  // One press and release must close one overlay. The frame after the release would show whether
  // the same press also closed "Inbox".
  Input::PressKey(Key::Escape);
  app.Frame();
  Input::ReleaseKey(Key::Escape);
  app.Frame();
  EXPECT_EQ(MenuOverlayCount(), 1);
  EXPECT_EQ(TopMenuOverlay()->name, "Inbox");
  // Screen y grows upwards, so 1280 - 20 - 40 = 1220 lies near the top edge, and x is 120.
  Tap({20 + 100, 1280 - 20 - 40});  // the back control at the top-left corner
  EXPECT_EQ(MenuOverlayCount(), 0);
  EXPECT_EQ(clicks, 0);
}

TEST_F(OverlayTest, ClosingByNameLeavesTheOthers) {
  // A null builder is allowed and gives an empty overlay. "A" lies below "B", so closing by name
  // reaches past the newest one; the second attempt finds no such name and returns false.
  OpenMenuOverlay("A", nullptr);
  OpenMenuOverlay("B", nullptr);
  EXPECT_TRUE(CloseMenuOverlay("A"));
  EXPECT_FALSE(CloseMenuOverlay("A"));
  EXPECT_EQ(MenuOverlayCount(), 1);
  EXPECT_EQ(TopMenuOverlay()->name, "B");
}

}  // namespace
}  // namespace qv::test
