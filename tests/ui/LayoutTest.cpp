/*
 * Checks where things end up on screen: rectangles from anchors and scale, grid cells, draw order,
 * camera mapping, generated sprites and a fading text. Most tests build a small hierarchy and
 * compare computed rectangles or the output of CollectFrame with numbers worked out by hand.
 * Canvas coordinates start at the bottom left and grow upward, while the collected draw items
 * count rows downward from the top of the window.
 */
#include <gtest/gtest.h>

#include "platform/ui/RenderCollector.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Camera.h"
#include "platform/services/Log.h"
#include "tests/ui/UiTestSupport.h"

namespace qv {
namespace {

using test::UiFixture;

TEST(RectTransform, AnchorsPivotsAndScale) {
  UiFixture ui;
  GameObject* panel = World::Create("Panel", ui.canvas);
  RectOf(panel)->SetRect(100, 200, 400, 300);
  GameObject* c = World::Create("Child", panel);
  auto* rt = RectOf(c);
  rt->Place({0.5f, 1}, {0, -20}, {100, 50});  // top centre, 20 below the top
  // The panel's top centre is (300, 500). Going 20 down puts the child's top edge at 480, so with
  // its size of 100 by 50 it starts at x 300 - 50 = 250 and y 480 - 50 = 430.
  EXPECT_EQ(rt->CanvasRect(), (Rect{250, 430, 100, 50}));
  rt->Stretch(10, 20, 30, 40);
  // The insets are left, bottom, right, top: x 100 + 10, y 200 + 20, width 400 - 10 - 30 and
  // height 300 - 20 - 40.
  EXPECT_EQ(rt->CanvasRect(), (Rect{110, 220, 360, 240}));
  // A parent's scale scales its subtree around the parent's pivot.
  panel->transform.localScale = {0.5f, 0.5f, 1};
  EXPECT_EQ(RectOf(panel)->CanvasRect(), (Rect{100, 200, 200, 150}));
  // Insets and size are both halved: 100 + 5, 200 + 10, and 360 by 240 becomes 180 by 120.
  EXPECT_EQ(rt->CanvasRect(), (Rect{105, 210, 180, 120}));
}

TEST(RectTransform, ScreenCanvasStretchesTheLongerAxis) {
  UiFixture wide(1440, 1280);  // scale 1 by height; the canvas is 1440 reference px wide
  GameObject* g = World::Create("Right", wide.canvas);
  RectOf(g)->Place({1, 0.5f}, {0, 0}, {100, 100});
  EXPECT_EQ(RectOf(g)->CanvasRect(), (Rect{1340, 590, 100, 100}));
  g->AddComponent<Image>();
  RenderFrame f = CollectFrame();
  ASSERT_EQ(f.hits.size(), 1u);
  EXPECT_EQ(f.hits[0].rect, (Rect{1340, 590, 100, 100}));
  ASSERT_EQ(f.items.size(), 1u);
  // 690 is the top edge of the rectangle, 590 + 100, which becomes the item's first row. The hit
  // rectangle above keeps the upward axis.
  EXPECT_FLOAT_EQ(f.items[0].y, 1280 - 690);  // window rows grow downward
}

TEST(GridLayout, FillsRowsFromTheTopLeft) {
  UiFixture ui;
  GameObject* area = World::Create("Area", ui.canvas);
  RectOf(area)->SetRect(0, 0, 400, 400);
  auto* grid = ui::CreateGrid(area, 3, {100, 50}, {10, 5});
  for (int i = 0; i < 7; ++i) RectOf(World::Create("Cell", grid->gameObject()));
  grid->Apply();
  auto rect = [&](int i) { return RectOf(grid->gameObject()->GetChild(i))->CanvasRect(); };
  EXPECT_EQ(rect(0), (Rect{0, 350, 100, 50}));
  EXPECT_EQ(rect(2), (Rect{220, 350, 100, 50}));
  // Column step is 100 + 10 and row step 50 + 5. Cell 3 wraps to the second row at 350 - 55 = 295,
  // and cell 6 stands alone in the third at 240.
  EXPECT_EQ(rect(3), (Rect{0, 295, 100, 50}));
  EXPECT_EQ(rect(6), (Rect{0, 240, 100, 50}));
}

TEST(RenderOrder, WorldBySortingThenScreenCanvasesByOrder) {
  UiFixture ui;
  GameObject* cam = World::Create("Cam");
  cam->AddComponent<Camera>();
  auto sprite = [](const char* name, int order) {
    GameObject* g = World::Create(name);
    g->AddComponent<SpriteRenderer>("Circle")->sortingOrder = order;
    return g;
  };
  sprite("A", 5);
  sprite("B", -1);
  sprite("C", 5);
  GameObject* late = ui::CreateCanvas("Late", 10);
  ui::CreateImage(late, "Star");
  ui::CreateImage(ui.canvas, "Heart");
  RenderFrame f = CollectFrame();
  std::vector<std::string> names;
  for (auto& it : f.items) names.push_back(SpriteLibrary::Info(it.sprite)->name);
  // Star is created before Heart but comes last, because its canvas has order 10. World sprites
  // come before both canvases.
  EXPECT_EQ(names, (std::vector<std::string>{"Circle", "Circle", "Circle", "Heart", "Star"}));
  EXPECT_EQ(f.spriteCount, 5);
}

TEST(Camera, MapsWorldToScreenByVisibleHeight) {
  UiFixture ui(720, 1280);
  GameObject* g = World::Create("Cam");
  g->transform.localPosition = {1, 2, -10};
  auto* cam = g->AddComponent<Camera>();
  // The size is half the visible height: 12.8 units over 1280 px.
  cam->orthographicSize = 6.4f;  // 100 px per unit
  EXPECT_EQ(cam->WorldToScreenPoint({1, 2, 0}), (Vector2{360, 640}));
  EXPECT_EQ(cam->WorldToScreenPoint({2, 3, 0}), (Vector2{460, 740}));
  cam->orthographic = false;
  cam->fieldOfView = 90;  // tan 45 = 1: 20 units visible from z = -10
  EXPECT_NEAR(cam->VisibleHeight(), 20, 1e-4);
  // 20 units over 1280 px make 64 px per unit, so a point 64 px right of and above the centre
  // (360, 640) is one unit from the camera's (1, 2).
  Vector3 back = cam->ScreenToWorldPoint({424, 704});
  EXPECT_NEAR(back.x, 2, 1e-4);
  EXPECT_NEAR(back.y, 3, 1e-4);
}

TEST(SpriteLibrary, FamiliesExistAndPortraitsDiffer) {
  for (const char* n : {"Block-2", "Block-2048", "Hero-0", "Hero-47", "Enemy-common", "Enemy-special",
                        "Enemy-boss", "Bullet", "HitFX", "Coin-0", "Coin-5", "Expedition", "Project",
                        "Beginner", "Heroes", "focusedFlag", "normalFlag", "Panel", "ButtonGreen"})
    EXPECT_TRUE(SpriteLibrary::Has(n)) << n;
  EXPECT_TRUE(SpriteLibrary::Has("Boss-Hero-9"));  // derived on first lookup
  // Every catalogue placeholder portrait is its own picture.
  std::vector<std::vector<std::uint8_t>> seen;
  for (int i = 0; i < 48; ++i) {
    PixelBuffer p = SpriteLibrary::Generate(SpriteLibrary::Id("Hero-" + std::to_string(i)));
    ASSERT_EQ(p.width, 128);
    EXPECT_GT(p.CountOpaque(), 128 * 128 / 2);
    // Compared with every earlier portrait, not just the previous one, so two equal pictures
    // anywhere in the range fail.
    for (auto& s : seen) EXPECT_NE(s, p.rgba) << "Hero-" << i;
    seen.push_back(std::move(p.rgba));
  }
  // Blocks get lighter-or-darker distinct colours per number.
  Color c2 = SpriteLibrary::Generate(SpriteLibrary::Id("Block-2")).At(64, 64);
  Color c4 = SpriteLibrary::Generate(SpriteLibrary::Id("Block-4")).At(64, 64);
  EXPECT_NE(c2, c4);
}

TEST(SpriteLibrary, UnknownNamesLogOnceAndDrawNothing) {
  UiFixture ui;
  int errors = 0;
  Log::SetSink([&](LogLevel l, const std::string&) { errors += l == LogLevel::Error; });
  ui::CreateImage(ui.canvas, "NoSuchSprite");
  RenderFrame a = CollectFrame();
  RenderFrame b = CollectFrame();
  // The sink captures a local counter by reference, so it is removed before the test returns.
  Log::SetSink(nullptr);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(a.spriteCount, 0);
  // Drawing the unknown name twice must not leave it registered as a sprite.
  EXPECT_FALSE(SpriteLibrary::Has("NoSuchSprite"));
}

TEST(AlphaFade, FadesRisesAndRemoves) {
  UiFixture ui;
  GameObject* g = World::Create("Num");
  auto* t = g->AddComponent<WorldText>();
  auto* f = g->AddComponent<AlphaFade>();
  f->duration = 0.5f;
  f->riseSpeed = {0, 1};
  f->destroyOnEnd = true;
  // The object destroys itself during the second run of frames, so the end is checked through this
  // reference and not through the raw pointer.
  Ref<GameObject> ref = g;
  ui.Frames(15);  // 0.25 s
  EXPECT_NEAR(t->color.a, 0.5f, 0.02f);
  EXPECT_NEAR(g->transform.localPosition.y, 0.25f, 0.02f);
  ui.Frames(20);
  // 35 frames are about 0.58 s, past the 0.5 s duration.
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace qv
