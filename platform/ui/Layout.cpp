/*
 * Places grid cells and scroll pages by writing to their RectTransforms, and moves scrolled
 * content by drag or by an eased settle. Anchors and pivots are set to the top-left corner, so a
 * row further down has a more negative y, while content scrolls left with negative x and up with
 * positive y. Drags write the position directly; LateUpdate then lays out pages, eases toward
 * target_, clamps and reports the page.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"

namespace qv {

void GridLayoutGroup::Apply() {
  int cols = std::max(1, columns);
  int n = 0;
  for (auto& ch : gameObject()->children())
    if (ch->activeSelf()) ++n;
  // Rounds up: 7 active children in 3 columns give 9 / 3 = 3 rows, and none give 0.
  int rows = (n + cols - 1) / cols;
  auto* self = GetComponent<RectTransform>();
  if (fitHeight && self) {
    float need = paddingTop * 2 + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    // Takes off the height the anchors already supply: a need of 500 with anchors spanning half of
    // a 400 parent leaves 300.
    self->sizeDelta.y = need - (self->anchorMax.y - self->anchorMin.y) * FrameOf(gameObject()->parent()).size.y;
  }
  float width = self ? FrameOf(gameObject()).size.x : 0;
  float rowWidth = cols * cellSize.x + (cols - 1) * spacing.x;
  // A row wider than the object starts at its left edge instead of at a negative offset.
  float left = centerHorizontally ? std::max(0.f, (width - rowWidth) * 0.5f) : paddingLeft;
  int i = 0;
  for (auto& ch : gameObject()->children()) {
    if (!ch->activeSelf()) continue;
    auto* rt = RectOf(ch.get());
    int c = i % cols, r = i / cols;
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->anchoredPosition = {left + c * (cellSize.x + spacing.x), -paddingTop - r * (cellSize.y + spacing.y)};
    rt->sizeDelta = cellSize;
    ++i;
  }
}

Vector2 ScrollView::ViewSize() const { return FrameOf(gameObject()).size; }

int ScrollView::pageCount() const {
  if (!content) return 0;
  int n = 0;
  for (auto& ch : content->gameObject()->children())
    if (ch->activeSelf()) ++n;
  return n;
}

void ScrollView::Layout() {
  if (!content) return;
  Vector2 view = ViewSize();
  content->anchorMin = content->anchorMax = {0, 1};
  content->pivot = {0, 1};
  if (paging) {
    int i = 0;
    for (auto& ch : content->gameObject()->children()) {
      if (!ch->activeSelf()) continue;
      auto* rt = RectOf(ch.get());
      rt->anchorMin = rt->anchorMax = {0, 1};
      rt->pivot = {0, 1};
      rt->anchoredPosition = {view.x * i, 0};
      rt->sizeDelta = view;
      ++i;
    }
    // With no active pages the content is still one view wide.
    content->sizeDelta = {view.x * std::max(1, i), view.y};
  }
}

Vector2 ScrollView::ContentMin() const {
  Vector2 view = ViewSize();
  // A 300 view over 900 of content allows x down to -600; narrower content gives 0, which pins it.
  // The caller must have checked content.
  return {std::min(0.f, view.x - content->sizeDelta.x), 0};
}

void ScrollView::Clamp() {
  Vector2 view = ViewSize();
  Vector2& p = content->anchoredPosition;
  if (!horizontal) p.x = 0;
  if (!vertical) p.y = 0;
  p.x = std::clamp(p.x, ContentMin().x, 0.f);
  float maxY = std::max(0.f, content->sizeDelta.y - view.y);
  p.y = std::clamp(p.y, 0.f, maxY);
}

void ScrollView::UpdatePage() {
  if (!paging || !content) return;
  float w = ViewSize().x;
  int n = pageCount();
  int p = w > 0 ? static_cast<int>(std::lround(-content->anchoredPosition.x / w)) : 0;
  p = std::clamp(p, 0, std::max(0, n - 1));
  if (p != page_) {
    // Stored before the event, so a listener that calls currentPage() gets the new page.
    page_ = p;
    onPageChanged.Invoke(p);
  }
}

void ScrollView::ScrollToPage(int page, bool instant) {
  if (!content) return;
  Layout();
  target_ = std::clamp(page, 0, std::max(0, pageCount() - 1));
  if (instant) {
    content->anchoredPosition.x = -target_ * ViewSize().x;
    settling_ = false;
    UpdatePage();
  } else {
    settling_ = true;
  }
}

void ScrollView::OnBeginDrag(const PointerEventData& e) {
  if (!content) return;
  dragging_ = true;
  settling_ = false;
  dragStartContent_ = content->anchoredPosition;
  Canvas* c = Canvas::RootOf(gameObject());
  // Starts from the press point, so the travel that passed the drag threshold moves the content as
  // well.
  dragStartPointer_ = c ? c->ScreenToCanvas(e.pressPosition) : e.pressPosition;
  dragStartPage_ = page_;
}

void ScrollView::OnDrag(const PointerEventData& e) {
  if (!content || !dragging_) return;
  Canvas* c = Canvas::RootOf(gameObject());
  Vector2 now = c ? c->ScreenToCanvas(e.position) : e.position;
  Vector2 d = now - dragStartPointer_;
  // Computed from the drag's start instead of step by step, so movement cut off by Clamp never
  // accumulates as drift.
  content->anchoredPosition = {dragStartContent_.x + (horizontal ? d.x : 0), dragStartContent_.y + (vertical ? d.y : 0)};
  Clamp();
  UpdatePage();
}

void ScrollView::OnEndDrag(const PointerEventData& e) {
  if (!content || !dragging_) return;
  // Applies the last position before it is measured, and must precede clearing dragging_, since
  // OnDrag returns without it.
  OnDrag(e);
  dragging_ = false;
  if (!paging) return;
  float w = ViewSize().x;
  if (w <= 0) return;
  float moved = content->anchoredPosition.x - dragStartContent_.x;  // negative: toward later pages
  float startPos = -dragStartContent_.x / w;
  int target = static_cast<int>(std::lround(-content->anchoredPosition.x / w));
  if (std::fabs(moved) >= pageSwipeFraction * w) {
    int base = static_cast<int>(std::lround(startPos));
    int dir = moved < 0 ? 1 : -1;
    // With a 300 wide view and fraction 0.15, 45 units are enough: a drag of -60 from page 1 still
    // rounds to 1, so it is pushed on to 2. A drag that already rounds to another page keeps that
    // one, and ScrollToPage limits the result to existing pages.
    if (target == base) target = base + dir;
  }
  ScrollToPage(target, false);
}

void ScrollView::LateUpdate() {
  if (!content) return;
  Layout();
  if (settling_ && !dragging_) {
    float goal = -target_ * ViewSize().x;
    float& x = content->anchoredPosition.x;
    // The exponential makes the settle independent of frame rate: at snapSpeed 12, a step of 1/60
    // s covers about 18% of the remaining way.
    float k = 1 - std::exp(-snapSpeed * Time::unscaledDeltaTime());
    x += (goal - x) * k;
    // Easing alone only approaches the goal, so the last half unit is jumped to end the settle.
    if (std::fabs(goal - x) < 0.5f) {
      x = goal;
      settling_ = false;
    }
  }
  // OnDrag clamps for itself; this covers content or a view that changed size while no drag was
  // running.
  if (!dragging_) Clamp();
  UpdatePage();
}

}  // namespace qv
