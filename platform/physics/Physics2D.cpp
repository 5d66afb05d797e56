#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/engine/World.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

struct PhysicsState {
  std::vector<Collider2D*> colliders;  // slot order; holes are null
  std::vector<std::string> layerNames{"Default"};
  std::uint32_t ignore[Physics2D::kMaxLayers] = {};
  std::uint32_t nextId = 1;
  std::vector<std::uint64_t> contacts;  // sorted pair keys (low id, high id)
  std::vector<std::uint32_t> ids;      // id of each slot (kept for holes), increasing
  bool installed = false;
  size_t holes = 0;
};

PhysicsState& P() {
  static PhysicsState s;
  return s;
}

void Install() {
  if (P().installed) return;
  P().installed = true;
  World::AddFixedStepSystem(&P(), [] { Physics2D::Step(); }, [] { Physics2D::Reset(); });
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

float MaxScale(const Collider2D& c) {
  Vector3 s = c.transform().lossyScale();
  return std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleBox(Vector2 c, float r, const Bounds2D& b) {
  float cx = std::clamp(c.x, b.minX, b.maxX), cy = std::clamp(c.y, b.minY, b.maxY);
  float dx = c.x - cx, dy = c.y - cy;
  return dx * dx + dy * dy <= r * r;
}

void Notify(Collider2D* self, Collider2D* other, int kind) {
  // Components are only ever removed with their object, so indices stay valid while the object lives;
  // a callback may remove either object, which the lifetime tokens tell.
  GameObject* go = self->gameObject();
  auto wants = [kind](const Component* c) {
    return kind == 0 ? c->hooks_.triggerEnter : kind == 1 ? c->hooks_.triggerExit : c->hooks_.collisionEnter;
  };
  // Most contacts reach objects where only the projectile side listens: nothing to call, nothing to watch.
  const std::uint8_t bit = kind == 0 ? GameObject::kContactEnter : kind == 1 ? GameObject::kContactExit
                                                                             : GameObject::kContactCollision;
  if (!(go->contactHooks_ & bit)) return;
  auto call = [&](Component* c) {
    if (!wants(c) || !c->isActiveAndEnabled()) return;
    if (kind == 0) c->OnTriggerEnter(other);
    else if (kind == 1) c->OnTriggerExit(other);
    else c->OnCollisionEnter(other);
  };
  // Both are live on entry (the callers check), so a lone listener needs no watch over them.
  const size_t first = go->contactFirst_, n = std::min<size_t>(go->components().size(), go->contactEnd_);
  if (first + 1 == n) {
    call(go->components()[first].get());
    return;
  }
  Ref<GameObject> alive(go);
  Ref<Collider2D> otherRef(other);
  for (size_t i = first; i < n && alive && otherRef; ++i) call(go->components()[i].get());
}

}  // namespace

Vector2 Collider2D::WorldCenter() const {
  Vector3 s = transform().lossyScale();
  Vector3 p = transform().position();
  return {p.x + offset.x * s.x, p.y + offset.y * s.y};
}

void Collider2D::OnEnable() {
  Install();
  auto& s = P();
  id_ = s.nextId++;
  slot_ = static_cast<int>(s.colliders.size());
  s.colliders.push_back(this);
  s.ids.push_back(id_);
}

void Collider2D::OnDisable() {
  auto& s = P();
  if (slot_ >= 0 && slot_ < static_cast<int>(s.colliders.size()) && s.colliders[slot_] == this) {
    s.colliders[slot_] = nullptr;
    ++s.holes;
  }
  slot_ = -1;
  // Drop this collider's pairs quietly.
  std::erase_if(s.contacts, [id = id_](std::uint64_t k) {
    return static_cast<std::uint32_t>(k >> 32) == id || static_cast<std::uint32_t>(k) == id;
  });
}

float CircleCollider2D::WorldRadius() const { return radius * MaxScale(*this); }

Bounds2D CircleCollider2D::WorldBounds() const {
  Vector2 c = WorldCenter();
  float r = WorldRadius();
  return {c.x - r, c.y - r, c.x + r, c.y + r};
}
bool CircleCollider2D::OverlapsCircle(Vector2 center, float r) const {
  float rr = WorldRadius() + r;
  return (WorldCenter() - center).SqrMagnitude() <= rr * rr;
}
bool CircleCollider2D::Overlaps(const Collider2D& other) const {
  return other.OverlapsCircle(WorldCenter(), WorldRadius());
}

Bounds2D BoxCollider2D::WorldBounds() const {
  Vector2 c = WorldCenter();
  Vector3 s = transform().lossyScale();
  float hx = std::fabs(size.x * s.x) / 2, hy = std::fabs(size.y * s.y) / 2;
  return {c.x - hx, c.y - hy, c.x + hx, c.y + hy};
}
bool BoxCollider2D::OverlapsCircle(Vector2 center, float r) const { return CircleBox(center, r, WorldBounds()); }
bool BoxCollider2D::Overlaps(const Collider2D& other) const {
  if (auto* c = dynamic_cast<const CircleCollider2D*>(&other)) return c->Overlaps(*this);
  Bounds2D a = WorldBounds(), b = other.WorldBounds();
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

int Physics2D::NameToLayer(const std::string& name) {
  auto& n = P().layerNames;
  for (size_t i = 0; i < n.size(); ++i)
    if (n[i] == name) return static_cast<int>(i);
  if (n.size() >= kMaxLayers) {
    Log::Error("physics: no room for layer '", name, "'");
    return 0;
  }
  n.push_back(name);
  return static_cast<int>(n.size() - 1);
}
std::string Physics2D::LayerToName(int layer) {
  auto& n = P().layerNames;
  return layer >= 0 && layer < static_cast<int>(n.size()) ? n[layer] : std::string();
}
int Physics2D::GetMask(std::initializer_list<const char*> names) {
  int m = 0;
  for (auto* n : names) m |= 1 << NameToLayer(n);
  return m;
}
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return;
  auto& s = P();
  if (ignore) {
    s.ignore[a] |= 1u << b;
    s.ignore[b] |= 1u << a;
  } else {
    s.ignore[a] &= ~(1u << b);
    s.ignore[b] &= ~(1u << a);
  }
}
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return false;
  return (P().ignore[a] >> b) & 1u;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
  std::vector<Collider2D*> out;
  for (auto* c : P().colliders) {
    if (!c || !(layerMask & (1 << c->Layer()))) continue;
    if (c->gameObject()->IsDestroyPending()) continue;
    if (c->OverlapsCircle(center, radius)) out.push_back(c);
  }
  return out;
}
Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
  for (auto* c : P().colliders) {
    if (!c || !(layerMask & (1 << c->Layer())) || c->gameObject()->IsDestroyPending()) continue;
    if (c->OverlapsCircle(center, radius)) return c;
  }
  return nullptr;
}

size_t Physics2D::ColliderCount() { return P().colliders.size() - P().holes; }
size_t Physics2D::ContactCount() { return P().contacts.size(); }

namespace {

// Slot of a live collider with this id, or nullptr. Slots are handed out in id order and only compacted
// together with `ids`, so the id column is strictly increasing and a binary search finds the slot.
Collider2D* LiveById(std::uint32_t id) {
  auto& s = P();
  size_t n = s.ids.size();
  if (n == 0) return nullptr;
  // Branch-free lower bound: the ids of one step come in no useful order, so a branching search would
  // mispredict at every halving.
  const std::uint32_t* base = s.ids.data();
  while (n > 1) {
    const size_t half = n / 2;
    base = base[half] < id ? base + half : base;
    n -= half;
  }
  const size_t at = static_cast<size_t>(base - s.ids.data()) + (*base < id ? 1 : 0);
  if (at >= s.ids.size() || s.ids[at] != id) return nullptr;
  return s.colliders[at];
}

// The collider in `slot` when it is still the live one with this id (the usual case within one step),
// else the id lookup.
Collider2D* LiveAt(int slot, std::uint32_t id) {
  auto& s = P();
  if (slot >= 0 && static_cast<size_t>(slot) < s.colliders.size()) {
    Collider2D* c = s.colliders[static_cast<size_t>(slot)];
    if (c && c->id_ == id) return c;
  }
  return LiveById(id);
}

// A pair found this step: its key and where its two colliders sit (low id first).
struct Found {
  std::uint64_t key;
  int slotLow, slotHigh;
};
struct ByKey {
  static std::uint64_t K(const Found& f) { return f.key; }
  static std::uint64_t K(std::uint64_t k) { return k; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const { return K(a) < K(b); }
};

// A collider's shape for one step, read from its transform once; the pair tests use these copies.
struct Shape {
  float minX, minY, maxX, maxY;
  float cx, cy, r;  // r < 0: a box, exactly its bounds
};

// World bounds exactly as WorldBounds() computes them, with one walk up the transform chain for the two
// built-in shapes; any other collider class answers through its own override.
void ShapeOf(Collider2D* c, Shape& sh) {
  const std::type_info& type = typeid(*c);
  if (&type == &typeid(CircleCollider2D) || &type == &typeid(BoxCollider2D)) {
    Vector3 p, sc;
    c->transform().WorldPositionAndScale(p, sc);
    const Vector2 ctr{p.x + c->offset.x * sc.x, p.y + c->offset.y * sc.y};
    if (&type == &typeid(CircleCollider2D)) {
      const float r = static_cast<CircleCollider2D*>(c)->radius * std::max(std::fabs(sc.x), std::fabs(sc.y));
      sh.minX = ctr.x - r, sh.minY = ctr.y - r, sh.maxX = ctr.x + r, sh.maxY = ctr.y + r;
      sh.cx = (sh.minX + sh.maxX) / 2, sh.cy = (sh.minY + sh.maxY) / 2;
      sh.r = (sh.maxX - sh.minX) / 2;
    } else {
      const Vector2 size = static_cast<BoxCollider2D*>(c)->size;
      const float hx = std::fabs(size.x * sc.x) / 2, hy = std::fabs(size.y * sc.y) / 2;
      sh.minX = ctr.x - hx, sh.minY = ctr.y - hy, sh.maxX = ctr.x + hx, sh.maxY = ctr.y + hy;
      sh.r = -1.f;
    }
    return;
  }
  const Bounds2D b = c->WorldBounds();
  sh.minX = b.minX, sh.minY = b.minY, sh.maxX = b.maxX, sh.maxY = b.maxY;
  sh.r = -1.f;
  if (dynamic_cast<CircleCollider2D*>(c)) {
    sh.cx = (b.minX + b.maxX) / 2, sh.cy = (b.minY + b.maxY) / 2;
    sh.r = (b.maxX - b.minX) / 2;
  }
}

// The exact narrow test on the step's shapes.
inline bool ShapesTouch(const Shape& a, const Shape& b) {
  if (b.minX > a.maxX || a.minX > b.maxX || b.minY > a.maxY || a.minY > b.maxY) return false;
  if (a.r >= 0 && b.r >= 0) {
    const float rr = a.r + b.r, dx = a.cx - b.cx, dy = a.cy - b.cy;
    return dx * dx + dy * dy <= rr * rr;
  }
  if (a.r >= 0) return CircleBox({a.cx, a.cy}, a.r, {b.minX, b.minY, b.maxX, b.maxY});
  if (b.r >= 0) return CircleBox({b.cx, b.cy}, b.r, {a.minX, a.minY, a.maxX, a.maxY});
  return true;  // two boxes: the bounds test was exact
}

}  // namespace

void Physics2D::Step() {
  auto& s = P();
  if (s.holes > s.colliders.size() / 2 && s.holes > 8) {
    std::vector<Collider2D*> live;
    std::vector<std::uint32_t> liveIds;
    for (auto* c : s.colliders)
      if (c) {
        c->slot_ = static_cast<int>(live.size());
        live.push_back(c);
        liveIds.push_back(c->id_);
      }
    s.colliders.swap(live);
    s.ids.swap(liveIds);
    s.holes = 0;
  }
  // Broad phase: a uniform grid. Every collider is listed under each cell its bounds cover; the cells are
  // bucketed by a hash (one counting pass, no sort), and inside a bucket only entries of the same cell
  // whose layers may touch are paired. A pair covering several cells is reported only by the cell that
  // holds the lower-left corner of the overlap of their bounds. Colliders whose layer touches none of the
  // layers present are left out. Shapes are read from the transforms once per step into flat arrays.
  struct Who {
    Collider2D* c;
    GameObject* go;
  };
  struct Cells {
    std::int16_t x0, y0, x1, y1;
  };
  // The item's lower-left cell rides along, so the corner rule below rejects a pair without a visit to
  // either item.
  struct Entry {
    std::uint32_t cell, item;
    std::int16_t x0, y0;
    std::uint8_t layer;
  };
  static thread_local std::vector<Shape> shapes;
  static thread_local std::vector<Who> who;
  static thread_local std::vector<std::uint8_t> layerOf;
  static thread_local std::vector<Cells> cells;
  static thread_local std::vector<Entry> entries, sorted;
  static thread_local std::vector<std::uint32_t> huge, bucketStart, fill, order;
  const size_t nc = s.colliders.size();
  shapes.resize(nc);
  who.resize(nc);
  layerOf.resize(nc);
  std::uint32_t n = 0;
  std::uint32_t present = 0;
  std::uint32_t layerCount[Physics2D::kMaxLayers + 1] = {};
  Collider2D* const* const C = s.colliders.data();
  for (size_t k = 0; k < nc; ++k) {
    // The colliders and their objects lie all over the heap: ask for them a few slots ahead.
    if (k + 8 < nc && C[k + 8]) __builtin_prefetch(C[k + 8]);
    if (k + 4 < nc && C[k + 4]) PrefetchObject(C[k + 4]->gameObject());
    Collider2D* c = C[k];
    if (!c) continue;
    GameObject* go = c->gameObject();
    if (go->IsDestroyPending()) continue;
    const auto layer = static_cast<std::uint8_t>(go->layer & 31);
    ShapeOf(c, shapes[n]);
    who[n] = {c, go};
    layerOf[n] = layer;
    present |= 1u << layer;
    ++layerCount[layer + 1];
    ++n;
  }
  // floor(v / kCell) clamped to +-32000: clamping first gives the same cell, and inside that range a
  // truncation corrected downwards is the floor.
  constexpr float kCell = 3.f;
  auto cellOf = [](float v) {
    const float q = std::clamp(v * (1 / kCell), -32000.f, 32000.f);
    const std::int32_t t = static_cast<std::int32_t>(q);
    return static_cast<std::int16_t>(t - (static_cast<float>(t) > q ? 1 : 0));
  };
  auto pack = [](std::int32_t x, std::int32_t y) {
    return (static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) << 16) | static_cast<std::uint16_t>(y);
  };
  // Items by layer (each layer in item order), so the entries come out grouped by layer and one stable
  // counting pass by bucket keeps that grouping: inside a bucket whole runs of layers that ignore each
  // other are skipped at once.
  for (int l = 0; l < Physics2D::kMaxLayers; ++l) layerCount[l + 1] += layerCount[l];
  order.resize(n);
  for (std::uint32_t i = 0; i < n; ++i) order[layerCount[layerOf[i]]++] = i;
  cells.resize(n);
  huge.clear();
  size_t entryCount = 0;
  std::uint32_t gridded = 0;
  for (std::uint32_t k = 0; k < n; ++k) {
    const std::uint32_t i = order[k];
    if ((~s.ignore[layerOf[i]] & present) == 0) continue;  // can touch nothing here
    const Shape& sh = shapes[i];
    const Cells cr{cellOf(sh.minX), cellOf(sh.minY), cellOf(sh.maxX), cellOf(sh.maxY)};
    // A huge collider is kept apart and tested against everything.
    if (cr.x1 - cr.x0 > 64 || cr.y1 - cr.y0 > 64) {
      huge.push_back(i);
      continue;
    }
    cells[i] = cr;
    order[gridded++] = i;
    entryCount += static_cast<size_t>((cr.x1 - cr.x0 + 1) * (cr.y1 - cr.y0 + 1));
  }
  entries.resize(entryCount + 3);  // room for the spare writes below
  {
    Entry* out = entries.data();
    for (std::uint32_t k = 0; k < gridded; ++k) {
      const std::uint32_t i = order[k];
      const Cells cr = cells[i];
      const std::uint8_t layer = layerOf[i];
      const int dx = cr.x1 - cr.x0, dy = cr.y1 - cr.y0;
      if (dx <= 1 && dy <= 1) {
        // Up to 2 x 2 cells (nearly every collider), in row order without a loop: a cell the collider
        // does not cover is written and then overwritten by the next, or left past the end.
        *out = {pack(cr.x0, cr.y0), i, cr.x0, cr.y0, layer};
        out += 1;
        *out = {pack(cr.x1, cr.y0), i, cr.x0, cr.y0, layer};
        out += dx;
        *out = {pack(cr.x0, cr.y1), i, cr.x0, cr.y0, layer};
        out += dy;
        *out = {pack(cr.x1, cr.y1), i, cr.x0, cr.y0, layer};
        out += dx & dy;
        continue;
      }
      for (std::int32_t y = cr.y0; y <= cr.y1; ++y)
        for (std::int32_t x = cr.x0; x <= cr.x1; ++x) *out++ = {pack(x, y), i, cr.x0, cr.y0, layer};
    }
  }
  entries.resize(entryCount);
  unsigned bits = 4;
  while ((1u << bits) < entries.size()) ++bits;
  const std::uint32_t nb = 1u << bits;
  auto bucketOf = [bits](std::uint32_t cell) { return (cell * 0x9E3779B1u) >> (32 - bits); };
  bucketStart.assign(nb + 1, 0);
  for (const Entry& e : entries) ++bucketStart[bucketOf(e.cell) + 1];
  for (std::uint32_t k = 0; k < nb; ++k) bucketStart[k + 1] += bucketStart[k];
  sorted.resize(entries.size());
  fill.assign(bucketStart.begin(), bucketStart.end() - 1);
  // The bounds ride along in columns in bucket order, so the pair test below reads four at once. Four
  // spare slots at the end let the last group of four be loaded whole.
  static thread_local std::vector<float> colMinX, colMinY, colMaxX, colMaxY;
  for (auto* col : {&colMinX, &colMinY, &colMaxX, &colMaxY}) col->resize(entries.size() + 4);
  for (const Entry& e : entries) {
    const std::uint32_t at = fill[bucketOf(e.cell)]++;
    sorted[at] = e;
    const Shape& sh = shapes[e.item];
    colMinX[at] = sh.minX, colMinY[at] = sh.minY, colMaxX[at] = sh.maxX, colMaxY[at] = sh.maxY;
  }

  static thread_local std::vector<Found> now;
  now.clear();
  // Plain pointers for the pair loops: the thread-local vectors would be looked up again on every pass.
  const Entry* const S = sorted.data();
  const Shape* const SH = shapes.data();
  const Who* const W = who.data();
  auto found = [&](std::uint32_t ia, std::uint32_t ib) {
    if (W[ia].go == W[ib].go) return;
    const Collider2D* a = W[ia].c;
    const Collider2D* b = W[ib].c;
    if (a->id_ < b->id_) now.push_back({PairKey(a->id_, b->id_), a->slot_, b->slot_});
    else now.push_back({PairKey(a->id_, b->id_), b->slot_, a->slot_});
  };
  auto runEnd = [S](std::uint32_t from, std::uint32_t end) {
    const std::uint8_t layer = S[from].layer;
    while (from < end && S[from].layer == layer) ++from;
    return from;
  };
  // The buckets worth a look, listed without branches (most hold one entry or none, in no pattern a
  // predictor could learn). Layers come in runs, so equal first and last layers mean a bucket of one
  // layer; crowds of a layer that ignores itself (walking enemies) fill many buckets and have no pair.
  static thread_local std::vector<std::uint32_t> busy;
  busy.resize(nb);
  const std::uint32_t* const BS = bucketStart.data();
  std::uint32_t* const BZ = busy.data();
  std::uint32_t ignore[Physics2D::kMaxLayers];
  std::copy(std::begin(s.ignore), std::end(s.ignore), ignore);
  std::uint32_t nbusy = 0;
  for (std::uint32_t k = 0; k < nb; ++k) {
    BZ[nbusy] = k;
    nbusy += BS[k + 1] - BS[k] >= 2;
  }
  for (std::uint32_t q = 0; q < nbusy; ++q) {
    const std::uint32_t k = BZ[q];
    const std::uint32_t begin = BS[k], end = BS[k + 1];
    const std::uint8_t firstLayer = S[begin].layer;
    if (S[end - 1].layer == firstLayer && ((ignore[firstLayer] >> firstLayer) & 1u)) continue;
    for (std::uint32_t ga = begin, gaEnd; ga < end; ga = gaEnd) {
      gaEnd = runEnd(ga, end);
      const std::uint32_t mask = ignore[S[ga].layer];
      for (std::uint32_t gb = ga, gbEnd; gb < end; gb = gbEnd) {
        gbEnd = runEnd(gb, end);
        if ((mask >> S[gb].layer) & 1u) continue;
        for (std::uint32_t ea = ga; ea < gaEnd; ++ea) {
          const Entry& A = S[ea];
          const Shape& sa = SH[A.item];
          // Overlapping bounds share exactly one lower-left corner cell (the cell of the larger minimum,
          // as the cell grows with the coordinate); the other shared cells skip the pair.
          auto tryPair = [&](std::uint32_t eb) {
            const Entry& B = S[eb];
            if (B.cell != A.cell || pack(std::max(A.x0, B.x0), std::max(A.y0, B.y0)) != A.cell) return;
            if (ShapesTouch(sa, SH[B.item])) found(A.item, B.item);
          };
          std::uint32_t eb = gb == ga ? ea + 1 : gb;
#if defined(__SSE2__)
          // Bounds first, four partners at a time: nearly all fail, and a failed group costs no branch per
          // partner. !(x > y) keeps the scalar test's answer for every value.
          const __m128 aMinX = _mm_set1_ps(sa.minX), aMinY = _mm_set1_ps(sa.minY);
          const __m128 aMaxX = _mm_set1_ps(sa.maxX), aMaxY = _mm_set1_ps(sa.maxY);
          for (; eb < gbEnd; eb += 4) {
            const __m128 m = _mm_and_ps(
                _mm_and_ps(_mm_cmpngt_ps(_mm_loadu_ps(&colMinX[eb]), aMaxX),
                           _mm_cmpngt_ps(aMinX, _mm_loadu_ps(&colMaxX[eb]))),
                _mm_and_ps(_mm_cmpngt_ps(_mm_loadu_ps(&colMinY[eb]), aMaxY),
                           _mm_cmpngt_ps(aMinY, _mm_loadu_ps(&colMaxY[eb]))));
            unsigned bits = static_cast<unsigned>(_mm_movemask_ps(m));
            if (gbEnd - eb < 4) bits &= (1u << (gbEnd - eb)) - 1;
            while (bits) {
              tryPair(eb + static_cast<std::uint32_t>(__builtin_ctz(bits)));
              bits &= bits - 1;
            }
          }
#else
          for (; eb < gbEnd; ++eb) tryPair(eb);
#endif
        }
      }
    }
  }
  for (std::uint32_t h : huge) {
    const std::uint32_t mask = s.ignore[layerOf[h]];
    for (std::uint32_t k = 0; k < n; ++k)
      if (k != h && !((mask >> layerOf[k]) & 1u) && ShapesTouch(SH[h], SH[k])) found(h, k);
  }
  std::sort(now.begin(), now.end(), ByKey());
  now.erase(std::unique(now.begin(), now.end(), [](const Found& a, const Found& b) { return a.key == b.key; }),
            now.end());

  // Differences against the previous step: entered pairs and left pairs.
  static thread_local std::vector<Found> entered;
  static thread_local std::vector<std::uint64_t> left;
  entered.clear();
  left.clear();
  std::set_difference(now.begin(), now.end(), s.contacts.begin(), s.contacts.end(), std::back_inserter(entered),
                      ByKey());
  std::set_difference(s.contacts.begin(), s.contacts.end(), now.begin(), now.end(), std::back_inserter(left),
                      ByKey());
  s.contacts.resize(now.size());
  for (size_t i = 0; i < now.size(); ++i) s.contacts[i] = now[i].key;

  for (auto k : left) {
    Collider2D* a = LiveById(static_cast<std::uint32_t>(k >> 32));
    Collider2D* b = LiveById(static_cast<std::uint32_t>(k));
    if (!a || !b || !(a->isTrigger || b->isTrigger)) continue;
    const std::uint32_t idA = a->id_, idB = b->id_;
    Notify(a, b, 1);
    // The first callback may have disabled or removed either side: the registry tells without touching
    // them (a collider leaves it before it is freed, and ids are never handed out twice).
    if (LiveById(idA) == a && LiveById(idB) == b) Notify(b, a, 1);
  }
  for (const Found& f : entered) {
    const std::uint32_t idA = static_cast<std::uint32_t>(f.key >> 32), idB = static_cast<std::uint32_t>(f.key);
    Collider2D* a = LiveAt(f.slotLow, idA);
    Collider2D* b = LiveAt(f.slotHigh, idB);
    if (!a || !b) continue;
    int kind = (a->isTrigger || b->isTrigger) ? 0 : 2;
    Notify(a, b, kind);
    if (LiveAt(f.slotLow, idA) == a && LiveAt(f.slotHigh, idB) == b) Notify(b, a, kind);
  }
}

void Physics2D::Reset() {
  auto& s = P();
  s.colliders.clear();
  s.contacts.clear();
  s.ids.clear();
  s.holes = 0;
  // Layer names and the matrix stay: game code may cache layer indices for the whole run.
}

}  // namespace qv
