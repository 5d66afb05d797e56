/*
 * Walks the active object tree and turns it into a sorted list of draw items plus hit rectangles.
 * Visit passes its context (open batch, frame, group state, clip) down by value, so what one
 * subtree changes does not leak to its siblings. Canvas batches, sprites and world texts each get
 * a sort key, and after the walk the world list is sorted and flattened ahead of the screen list.
 * Draw items use window pixels with y down; hit rectangles are turned back to y up.
 */
#include "platform/ui/RenderCollector.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/SpriteRenderer.h"

namespace qv {
namespace {

struct Batch {
  std::vector<DrawItem> items;
  std::vector<HitTarget> hits;
};

struct Keyed {
  // seq grows in visiting order, so it settles ties of layer and order by tree position.
  int layer = 0, order = 0, seq = 0;
  DrawItem item;                  // when batch is null
  // Held by pointer because Ctx keeps a raw Batch* during the walk: the Keyed vectors may
  // reallocate as they grow, but the Batch itself stays put.
  std::unique_ptr<Batch> batch;   // a canvas drawn as a unit
};

class BatchEmitter : public UiEmitter {
 public:
  BatchEmitter(Batch& b, const Canvas* root, const Camera* cam, float screenH, GameObject* source)
      : b_(b), root_(root), cam_(cam), H_(screenH), source_(source) {
    if (root_->renderMode == RenderMode::ScreenSpace) {
      scale_ = Canvas::ScaleFactor();
    } else {
      Vector3 ls = root_->gameObject()->transform.lossyScale();
      // Window pixels per canvas unit. Only the x scale is used, so PixelScale gives a single
      // factor even when the canvas is scaled unevenly.
      scale_ = (cam_ ? cam_->PixelsPerUnit() : 1) * std::fabs(ls.x);
    }
  }
  Rect ToWindow(const Rect& r) const override {
    // The rect's top edge becomes the window y: at scale 1 in a window 1280 high, y 100 with
    // height 50 gives 1280 - 150 = 1130.
    if (root_->renderMode == RenderMode::ScreenSpace)
      return {r.x * scale_, H_ - (r.y + r.h) * scale_, r.w * scale_, r.h * scale_};
    // A negative scale can swap the two mapped corners, hence the min and max before the size is
    // taken.
    Vector2 a = Map({r.x, r.y}), c = Map({r.xMax(), r.yMax()});
    float x0 = std::min(a.x, c.x), x1 = std::max(a.x, c.x), y0 = std::min(a.y, c.y), y1 = std::max(a.y, c.y);
    return {x0, H_ - y1, x1 - x0, y1 - y0};
  }
  float PixelScale() const override { return scale_; }
  void Add(DrawItem item) override {
    if (!item.source) item.source = source_;
    b_.items.push_back(std::move(item));
  }

 private:
  Vector2 Map(Vector2 p) const {
    Vector3 w = root_->gameObject()->transform.TransformPoint({p.x, p.y, 0});
    return cam_ ? cam_->WorldToScreenPoint(w) : w.xy();
  }
  Batch& b_;
  const Canvas* root_;
  const Camera* cam_;
  float H_;
  GameObject* source_;
  float scale_ = 1;
};

struct Ctx {
  Batch* batch = nullptr;
  const Canvas* root = nullptr;
  UiFrame frame;
  GroupState group;
  bool hasClip = false;
  Rect clipWindow;  // y down
};

class Collector {
 public:
  Collector() : cam_(Camera::main()), W_(static_cast<float>(Screen::width())), H_(static_cast<float>(Screen::height())) {}

  RenderFrame Run() {
    for (auto& r : World::Roots())
      if (r->activeInHierarchy()) Visit(r.get(), Ctx{});
    RenderFrame f;
    if (cam_) f.clearColor = cam_->backgroundColor;
    std::stable_sort(world_.begin(), world_.end(), [](const Keyed& a, const Keyed& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      return a.seq < b.seq;
    });
    // Layers are not compared here; screen canvases rank by sortingOrder alone, then by tree
    // order.
    std::stable_sort(screen_.begin(), screen_.end(), [](const Keyed& a, const Keyed& b) {
      if (a.order != b.order) return a.order < b.order;
      return a.seq < b.seq;
    });
    // A batch is copied out as one unbroken run, so no other canvas or sprite can land between its
    // widgets. Hits are appended in the same order, which puts targets drawn later further back in
    // the list.
    auto take = [&](std::vector<Keyed>& list) {
      for (auto& k : list) {
        if (!k.batch) {
          f.items.push_back(std::move(k.item));
          continue;
        }
        for (auto& it : k.batch->items) f.items.push_back(std::move(it));
        for (auto& h : k.batch->hits) f.hits.push_back(h);
      }
    };
    take(world_);
    take(screen_);
    for (auto& it : f.items) {
      if (it.kind == DrawItem::Kind::Sprite) ++f.spriteCount;
      if (it.kind == DrawItem::Kind::Text) ++f.textCount;
    }
    return f;
  }

 private:
  // The sort key comes from c but the list comes from root, so a nested canvas with its own
  // sorting still competes in the world or screen list of the canvas that contains it.
  Batch* NewBatch(const Canvas* c, const Canvas* root) {
    Keyed k;
    k.layer = c->sortingLayer;
    k.order = c->sortingOrder;
    k.seq = seq_++;
    k.batch = std::make_unique<Batch>();
    Batch* b = k.batch.get();
    (root->renderMode == RenderMode::ScreenSpace ? screen_ : world_).push_back(std::move(k));
    return b;
  }

  void Visit(GameObject* g, Ctx ctx) {
    Batch* parentBatch = ctx.batch;
    bool opened = false;
    if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) {
      // The outermost enabled canvas starts a batch from its own root frame. A nested canvas opens
      // another only with overrideSorting; otherwise its widgets join the batch already open.
      if (!ctx.batch) {
        ctx.root = c;
        ctx.frame = c->RootFrame();
        ctx.batch = NewBatch(c, c);
        ctx.hasClip = false;
        opened = true;
      } else if (c->overrideSorting) {
        ctx.frame = ChildFrame(g, ctx.frame);
        ctx.batch = NewBatch(c, ctx.root);
        opened = true;
      }
    }
    // An object that opened a batch has its frame already; applying ChildFrame again would add its
    // offset and scale twice.
    if (ctx.batch && !opened) ctx.frame = ChildFrame(g, ctx.frame);
    if (!ctx.batch) {
      VisitWorld(g);
    } else {
      if (auto* grp = g->GetComponent<CanvasGroup>(); grp && grp->enabled()) {
        // The reset comes before this group's own values are applied, so it drops the ancestors'
        // state but keeps its own. Without it alphas multiply: 0.5 inside 0.5 gives 0.25.
        if (grp->ignoreParentGroups) ctx.group = {};
        ctx.group.alpha *= grp->alpha;
        ctx.group.interactable = ctx.group.interactable && grp->interactable;
        ctx.group.blocksRaycasts = ctx.group.blocksRaycasts && grp->blocksRaycasts;
      }
      BatchEmitter em(*ctx.batch, ctx.root, cam_, H_, g);
      // A fully transparent group emits no graphics but still yields hit targets while it blocks
      // raycasts. Children are visited either way, because a group below may ignore its parents
      // and be visible.
      if (ctx.group.alpha > 0.001f || ctx.group.blocksRaycasts) {
        for (auto& comp : g->components()) {
          auto* gr = dynamic_cast<Graphic*>(comp.get());
          if (!gr || !gr->enabled()) continue;
          if (ctx.group.alpha > 0.001f) gr->Emit(ctx.frame, ctx.group.alpha, em);
          if (gr->raycastTarget) {
            Rect w = em.ToWindow(ctx.frame.rect());
            HitTarget h;
            h.object = g;
            // Undoes the flip made by ToWindow: a window rect at y 1130 with height 50 in a 1280
            // high window returns to y 100.
            h.rect = {w.x, H_ - (w.y + w.h), w.w, w.h};
            h.hasClip = ctx.hasClip;
            if (ctx.hasClip) h.clip = {ctx.clipWindow.x, H_ - ctx.clipWindow.yMax(), ctx.clipWindow.w, ctx.clipWindow.h};
            h.blocksRaycasts = ctx.group.blocksRaycasts;
            h.interactable = ctx.group.interactable;
            ctx.batch->hits.push_back(h);
          }
        }
      }
      // The clip is pushed after the object's own graphics, so it limits only the children. Push
      // and pop must stay paired around VisitChildren, and the return keeps the children from
      // being visited twice.
      if (auto* m = g->GetComponent<RectMask>(); m && m->enabled()) {
        Rect w = em.ToWindow(ctx.frame.rect());
        // A mask inside another narrows the clip to their overlap. y is negated on the way in and
        // out: window y 100 with height 50 becomes -150, and the last step restores the window
        // form.
        if (ctx.hasClip) {
          Rect a{ctx.clipWindow.x, -ctx.clipWindow.yMax(), ctx.clipWindow.w, ctx.clipWindow.h};
          Rect b{w.x, -w.yMax(), w.w, w.h};
          Rect i = a.Intersect(b);
          w = {i.x, -i.yMax(), i.w, i.h};
        }
        ctx.hasClip = true;
        ctx.clipWindow = w;
        DrawItem push;
        push.kind = DrawItem::Kind::PushClip;
        push.x = w.x, push.y = w.y, push.w = w.w, push.h = w.h;
        ctx.batch->items.push_back(push);
        VisitChildren(g, ctx);
        DrawItem pop;
        pop.kind = DrawItem::Kind::PopClip;
        ctx.batch->items.push_back(pop);
        return;
      }
    }
    VisitChildren(g, ctx);
    (void)parentBatch;
  }

  void VisitChildren(GameObject* g, const Ctx& ctx) {
    for (auto& ch : g->children())
      if (ch->activeInHierarchy() && !ch->IsDestroyPending()) Visit(ch.get(), ctx);
  }

  void VisitWorld(GameObject* g) {
    // EmitSprite and EmitText use cam_ unchecked and rely on this test.
    if (!cam_) return;
    for (auto& comp : g->components()) {
      if (auto* s = dynamic_cast<SpriteRenderer*>(comp.get()); s && s->enabled()) EmitSprite(*s);
      else if (auto* t = dynamic_cast<WorldText*>(comp.get()); t && t->enabled()) EmitText(*t);
    }
  }

  void EmitSprite(const SpriteRenderer& s) {
    if (s.sprite.empty() || s.color.a <= 0.001f) return;
    int id = SpriteLibrary::Id(s.sprite);
    if (id < 0) return;
    const SpriteInfo* info = SpriteLibrary::Info(id);
    const Transform& t = s.gameObject()->transform;
    Vector3 ls = t.lossyScale();
    Vector2 base = s.BaseSize();
    float ppu = cam_->PixelsPerUnit();
    // Sizes take the absolute scale; the sign is handled by the pivot offset and the flip flags.
    float w = base.x * std::fabs(ls.x) * ppu, h = base.y * std::fabs(ls.y) * ppu;
    if (w < 0.01f || h < 0.01f) return;
    float rot = t.rotation();
    // The sprite's pivot sits on the object's position; the draw rotates around the rect centre.
    float ox = (0.5f - info->pivot.x) * w * (ls.x < 0 ? -1 : 1), oy = (0.5f - info->pivot.y) * h * (ls.y < 0 ? -1 : 1);
    // Turns the offset from pivot to centre along with the sprite: width 100 and pivot x 0 give an
    // offset of (50, 0), which at 90 degrees becomes (0, 50).
    float cr = std::cos(rot * kDeg2Rad), sr = std::sin(rot * kDeg2Rad);
    Vector2 c = cam_->WorldToScreenPoint(t.position());
    c += Vector2{ox * cr - oy * sr, ox * sr + oy * cr};
    Keyed k;
    k.layer = s.sortingLayer;
    k.order = s.sortingOrder;
    k.seq = seq_++;
    DrawItem& d = k.item;
    d.kind = DrawItem::Kind::Sprite;
    d.sprite = id;
    // Goes from the centre in y-up pixels to the top-left corner in y-down pixels.
    d.x = c.x - w / 2, d.y = H_ - c.y - h / 2, d.w = w, d.h = h;
    // Flipping the y axis reverses the sense of rotation, hence the minus sign.
    d.angle = -rot;
    // A negative scale mirrors the sprite, so together with flipX the two cancel out.
    d.flipX = s.flipX != (ls.x < 0);
    d.flipY = s.flipY != (ls.y < 0);
    d.color = s.color;
    world_.push_back(std::move(k));
  }

  void EmitText(const WorldText& t) {
    if (t.text.empty() || t.color.a <= 0.001f) return;
    const Transform& tr = t.gameObject()->transform;
    Vector2 c = cam_->WorldToScreenPoint(tr.position());
    Keyed k;
    k.layer = t.sortingLayer;
    k.order = t.sortingOrder;
    k.seq = seq_++;
    DrawItem& d = k.item;
    d.kind = DrawItem::Kind::Text;
    // World text has no box: x and y are the projected object position, and the size stays zero.
    d.x = c.x, d.y = H_ - c.y, d.w = 0, d.h = 0;
    d.text = t.text;
    d.fontPx = t.fontSize * cam_->PixelsPerUnit() * std::fabs(tr.lossyScale().y);
    d.align = t.alignment;
    d.wrap = false;
    d.rich = t.richText;
    d.bold = t.bold;
    d.shadow = t.shadow;
    d.color = t.color;
    d.source = t.gameObject();
    world_.push_back(std::move(k));
  }

  const Camera* cam_;
  float W_, H_;
  int seq_ = 0;
  std::vector<Keyed> world_, screen_;
};

}  // namespace

// A new Collector for each call starts with empty lists and seq at 0, and reads the camera and
// window size afresh.
RenderFrame CollectFrame() { return Collector().Run(); }

}  // namespace qv
