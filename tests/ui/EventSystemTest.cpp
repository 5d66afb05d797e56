/*
 * Checks how touches and the mouse turn into down, up, click, drag and hold events, and which
 * object receives them. Boxes are laid out at known positions, a gesture is played step by step,
 * and a Recorder or a click counter shows what arrived and in which order. Raycast is also queried
 * directly to see which object is topmost at a point. Every Touch call advances one frame, so the
 * number of calls also sets how much time passes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/RenderCollector.h"
#include "tests/ui/UiTestSupport.h"

namespace qv {
namespace {

using test::UiFixture;

// Records every pointer event it gets with the reported positions.
class Recorder : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
                 public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  // Keeps the current and the press position side by side, so a test can show that the press
  // position stays fixed while the pointer moves.
  struct Ev {
    std::string kind;
    Vector2 pos, press;
  };
  std::vector<Ev> log;
  void OnPointerDown(const PointerEventData& e) override { log.push_back({"down", e.position, e.pressPosition}); }
  void OnPointerUp(const PointerEventData& e) override { log.push_back({"up", e.position, e.pressPosition}); }
  void OnPointerClick(const PointerEventData& e) override { log.push_back({"click", e.position, e.pressPosition}); }
  void OnBeginDrag(const PointerEventData& e) override { log.push_back({"begin", e.position, e.pressPosition}); }
  void OnDrag(const PointerEventData& e) override { log.push_back({"drag", e.position, e.pressPosition}); }
  void OnEndDrag(const PointerEventData& e) override { log.push_back({"end", e.position, e.pressPosition}); }
  // Joins the event kinds in order of arrival, with a space after each one. The expected strings
  // therefore end in a space too.
  std::string Kinds() const {
    std::string s;
    for (auto& e : log) s += e.kind + " ";
    return s;
  }
};

TEST(EventSystem, TopmostOverlappingWidgetGetsThePress) {
  UiFixture ui;
  GameObject* below = ui.Box("Below", {100, 100, 300, 300});
  GameObject* above = ui.Box("Above", {200, 200, 300, 300});
  // The position is relative to Below, so the child covers 110 to 160 on both axes. It is created
  // after Above but drawn before it, because order follows the hierarchy and not creation time.
  GameObject* child = ui.Box("Child", {10, 10, 50, 50}, below);  // drawn after Below, before Above
  auto* rb = below->AddComponent<Recorder>();
  auto* ra = above->AddComponent<Recorder>();
  ui.Frames(1);
  // At y 150 the point is under the lower edge of Above, which starts at 200, so only Below is
  // hit.
  EXPECT_EQ(ui.events->Raycast({380, 150}), below);
  EXPECT_EQ(ui.events->Raycast({250, 250}), above);  // later sibling covers the earlier one
  EXPECT_EQ(ui.events->Raycast({115, 115}), child);
  EXPECT_EQ(ui.events->Raycast({50, 50}), nullptr);
  ui.Tap({250, 250});
  EXPECT_EQ(ra->Kinds(), "down up click ");
  EXPECT_TRUE(rb->log.empty());
  // A press on the child bubbles up to the nearest handler, its parent.
  ui.Tap({115, 115});
  // Below's log was empty until now, so these three events all come from the tap on the child,
  // which has no handler of its own.
  EXPECT_EQ(rb->Kinds(), "down up click ");
}

TEST(EventSystem, CanvasGroupsBlockOrPassPointersAndInteraction) {
  UiFixture ui;
  GameObject* back = ui.Box("Back", {0, 0, 400, 400});
  GameObject* cover = ui.Box("Cover", {0, 0, 400, 400});
  auto* group = cover->AddComponent<CanvasGroup>();
  ui.Frames(1);
  EXPECT_EQ(ui.events->Raycast({100, 100}), cover);
  group->blocksRaycasts = false;
  // No frame runs between clearing the flag and this query, so Raycast has to read the current
  // group state and not a result kept from the last frame.
  EXPECT_EQ(ui.events->Raycast({100, 100}), back);

  // Sort order decides between canvases, whatever their creation order.
  GameObject* top = ui::CreateCanvas("Top", 5);
  GameObject* low = ui::CreateCanvas("Low", -5);
  GameObject* t = World::Create("T", top);
  RectOf(t)->SetRect(0, 0, 50, 50);
  t->AddComponent<Image>();
  GameObject* l = World::Create("L", low);
  RectOf(l)->SetRect(0, 0, 50, 50);
  l->AddComponent<Image>();
  // Back and Cover also lie under this point on the fixture's canvas, and T on the canvas with
  // order 5 wins over them as well as over L.
  EXPECT_EQ(ui.events->Raycast({10, 10}), t);

  // A non-interactable group still blocks, but the button below refuses the click.
  auto* b = ui::CreateButton(ui.canvas, "Go");
  RectOf(b->gameObject())->SetRect(500, 500, 200, 80);
  int clicks = 0;
  b->onClick.Add(&clicks, [&] { ++clicks; });
  ui.Tap({600, 540});
  EXPECT_EQ(clicks, 1);
  auto* bg = b->gameObject()->AddComponent<CanvasGroup>();
  // The two flags are separate: blocksRaycasts decides whether the pointer hits the object,
  // interactable only whether the button acts on it. The button's own flag, tried further down,
  // has the same effect as the group's.
  bg->interactable = false;
  ui.Tap({600, 540});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ui.events->Raycast({600, 540}), b->gameObject());
  bg->interactable = true;
  b->interactable = false;
  ui.Tap({600, 540});
  EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, DragBeginsAtTheThresholdWithExactPositions) {
  UiFixture ui;
  GameObject* box = ui.Box("Box", {100, 100, 400, 400});
  auto* r = box->AddComponent<Recorder>();
  ui.Touch({200, 200}, TouchPhase::Began);
  ui.Touch({209, 200}, TouchPhase::Moved);  // 9 px: below the 10 px threshold at scale 1
  EXPECT_EQ(r->Kinds(), "down ");
  // The threshold is inclusive: a distance equal to it already starts the drag.
  ui.Touch({210, 200}, TouchPhase::Moved);  // exactly 10 px
  ui.Touch({240, 230}, TouchPhase::Moved);
  ui.Touch({250, 230}, TouchPhase::Ended);
  // The move that crosses the threshold begins the drag and is its first step; the release moves once more.
  EXPECT_EQ(r->Kinds(), "down begin drag drag drag up end ");
  // The entries are 0 down, 1 begin, 2 to 4 drag, 5 up and 6 end. Begin reports the point where
  // the threshold was crossed, not where the finger went down; that one stays in the press
  // position. Entry 4 exists because the release at x 250 differs from the last move at 240.
  ASSERT_EQ(r->log.size(), 7u);
  EXPECT_EQ(r->log[1].pos, (Vector2{210, 200}));
  EXPECT_EQ(r->log[1].press, (Vector2{200, 200}));
  EXPECT_EQ(r->log[2].pos, (Vector2{210, 200}));
  EXPECT_EQ(r->log[3].pos, (Vector2{240, 230}));
  EXPECT_EQ(r->log[4].pos, (Vector2{250, 230}));
  EXPECT_EQ(r->log[6].pos, (Vector2{250, 230}));  // the release position ends the drag
  EXPECT_EQ(r->log[6].press, (Vector2{200, 200}));
}

TEST(EventSystem, ThresholdScalesWithTheWindowAndDragCancelsClick) {
  UiFixture ui(360, 640);  // half the reference size: 10 reference px are 5 screen px
  GameObject* box = ui.Box("Box", {0, 0, 720, 1280});
  auto* r = box->AddComponent<Recorder>();
  ui.Touch({100, 100}, TouchPhase::Began);
  // 4 screen px stay under the scaled threshold of 5, so the gesture still counts as a click. The
  // release at the same point adds no drag.
  ui.Touch({104, 100}, TouchPhase::Moved);
  ui.Touch({104, 100}, TouchPhase::Ended);
  EXPECT_EQ(r->Kinds(), "down up click ");
  r->log.clear();
  ui.Touch({100, 100}, TouchPhase::Began);
  // Exactly 5 px, this time vertical: distance counts in any direction. On a window at scale 1 the
  // same move would not start a drag.
  ui.Touch({100, 95}, TouchPhase::Moved);
  ui.Touch({100, 100}, TouchPhase::Ended);  // back over the start: still no click after a drag
  EXPECT_EQ(r->Kinds(), "down begin drag drag up end ");
}

TEST(EventSystem, ReleaseOutsideGivesUpWithoutClick) {
  UiFixture ui;
  auto* b = ui::CreateButton(ui.canvas, "Go");
  RectOf(b->gameObject())->SetRect(100, 100, 200, 80);
  int clicks = 0;
  b->onClick.Add(&clicks, [&] { ++clicks; });
  ui.Touch({150, 140}, TouchPhase::Began);
  EXPECT_TRUE(b->isPressed());
  ui.Touch({600, 900}, TouchPhase::Ended);  // buttons take no drag, so only the release place matters
  // The pressed state has to end even when the release lands elsewhere, or the button would stay
  // held down.
  EXPECT_FALSE(b->isPressed());
  EXPECT_EQ(clicks, 0);
}

TEST(EventSystem, MouseIsAPointerWhenThereAreNoTouches) {
  UiFixture ui;
  auto* b = ui::CreateButton(ui.canvas, "Go");
  RectOf(b->gameObject())->SetRect(100, 100, 200, 80);
  int clicks = 0;
  b->onClick.Add(&clicks, [&] { ++clicks; });
  Input::SetMouse({150, 140});
  // Press and release each get their own frame, so the event system sees two separate changes of
  // the button.
  Input::MouseButton(0, true);
  ui.Frames(1);
  Input::MouseButton(0, false);
  ui.Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST(PointerPress, HoldFiresOnceAfterItsTime) {
  UiFixture ui;
  GameObject* box = ui.Box("Box", {0, 0, 200, 200});
  auto* p = box->AddComponent<PointerPress>();
  p->holdSeconds = 0.5f;
  int holds = 0, ups = 0;
  p->onHold.Add(&holds, [&](const PointerEventData&) { ++holds; });
  p->onUp.Add(&ups, [&](const PointerEventData&) { ++ups; });
  ui.Touch({50, 50}, TouchPhase::Began);
  for (int i = 0; i < 25; ++i) ui.Touch({50, 50}, TouchPhase::Stationary);
  EXPECT_EQ(holds, 0);  // 26 frames of 1/60 s: 0.43 s
  for (int i = 0; i < 30; ++i) ui.Touch({50, 50}, TouchPhase::Stationary);
  // By now 56 frames have passed, about 0.93 s. The finger stayed down well beyond the 0.5 s
  // limit, and the hold was still reported only once.
  EXPECT_EQ(holds, 1);
  ui.Touch({50, 50}, TouchPhase::Ended);
  // A hold that has fired does not swallow the release.
  EXPECT_EQ(ups, 1);
}

TEST(Toggles, GroupKeepsExactlyOneOn) {
  UiFixture ui;
  auto* group = ui.canvas->AddComponent<ToggleGroup>();
  std::vector<Toggle*> t;
  for (int i = 0; i < 3; ++i) {
    t.push_back(ui::CreateToggle(ui.canvas, "T", group));
    RectOf(t.back()->gameObject())->SetRect(0, 100.f * i, 300, 56);
  }
  // Switched on before the listeners are added, so this first change is not in the recorded list.
  t[0]->SetIsOn(true);
  std::vector<std::pair<int, bool>> changes;
  for (int i = 0; i < 3; ++i) t[i]->onValueChanged.Add(&changes, [&changes, i](bool on) { changes.push_back({i, on}); });
  // Toggles are 56 px high and start at y 0, 100 and 200, so y 228 is the middle of the last one.
  ui.Tap({20, 228});  // toggle 2
  EXPECT_FALSE(t[0]->isOn());
  EXPECT_TRUE(t[2]->isOn());
  // The old toggle reports off before the new one reports on, and the untouched toggle 1 reports
  // nothing.
  EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}));
  ui.Tap({20, 228});  // the lit toggle of a group stays on
  EXPECT_TRUE(t[2]->isOn());
  EXPECT_TRUE(t[2]->graphic->activeSelf());
  EXPECT_FALSE(t[0]->graphic->activeSelf());
}

}  // namespace
}  // namespace qv
