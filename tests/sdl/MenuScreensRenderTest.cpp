// The PvP, inbox and exploration screens drawn through the software renderer: every screen draws, in
// every language without a missing glyph, and no label's text needs more room than its box gives (a
// label that shrinks to fit may shrink to 60 %). With QUORVANE_SCREENSHOT_DIR set, each screen is also
// written there as a PNG (menu-<screen>-<locale>.png) for looking at.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "battle/ExploreButton.h"
#include "battle/StageController.h"
#include "enemies/LaneHooks.h"
#include "menus/CoverPanel.h"
#include "menus/ExplorePage.h"
#include "menus/InboxButton.h"
#include "menus/MenuOverlay.h"
#include "menus/pvp/HeroMatchPanel.h"
#include "menus/pvp/PvpPages.h"
#include "menus/pvp/RankingPanel.h"
#include "menus/pvp/SearchPanel.h"
#include "platform/sdl/Png.h"
#include "platform/services/AudioService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiQuery.h"
#include "scenes/Scenes.h"
#include "tests/menus/MenuTestSupport.h"
#include "tests/sdl/SdlTestSupport.h"

namespace qv::test {
namespace {

// Fixture that joins the menu test base to a renderer drawing into memory. SetUp fills the
// database with enough players, logs and mail for each list to have rows, Shoot judges one drawn
// frame, and ShootEveryScreen walks through the screens in turn. The tests differ only in the
// language selected before that walk.
class MenuRender : public MenuTest {
 protected:
  void SetUp() override {
    Audio::Set(&audio_);
    RegisterHeroPortraits();
    MenuTest::SetUp();
    // One flat colour over the whole canvas. Shoot compares sampled pixels with the first one, so
    // an even background keeps the count of a nearly empty screen close to zero.
    auto* bg = ui::CreateImage(canvas, "White", Color::FromRGBA8(30, 40, 70), "Backdrop");
    RectOf(bg->gameObject())->Stretch();
    Put("rank/p1", {{"playerID", "p1"},
                    {"playerName", "Ruby"},
                    {"rankPoint", 1620},
                    {"deckInfo", "30,7|31,6|32,6|33,5|34,5|35,4|"}});
    Put("rank/p2", {{"playerID", "p2"},
                    {"playerName", "Sam"},
                    {"rankPoint", 1204},
                    {"deckInfo", "6,3|7,3|8,2|9,2|10,1|11,11|"}});
    Put("rank/p3", {{"playerID", "p3"}, {"playerName", "Quill"}, {"rankPoint", 1008}, {"deckInfo", kDeck}});
    // The count must agree with the number of entries put under logs. The two entries cover both
    // outcomes: a win with a gain of 15 and a loss with a change of -17.
    Put("defenseLog/me/cnt", 2);
    Put("defenseLog/me/logs/-K1", {{"bWin", true},
                                   {"playerID", "p1"},
                                   {"playerName", "Ruby"},
                                   {"rankPoint", 1620},
                                   {"rankPointChanged", 15},
                                   {"deckInfo", "30,7|31,6|32,6|33,5|34,5|35,4|"}});
    Put("defenseLog/me/logs/-K2", {{"bWin", false},
                                   {"playerID", "p2"},
                                   {"playerName", "Sam"},
                                   {"rankPoint", 1204},
                                   {"rankPointChanged", -17},
                                   {"deckInfo", "6,3|7,3|8,2|9,2|10,1|11,11|"}});
    db->SaveMails(MailType::Gift, "Festival gift", "Moonstones for the winter festival.", 120);
    Settle(5);
  }
  void TearDown() override {
    // The base is torn down while audio_ is still installed. Only then is the pointer cleared,
    // because audio_ dies with the fixture and Audio would otherwise keep a dangling address.
    // Language 0 is selected again because the choice lives in a singleton that later tests share.
    MenuTest::TearDown();
    Audio::Set(nullptr);
    Localization::Instance().Select(0);
  }
  // Draws the frame; checks it shows more than the backdrop and no glyph was missing.
  void Shoot(const std::string& screen) {
    app.Frames(3);
    screen_.renderer->RenderWorld();
    auto px = screen_.Pixels();
    int varied = 0;
    // Samples one pixel in 97, at four bytes per pixel: a 720x1280 frame has 921,600 pixels, which
    // gives about 9,500 samples, so more than 200 differing ones means roughly 2 % of the screen.
    // Only the three colour bytes are compared.
    for (std::size_t i = 0; i + 3 < px.size(); i += 4 * 97)
      if (px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2]) ++varied;
    EXPECT_GT(varied, 200) << screen << " draws next to nothing";
    const std::string where = screen + " in " + Localization::Instance().Selected().code;
    EXPECT_EQ(screen_.renderer->fonts().missingGlyphs(), 0) << where;
    FontSystem& fonts = screen_.renderer->fonts();
    const float scale = Canvas::ScaleFactor();
    for (const ShownText& t : ShownTexts()) {
      auto* label = t.object ? t.object->GetComponent<Label>() : nullptr;
      if (!label || t.text.empty() || t.rect.w <= 0) continue;
      // Measures the text as a single unwrapped line. The font size is multiplied by the canvas
      // scale so that the result is in the same pixels as t.rect.
      const Vector2 one = fonts.Measure(t.text, label->fontSize * scale, label->bold);
      const float lines = label->wrap ? std::ceil(one.x / std::max(1.0f, t.rect.w)) : 1.0f;
      const float needW = label->wrap ? std::min(one.x, t.rect.w) : one.x;
      const float needH = one.y * lines;
      float fit = std::min({1.0f, t.rect.w / std::max(1.0f, needW), t.rect.h / std::max(1.0f, needH)});
      // Shrinking wrapped text by a factor f shortens each line and also fits more text on it, so
      // the area needed falls with f squared. Example: text of 500x30 in a box of 200x60 takes
      // ceil(2.5) = 3 lines and 90 px of height, so fit is 60/90 = 0.67 and its root 0.82. That
      // passes for a label that may shrink and fails for one that may not.
      if (label->wrap && fit < 1.0f) fit = std::sqrt(fit);  // wrapped text also gains width per line
      EXPECT_GE(fit, label->shrinkToFit ? 0.6f : 0.98f)
          << where << ": \"" << t.text << "\" (" << t.object->name << ") needs " << needW << "x" << needH
          << " px in a box of " << t.rect.w << "x" << t.rect.h;
    }
    if (const char* dir = std::getenv("QUORVANE_SCREENSHOT_DIR")) {
      std::filesystem::create_directories(dir);
      WritePng(std::string(dir) + "/menu-" + screen + "-" + Localization::Instance().Selected().code + ".png",
               screen_.width(), screen_.height(), px);
    }
  }
  // Each screen is closed, hidden or deactivated before the next one is shot; otherwise its texts
  // and pixels would count towards the wrong screen.
  void ShootEveryScreen() {
    GameObject* rank = Page("rank");
    BuildRankPage(*rank);
    Shoot("rank");
    OpenSearchScreen();
    Settle(60);
    Shoot("search");
    CloseMenuOverlay();
    OpenRankingScreen();
    Settle(5);
    app.Seconds(1.5);
    Shoot("ranking");
    CloseMenuOverlay();
    rank->SetActive(false);

    GameObject* defense = Page("defense");
    BuildDefensePage(*defense);
    Settle(10);
    Shoot("defense");
    defense->SetActive(false);

    GameObject* inboxButton = BuildInboxButton(canvas);
    RectOf(inboxButton)->Place({1, 1}, {-60, -70}, {96, 80});
    Settle(5);
    inboxButton->GetComponent<Button>()->Press();
    Settle(10);
    Shoot("inbox");
    CloseMenuOverlay();

    // The stage is set before the page is built from it. The press further down goes to stages[7],
    // the eighth entry.
    db->PlayerInfo.stage = 8;
    GameObject* explore = Page("explore");
    BuildExplorePage(*explore);
    Settle(3);
    Shoot("explore");
    auto* sc = explore->GetComponentsInChildren<StageController>()[0];
    sc->stages[7]->button->Press();
    Settle(2);
    Shoot("stage");
    HideCoverPanel(canvas->Find("ExplorePanel"));
    ButtonOf(explore, "MineButton")->Press();
    Settle(2);
    Shoot("mine");
    HideCoverPanel(canvas->Find("MinePanel"));
    explore->SetActive(false);

    // The match data has to be complete before the HUD is built. ApplyOPDeck parses the deck
    // string into db->opDeck, which is then handed to gm. If it fails, ASSERT_TRUE leaves only
    // this helper, and the battle screen is not shot.
    gm->playerEntry = db->MakePlayerEntry();
    gm->opEntry = MatchEntry("p1", "Ruby", 1620, "30,7|31,6|32,6|33,5|34,5|35,4|");
    gm->selectedPlayerDeck = db->playerDecks[0];
    ASSERT_TRUE(db->ApplyOPDeck(gm->opEntry.deckInfo));
    gm->opDeck = db->opDeck;
    GameObject* hud = Page("hud");
    BuildMatchInfo(hud);
    BuildHeroMatchPanel(hud);
    LaneHooks::ShowHeroMatchPanel(10);
    Shoot("battle");
    LaneHooks::Reset();
    hud->SetActive(false);
  }
  Offscreen screen_;
  NullAudio audio_;
};

TEST_F(MenuRender, EveryScreenDrawsInEnglish) {
  ShootEveryScreen();
}

TEST_F(MenuRender, EveryScreenDrawsInEveryLanguage) {
  // Starts at 1 because the test above already draws language 0.
  for (int i = 1; i < static_cast<int>(Localization::Locales().size()); ++i) {
    ASSERT_TRUE(Localization::Instance().Select(i));
    ShootEveryScreen();
    // Deactivated pages stay under the canvas, and lookups by name could then return a page or
    // panel built in the previous language. The loop repeats until no object of that name is left,
    // which works only because DestroyImmediate removes the object at once.
    for (const char* name : {"rank", "defense", "explore", "hud", "MailButton", "ExplorePanel", "MinePanel"})
      while (GameObject* g = canvas->Find(name)) World::DestroyImmediate(g);
    // The database outlives the pass, so the list is emptied to keep one language's opponents out
    // of the next.
    db->opList.clear();
  }
}

}  // namespace
}  // namespace qv::test
