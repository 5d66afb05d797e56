// The shell's screens in every language, drawn by the real renderer: no character lacks a glyph and no
// label's text needs more room than its box gives (a label that shrinks to fit may shrink to 60 %).
// With QV_SHELL_SHOTS=<folder> the screens are also written there as PNG files.
#include <cmath>
#include <cstdlib>

#include "menus/MenuOverlay.h"
#include "platform/sdl/Png.h"
#include "platform/services/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiQuery.h"
#include "services/NoticeCanvas.h"
#include "shell/InterfaceUtilities.h"
#include "shell/SettingsController.h"
#include "tests/login/LoginSupport.h"
#include "tests/sdl/SdlTestSupport.h"

namespace qv::test {
namespace {

// The smallest share of its normal size that a shrinking label may be drawn at.
constexpr float kMinShrink = 0.6f;

// Fixture that signs a player in through the real scenes and checks what is on screen. Check
// returns its findings as text instead of failing, so a test can go through all the languages and
// report everything in one run.
struct ShellLanguages : ShellTest {
  Offscreen screen;
  std::string shots = std::getenv("QV_SHELL_SHOTS") ? std::getenv("QV_SHELL_SHOTS") : "";

  void SetUp() override {
    ShellTest::SetUp();
    // Set again after the base SetUp so that the canvas scale matches the 720x1280 surface,
    // whatever size the base left behind.
    Screen::SetSize(720, 1280);
  }
  void TearDown() override {
    Localization::Instance().Select(0);
    ShellTest::TearDown();
  }
  // Draws a frame and reports every problem of the texts on screen.
  std::vector<std::string> Check(const std::string& where) {
    app.Frame();
    FontSystem& fonts = screen.renderer->fonts();
    // Clears the counts of earlier frames, so that a missing glyph is reported under the screen
    // that lacks it.
    fonts.ResetMissing();
    screen.renderer->RenderWorld();
    std::vector<std::string> problems;
    if (fonts.missingGlyphs() > 0) {
      std::string cps;
      for (std::uint32_t cp : fonts.missingCodepoints()) cps += " U+" + std::to_string(cp);
      problems.push_back(where + ": characters without a glyph:" + cps);
    }
    const float scale = Canvas::ScaleFactor();
    for (const ShownText& t : ShownTexts()) {
      auto* label = t.object ? t.object->GetComponent<Label>() : nullptr;
      if (!label || t.text.empty() || t.rect.w <= 0) continue;
      const float px = label->fontSize * scale;
      // Width and height of the whole text on one line, in pixels; the lines below estimate from
      // it how much room the wrapped text takes.
      const Vector2 one = fonts.Measure(t.text, px, label->bold);
      const float lines = label->wrap ? std::ceil(one.x / std::max(1.0f, t.rect.w)) : 1.0f;
      const float needW = label->wrap ? std::min(one.x, t.rect.w) : one.x;
      const float needH = one.y * lines;
      float fit = std::min({1.0f, t.rect.w / std::max(1.0f, needW), t.rect.h / std::max(1.0f, needH)});
      // Example: text of 1000x20 in a box of 400x30 wraps to ceil(2.5) = 3 lines and needs 60 px
      // of height. The plain ratio is 0.5, but smaller type also puts more on each line, so the
      // root, 0.71, is compared with the limit, and a shrinking label passes.
      if (label->wrap && fit < 1.0f) fit = std::sqrt(fit);  // wrapped text also gains width per line
      // A label that cannot shrink still gets 2 % of slack, so a small measuring difference does
      // not count as overflow.
      const float allowed = label->shrinkToFit ? kMinShrink : 0.98f;
      if (fit < allowed)
        problems.push_back(where + ": \"" + t.text + "\" (" + t.object->name + ") needs " +
                           std::to_string(static_cast<int>(needW)) + "x" +
                           std::to_string(static_cast<int>(needH)) + " px in a box of " +
                           std::to_string(static_cast<int>(t.rect.w)) + "x" +
                           std::to_string(static_cast<int>(t.rect.h)));
    }
    if (!shots.empty()) {
      int w = 0, h = 0;
      std::vector<std::uint8_t> px;
      if (screen.renderer->ReadPixels(w, h, px)) {
        // Sets each alpha byte to opaque, so that the saved picture shows no transparency. The
        // pixels are in groups of four with alpha last.
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        WritePng(shots + "/" + where + ".png", w, h, px);
      }
    }
    return problems;
  }
  // Stores a user record before the login scene loads, so that the game goes on to the menu
  // without asking for a name. The ASSERT leaves only this helper: after a timeout the calling
  // test still runs on.
  void ToMenu() {
    Managers();
    db->Root().Child("users/local-player").SetValue(Veteran());
    Settle(2);
    SceneManager::LoadScene("Login");
    ASSERT_TRUE(RunUntil([] { return SceneManager::ActiveSceneName() == "Menu"; }, 120));
    Settle(3);
  }
};

TEST_F(ShellLanguages, EveryMenuPageAndTheSettingsFitInEveryLanguage) {
  ToMenu();
  std::vector<std::string> problems;
  const auto& locales = Localization::Locales();
  for (int i = 0; i < static_cast<int>(locales.size()); ++i) {
    ASSERT_TRUE(Localization::Instance().Select(i)) << locales[i].code;
    SceneManager::LoadScene("Menu");  // the menu builds its texts in the selected language
    Settle(3);
    GameObject* bar = World::Find("MenuBar");
    ASSERT_NE(bar, nullptr);
    for (const auto& child : bar->children()) {
      auto* toggle = child->GetComponent<Toggle>();
      // Children of the bar without a toggle open no page and are skipped.
      if (!toggle) continue;
      toggle->SetIsOn(true);
      // substr(7) cuts off "Toggle-", so "Toggle-explore" is reported as "explore". A toggle with
      // a name shorter than seven characters would make substr throw.
      for (auto& p : Check(locales[i].code + "-menu-" + child->name.substr(7))) problems.push_back(p);
    }
    OpenSettingsOverlay();
    for (auto& p : Check(locales[i].code + "-settings")) problems.push_back(p);
    // Every track's title in the now-playing box, not just the one that happens to play.
    Label* track = World::Find("TrackTitle")->GetComponent<Label>();
    // Writes each title straight into the label, so that the check does not depend on which track
    // is playing.
    for (const char* t : {"bgm0", "bgm1", "bgm2"}) {
      track->text = Localization::Instance().Text("Music", t);
      for (auto& p : Check(locales[i].code + "-track-" + t)) problems.push_back(p);
    }
    CloseMenuOverlay();
    // The overlay is closed first, so that the notice is checked over the menu and not over the
    // settings.
    CreateNoticeOverlay(2);
    for (auto& p : Check(locales[i].code + "-notice-2")) problems.push_back(p);
    for (const auto& root : World::Roots())
      if (auto* n = root->GetComponent<NoticeCanvas>()) n->Close();
  }
  // Reported only after the last language, so one overflowing text does not hide the others.
  for (const auto& p : problems) ADD_FAILURE() << p;
}

// The deck the next battle uses is picked on the explore and rank pages, in a block of its own: it covers
// none of the page's other parts, and a press on each deck toggle lands on it.
TEST_F(ShellLanguages, TheDeckSelectorOfTheBattlePagesCoversNothingElse) {
  ToMenu();
  struct Case {
    const char* page;
    std::vector<const char*> neighbours;
  };
  for (const Case& c : {Case{"explore", {"MapView", "MineRow"}},
                        Case{"rank", {"SearchButton", "RankingButton", "EmbeddedNote", "LeagueDesc"}}}) {
    World::Find("MenuBar")->Find(std::string("Toggle-") + c.page)->GetComponent<Toggle>()->SetIsOn(true);
    // Besides checking the texts, this runs a frame after the page switch, before the rectangles
    // below are read.
    EXPECT_TRUE(Check(c.page).empty()) << c.page;
    GameObject* page = World::Find("Pages")->Find(c.page);
    GameObject* selector = page ? page->Find("DeckSelector") : nullptr;
    ASSERT_NE(selector, nullptr) << c.page;
    ASSERT_TRUE(selector->activeInHierarchy()) << c.page;
    // Rectangles are taken in canvas space, so that parts under different parents can be compared.
    const Rect block = RectOf(selector)->CanvasRect();
    for (const char* n : c.neighbours) {
      GameObject* other = page->Find(n);
      ASSERT_NE(other, nullptr) << c.page << " " << n;
      const Rect r = RectOf(other)->CanvasRect();
      const Rect both = block.Intersect(r);
      // An overlap counts only if it is more than half a unit both wide and high, so blocks that
      // merely share an edge pass.
      EXPECT_TRUE(both.w <= 0.5f || both.h <= 0.5f)
          << c.page << ": the deck selector overlaps " << n << " by " << both.w << "x" << both.h;
    }
    int reachable = 0;
    // Matching by name is not enough, since both pages have a deck selector. Climbing the parents
    // of each toggle makes sure that it belongs to the selector of the page being tested.
    for (const ShownText& t : ShownTexts())
      if (t.control && t.control->name.rfind("DeckSelectorToggle", 0) == 0 && t.reachable && t.interactable &&
          t.control->activeInHierarchy() && selector->activeInHierarchy())
        for (GameObject* up = t.control->parent(); up; up = up->parent())
          if (up == selector) {
            ++reachable;
            break;
          }
    EXPECT_EQ(reachable, 4) << c.page << ": every deck toggle takes a press";
    // A hero's press-and-hold bubble shows whole, the slots at the edges too.
    const Rect screen = RectOf(World::Find("Menu Canvas"))->CanvasRect();
    for (int s = 0; s < 6; ++s) {
      GameObject* slot = selector->Find("Slot" + std::to_string(s));
      ASSERT_NE(slot, nullptr);
      auto* bubble = slot->GetComponent<PopupPressed>();
      ASSERT_NE(bubble, nullptr);
      // The bubble is measured while the slot is held down, and released afterwards so that it is
      // gone before the next slot is tried.
      bubble->OnPointerDown({});
      const Rect r = RectOf(bubble->PopUpTextBox.get())->CanvasRect();
      EXPECT_GE(r.x, screen.x - 0.5f) << c.page << " slot " << s;
      EXPECT_LE(r.xMax(), screen.xMax() + 0.5f) << c.page << " slot " << s;
      EXPECT_LE(r.yMax(), screen.yMax() + 0.5f) << c.page << " slot " << s;
      bubble->OnPointerUp({});
    }
  }
}

// Every stage's name, as long as the map ever writes it ("41. ..."), fits the label under its flag.
TEST_F(ShellLanguages, EveryStageNameFitsItsMapLabelInEveryLanguage) {
  ToMenu();
  World::Find("MenuBar")->Find("Toggle-explore")->GetComponent<Toggle>()->SetIsOn(true);
  app.Frame();
  GameObject* stage = World::Find("Stage1");
  ASSERT_NE(stage, nullptr);
  // The label of the first stage stands in for all the others: each name is measured against this
  // one box and font size.
  Label* label = stage->GetComponentInChildren<Label>(true);
  ASSERT_NE(label, nullptr);
  const Rect box = RectOf(label->gameObject())->CanvasRect();
  FontSystem& fonts = screen.renderer->fonts();
  const float px = label->fontSize * Canvas::ScaleFactor();
  const float scale = Canvas::ScaleFactor();
  const auto& locales = Localization::Locales();
  for (int i = 0; i < static_cast<int>(locales.size()); ++i) {
    // Selecting the language is enough here. The names are measured directly and not drawn, so no
    // scene has to be rebuilt.
    ASSERT_TRUE(Localization::Instance().Select(i));
    for (int s = 1; s <= 41; ++s) {
      const std::string key = "Stage" + std::to_string(s);
      ASSERT_TRUE(Localization::Instance().Has("STAGE", key)) << locales[i].code << " " << key;
      // The number 41 goes in front of each name, not only the last one, so that each is tested
      // with a two-digit prefix.
      const std::string text = "41. " + Localization::Instance().Text("STAGE", key);
      const Vector2 need = fonts.Measure(text, px, label->bold);
      // box.w is in canvas units and need.x in pixels, hence the scale. Example: with a box of 120
      // px, a name of 180 px gives 0.67 and passes, while one of 210 px gives 0.57 and fails.
      EXPECT_GE(box.w * scale / std::max(1.0f, need.x), kMinShrink)
          << locales[i].code << ": \"" << text << "\" needs " << need.x << " px of " << box.w * scale;
    }
  }
}

TEST_F(ShellLanguages, TheSignInScreenAndEveryNoticeFitInEveryLanguage) {
  // Unlike ToMenu, this stores no user record, so the login scene stops at the panel for a new
  // player, which the loop waits for.
  Managers();
  std::vector<std::string> problems;
  const auto& locales = Localization::Locales();
  for (int i = 0; i < static_cast<int>(locales.size()); ++i) {
    ASSERT_TRUE(Localization::Instance().Select(i));
    SceneManager::LoadScene("Login");
    ASSERT_TRUE(RunUntil([] { return Shown("NewPlayerPanel") != nullptr; }, 120));
    // The longest refusal in the alert line.
    World::Find("Alert")->GetComponent<Label>()->text = Localization::Instance().Text("Login", "NameTooLong");
    for (auto& p : Check(locales[i].code + "-login")) problems.push_back(p);
    // Each notice is closed before the next is created, so that the texts found belong to one kind
    // at a time.
    for (int kind : {1, 2, 3, 4}) {
      GameObject* n = CreateNoticeOverlay(kind);
      for (auto& p : Check(locales[i].code + "-notice-" + std::to_string(kind))) problems.push_back(p);
      n->GetComponent<NoticeCanvas>()->Close();
    }
  }
  for (const auto& p : problems) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace qv::test
