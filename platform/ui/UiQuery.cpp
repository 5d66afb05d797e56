/*
 * Turns one collected render frame into a list of visible texts, each with the control it belongs
 * to and a point to tap. ShownTexts walks the draw items in order, keeping a stack of clip
 * rectangles to drop texts that are masked out, and FindControl then uses the frame's hit targets
 * to test whether a press would arrive. Draw items count y downward while hit targets and results
 * count it upward, so rectangles are flipped first. FindShownText searches the finished list from
 * its end, where the topmost text is.
 */
#include "platform/ui/UiQuery.h"

#include "platform/engine/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RenderCollector.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Selectable.h"

namespace qv {
namespace {

// Touching edges count as overlap, so a world text whose rectangle is a single point can still
// pass.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

GameObject* TopHit(const std::vector<HitTarget>& hits, Vector2 p) {
  for (size_t i = hits.size(); i-- > 0;) {
    const HitTarget& h = hits[i];
    if (!h.blocksRaycasts || (h.hasClip && !h.clip.Contains(p))) continue;
    if (h.rect.Contains(p)) return h.object;
  }
  return nullptr;
}

void FindControl(const RenderFrame& frame, ShownText& t) {
  Component* handler = FindHandler<IPointerClickHandler>(t.object);
  if (!handler) return;
  t.control = handler->gameObject();
  auto* sel = dynamic_cast<Selectable*>(handler);
  // A click handler that is not a Selectable has no switch of its own, so only the groups above it
  // decide.
  t.interactable = (!sel || sel->IsInteractable()) && EventSystem::IsInteractableInGroups(t.control);
  // The text's own rectangle is the fallback when the control has no hit target in this frame.
  Rect r = t.rect;
  const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  for (const HitTarget& h : frame.hits)
    if (h.object == t.control) {
      r = h.rect.Intersect(screen);
      if (h.hasClip) r = r.Intersect(h.clip);
    }
  t.tapPoint = r.center();
  GameObject* hit = TopHit(frame.hits, t.tapPoint);
  // Compares handlers, not objects, because the topmost hit may be a child of the control whose
  // clicks go to the same handler.
  t.reachable = hit && FindHandler<IPointerClickHandler>(hit) == handler;
}

std::string CollapseSpaces(std::string_view plain) {
  std::string out;
  bool space = false;
  for (char c : plain) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      // A space is only noted here and written before the next visible character, which trims both
      // ends: " a \n b " becomes "a b".
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

}  // namespace

std::string PlainShownText(std::string_view markup) {
  return CollapseSpaces(StripRichText(markup));
}

std::vector<ShownText> ShownTexts() {
  RenderFrame frame = CollectFrame();
  const float H = static_cast<float>(Screen::height());
  const Rect screen{0, 0, static_cast<float>(Screen::width()), H};
  std::vector<Rect> clips;  // y up
  std::vector<ShownText> out;
  for (const DrawItem& d : frame.items) {
    // Flips to y up: with H 1080, an item at y 100 and 50 high gets its lower edge at 930.
    const Rect r{d.x, H - (d.y + d.h), d.w, d.h};
    if (d.kind == DrawItem::Kind::PushClip) {
      // Storing the intersection means the last entry covers all the enclosing masks, and a pop
      // restores the outer one.
      clips.push_back(clips.empty() ? r : clips.back().Intersect(r));
      continue;
    }
    if (d.kind == DrawItem::Kind::PopClip) {
      if (!clips.empty()) clips.pop_back();
      continue;
    }
    if (d.kind != DrawItem::Kind::Text || !d.source || d.color.a <= 0.001f) continue;
    if (!Overlaps(r, screen) || (!clips.empty() && !Overlaps(r, clips.back()))) continue;
    ShownText t;
    // A label without rich text shows its markup as written.
    t.text = d.rich ? PlainShownText(d.text) : CollapseSpaces(d.text);
    if (t.text.empty()) continue;
    t.object = d.source;
    t.rect = r;
    t.item = d;
    FindControl(frame, t);
    out.push_back(std::move(t));
  }
  return out;
}

const ShownText* FindShownText(const std::vector<ShownText>& shown, std::string_view needle,
                               bool needTappable) {
  const std::string want = PlainShownText(needle);
  // An empty needle would be contained in every text, so it finds nothing.
  if (want.empty()) return nullptr;
  // The exact pass covers the whole list before the containing pass starts, so "Play" underneath
  // wins over "Play again" on top.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = shown.size(); i-- > 0;) {
      const ShownText& t = shown[i];
      if (needTappable && !t.tappable()) continue;
      if (pass == 0 ? t.text == want : t.text.find(want) != std::string::npos) return &t;
    }
  return nullptr;
}

}  // namespace qv
