// Nine-slice panels drawn at a scale that puts their seams at fractions of a pixel keep a smooth
// inside: no darker line where two parts would overlap, no gap where they would not meet.
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/ui/UiFactory.h"

namespace qv::test {
namespace {

TEST(SlicedPanels, SeamsAtFractionalScalesLeaveNoLines) {
  for (int w : {1280, 1000, 777}) {
    HeadlessApp app(1);
    Offscreen screen(w, 720);
    GameObject* canvas = ui::CreateCanvas("C");
    auto* panel = ui::CreatePanel(canvas, "Panel", Color::White(), "Card");
    RectOf(panel->gameObject())->Place({0.5f, 0.5f}, {0.3f, 0.7f}, {620.5f, 640.3f});
    app.Frame();
    screen.renderer->RenderWorld();
    const auto px = screen.Pixels();
    // The middle row of the card from just inside its outline to just inside the other: one flat colour
    // (the seams between the edge parts and the middle lie a few pixels in from each side).
    const Rect r = RectOf(panel->gameObject())->CanvasRect();
    const float s = Canvas::ScaleFactor();
    const int y = 360, x0 = static_cast<int>(r.x * s) + 3, x1 = static_cast<int>(r.xMax() * s) - 3;
    auto at = [&](int x) { return &px[(static_cast<size_t>(y) * w + x) * 4]; };
    int worst = 0;
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(at(x)[c]) - int(at(x0)[c])));
    EXPECT_LE(worst, 6) << "window width " << w;
    // The middle column likewise, across the horizontal seams.
    int worstV = 0;
    const int x = w / 2;
    for (int yy = 250; yy < 470; ++yy)
      for (int c = 0; c < 3; ++c)
        worstV = std::max(worstV, std::abs(int(px[(static_cast<size_t>(yy) * w + x) * 4 + c]) -
                                           int(px[(static_cast<size_t>(250) * w + x) * 4 + c])));
    EXPECT_LE(worstV, 12) << "window width " << w << " (the panel's gentle gradient aside)";
  }
}

}  // namespace
}  // namespace qv::test
