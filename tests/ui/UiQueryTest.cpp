// The UI query scripted play reads: which texts are shown and whether a tap would reach their control.
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/UiQuery.h"
#include "tests/ui/UiTestSupport.h"

namespace qv {
namespace {

class UiQuery : public ::testing::Test {
 protected:
  // The rect is in reference pixels from the canvas's bottom-left corner, so a larger y is higher
  // on the screen.
  Button* Make(const std::string& text, Rect r) {
    Button* b = ui::CreateButton(ui_.canvas, text, "ButtonGreen", text + " Button");
    RectOf(b->gameObject())->SetRect(r.x, r.y, r.w, r.h);
    return b;
  }
  test::UiFixture ui_;
};

TEST_F(UiQuery, HiddenTextsAreNotShown) {
  Make("Play", {100, 100, 200, 80});
  Label* faded = ui::CreateLabel(ui_.canvas, "Faded", 28);
  // Each label from here on is hidden for a different reason: zero alpha, a place left of the
  // screen (x from -500 to -300), an inactive object and a group with zero alpha.
  faded->color.a = 0;
  Label* off = ui::CreateLabel(ui_.canvas, "Off screen", 28);
  RectOf(off->gameObject())->SetRect(-500, 100, 200, 50);
  Label* inactive = ui::CreateLabel(ui_.canvas, "Inactive", 28);
  inactive->gameObject()->SetActive(false);
  GameObject* group = World::Create("Group", ui_.canvas);
  group->AddComponent<CanvasGroup>()->alpha = 0;
  ui::CreateLabel(group, "In a transparent group", 28);
  // Tags are dropped, and the line break with the spaces after it becomes one space, which gives
  // "Gold 50".
  ui::CreateLabel(ui_.canvas, "<b>Gold</b>\n  50", 28);
  auto shown = ShownTexts();
  std::vector<std::string> texts;
  for (auto& t : shown) texts.push_back(t.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Play", "Gold 50"}));
}

TEST_F(UiQuery, FindsTheTopmostExactMatchFirstThenAContainingText) {
  Make("Play now", {100, 100, 200, 80});
  Make("Play", {100, 300, 200, 80});
  Make("Play again", {100, 500, 200, 80});
  auto shown = ShownTexts();
  ASSERT_NE(FindShownText(shown, "Play"), nullptr);
  // The exact match wins although "Play again" lies higher, at y 500 against 300.
  EXPECT_EQ(FindShownText(shown, "Play")->text, "Play");
  // The trailing space in the search text does not prevent the match.
  EXPECT_EQ(FindShownText(shown, "Play ")->text, "Play");
  EXPECT_EQ(FindShownText(shown, "Pla")->text, "Play again");  // topmost of the containing ones
  EXPECT_EQ(FindShownText(shown, "Stop"), nullptr);
  // An empty search finds nothing, although every text contains the empty string.
  EXPECT_EQ(FindShownText(shown, ""), nullptr);
}

TEST_F(UiQuery, ACoveredOrDisabledControlIsNotTappable) {
  Button* play = Make("Play", {100, 100, 200, 80});
  auto shown = ShownTexts();
  const ShownText* t = FindShownText(shown, "Play", true);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->control, play->gameObject());
  // The button's centre is (100 + 200/2, 100 + 80/2) = (200, 140) in reference pixels; the scale
  // factor turns that into screen pixels.
  const float s = Canvas::ScaleFactor();
  EXPECT_NEAR(t->tapPoint.x, 200 * s, 1);
  EXPECT_NEAR(t->tapPoint.y, 140 * s, 1);
  // A tap at the point the query gives presses the button.
  int clicks = 0;
  play->onClick.Add(play, [&] { ++clicks; });
  ui_.Tap(t->tapPoint);
  EXPECT_EQ(clicks, 1);

  play->interactable = false;
  // The list holds the state at the time of the call, so it is taken again after each change.
  shown = ShownTexts();
  EXPECT_EQ(FindShownText(shown, "Play", true), nullptr);
  ASSERT_NE(FindShownText(shown, "Play"), nullptr);
  EXPECT_FALSE(FindShownText(shown, "Play")->interactable);

  // Enabled again so that the cover alone can make the button untappable.
  play->interactable = true;
  // The cover spans y 0 to 400 and so hides the button at 100 to 180. The text still counts as
  // shown; only the search limited to tappable controls misses it.
  ui_.Box("Cover", {0, 0, 720, 400});  // a panel drawn over it
  shown = ShownTexts();
  EXPECT_EQ(FindShownText(shown, "Play", true), nullptr);
  EXPECT_FALSE(FindShownText(shown, "Play")->reachable);
}

}  // namespace
}  // namespace qv
