#include <gtest/gtest.h>

#include "tests/ui/UiTestSupport.h"

namespace qv {
namespace {

using test::UiFixture;

// A 600 px wide page view at x 60 with `pages` pages, each holding a button.
struct Pages {
  explicit Pages(UiFixture& ui, int pages = 3) {
    view = ui::CreatePageView(ui.canvas);
    RectOf(view->gameObject())->SetRect(60, 300, 600, 400);
    for (int i = 0; i < pages; ++i) {
      GameObject* p = ui::AddPage(view, "Page" + std::to_string(i + 1));
      auto* b = ui::CreateButton(p, "B");
      RectOf(b->gameObject())->Stretch(50, 50, 50, 50);
      buttons.push_back(b);
    }
    view->onPageChanged.Add(this, [this](int p) { reported.push_back(p); });
  }
  float ContentX() const { return view->content->anchoredPosition.x; }
  ScrollView* view;
  std::vector<Button*> buttons;
  std::vector<int> reported;
};

TEST(PageView, SnapsToTheNearestOrTheNextPage) {
  struct Case {
    float dragX;       // horizontal drag in screen px (scale 1)
    int expectedPage;
  };
  const Case cases[] = {
      {-60, 0},    // 10% of a page: springs back
      {-90, 1},    // 15%: the next page
      {-350, 1},   // past half way, still one page
      {-1000, 2},  // the last page
      {-5000, 2},  // clamped at the end
      {+200, 0},   // nothing before the first page
  };
  for (auto& c : cases) {
    UiFixture ui;
    Pages p(ui);
    ui.Frames(1);
    ui.Drag({360, 500}, {360 + c.dragX, 500});
    ui.Frames(120);
    EXPECT_EQ(p.view->currentPage(), c.expectedPage) << c.dragX;
    EXPECT_FLOAT_EQ(p.ContentX(), -600.f * c.expectedPage) << c.dragX;
    if (c.expectedPage > 0) {
      ASSERT_FALSE(p.reported.empty()) << c.dragX;
      EXPECT_EQ(p.reported.back(), c.expectedPage);
    }
  }
}

TEST(PageView, BackwardSwipeAndReportsEachPageOnce) {
  UiFixture ui;
  Pages p(ui);
  p.view->ScrollToPage(2, true);
  EXPECT_EQ(p.reported, std::vector<int>{2});
  ui.Frames(1);
  ui.Drag({360, 500}, {460, 500});  // 100 px back
  ui.Frames(120);
  EXPECT_EQ(p.view->currentPage(), 1);
  EXPECT_EQ(p.reported, (std::vector<int>{2, 1}));
}

TEST(PageView, ButtonsOnPagesClickButDragsPage) {
  UiFixture ui;
  Pages p(ui);
  int clicks = 0;
  p.buttons[0]->onClick.Add(&clicks, [&] { ++clicks; });
  ui.Frames(1);
  ui.Tap({360, 500});
  EXPECT_EQ(clicks, 1);
  ui.Drag({360, 500}, {100, 500});  // starts on the button, becomes a page swipe
  ui.Frames(120);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(p.view->currentPage(), 1);
  // Page 0's button is now outside the mask: a tap where it was hits page 1's button instead.
  int clicks1 = 0;
  p.buttons[1]->onClick.Add(&clicks1, [&] { ++clicks1; });
  ui.Tap({360, 500});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(clicks1, 1);
  // Outside the viewport nothing on the pages can be hit, even where page 2's button lies in content space.
  EXPECT_EQ(ui.events->Raycast({700, 500}), nullptr);
}

}  // namespace
}  // namespace qv
