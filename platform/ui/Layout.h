#pragma once
// Layout helpers for lists and pages.
//
//   GridLayoutGroup  places its active children in a grid of `columns` columns, filling rows from the
//                    top-left: cell i at column i % columns, row i / columns. With fitHeight the object's
//                    own height grows to hold every row (scroll contents).
//   ScrollView       on the viewport object: drags move `content`; a RectMask on the viewport clips it.
//                    With `paging`, the content's children are pages as wide as the viewport laid side
//                    by side; a drag ends by snapping to a page: the nearest one, or the next one in the
//                    drag's direction when the drag covered at least `pageSwipeFraction` of a page.
//                    currentPage() is the page in view and onPageChanged(page) reports each change.
//                    ScrollToPage(i) moves there (animated unless `instant`).
// Layout runs in LateUpdate (and on demand with Apply / Layout), so widgets added this frame are placed
// before the frame is drawn.
#include "platform/engine/Event.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace qv {

class GridLayoutGroup : public Component {
 public:
  QV_CLONEABLE(GridLayoutGroup)
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  int columns = 3;
  float paddingLeft = 0, paddingTop = 0;
  bool centerHorizontally = false;
  bool fitHeight = false;

  void Apply();
  void LateUpdate() override { Apply(); }
};

class ScrollView : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  QV_CLONEABLE(ScrollView)
  ScrollView() = default;
  ScrollView(const ScrollView& o)
      : Component(o), content(o.content), horizontal(o.horizontal), vertical(o.vertical), paging(o.paging),
        pageSwipeFraction(o.pageSwipeFraction), snapSpeed(o.snapSpeed) {}

  RectTransform* content = nullptr;
  bool horizontal = true, vertical = false;
  bool paging = false;
  float pageSwipeFraction = 0.15f;
  float snapSpeed = 12;  // 1/s of the exponential settle
  Event<int> onPageChanged;

  int pageCount() const;
  int currentPage() const { return page_; }
  int targetPage() const { return target_; }
  void ScrollToPage(int page, bool instant = false);
  bool isDragging() const { return dragging_; }

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void LateUpdate() override;
  void OnCloned(const CloneMap& map) override { map.Remap(content); }
  // Lays the pages out and clamps the content (called by LateUpdate).
  void Layout();

 private:
  Vector2 ViewSize() const;
  Vector2 ContentMin() const;  // lowest allowed anchoredPosition
  void Clamp();
  void UpdatePage();
  bool dragging_ = false;
  bool settling_ = false;
  Vector2 dragStartContent_{};
  Vector2 dragStartPointer_{};
  int page_ = 0, target_ = 0;
  int dragStartPage_ = 0;
};

}  // namespace qv
