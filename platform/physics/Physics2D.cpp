#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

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
  std::unordered_map<std::uint32_t, Collider2D*> byId;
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
  Ref<GameObject> alive(go);
  Ref<Collider2D> otherRef(other);
  const size_t n = go->components().size();
  for (size_t i = 0; i < n && alive && otherRef; ++i) {
    Component* c = go->components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (kind == 0) c->OnTriggerEnter(other);
    else if (kind == 1) c->OnTriggerExit(other);
    else c->OnCollisionEnter(other);
  }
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
  s.byId[id_] = this;
}

void Collider2D::OnDisable() {
  auto& s = P();
  if (slot_ >= 0 && slot_ < static_cast<int>(s.colliders.size()) && s.colliders[slot_] == this) {
    s.colliders[slot_] = nullptr;
    ++s.holes;
  }
  slot_ = -1;
  s.byId.erase(id_);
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

void Physics2D::Step() {
  auto& s = P();
  if (s.holes > s.colliders.size() / 2 && s.holes > 8) {
    std::vector<Collider2D*> live;
    for (auto* c : s.colliders)
      if (c) {
        c->slot_ = static_cast<int>(live.size());
        live.push_back(c);
      }
    s.colliders.swap(live);
    s.holes = 0;
  }
  // Broad phase: a uniform grid. Every collider is listed under each cell its bounds cover, as one sortable
  // key (cell, layer, item); inside a cell only groups of layers that may touch are paired, so a crowd of
  // enemies that ignore each other costs nothing. Pairs met in several cells are deduplicated by key.
  // Shapes are read from the transforms once per step; pair tests use these copies.
  struct Item {
    Bounds2D b;
    Collider2D* c;
    GameObject* go;
    Vector2 center;
    float radius;  // < 0: a box, with its extent in b
  };
  static thread_local std::vector<Item> items;
  static thread_local std::vector<std::uint64_t> keys;
  items.clear();
  keys.clear();
  constexpr float kCell = 2.f;
  constexpr std::uint32_t kHugeCell = 0xffffffffu;
  for (auto* c : s.colliders) {
    if (!c || c->gameObject()->IsDestroyPending()) continue;
    Item it{c->WorldBounds(), c, c->gameObject(), {}, -1.f};
    if (auto* circle = dynamic_cast<CircleCollider2D*>(c)) {
      it.center = {(it.b.minX + it.b.maxX) / 2, (it.b.minY + it.b.maxY) / 2};
      it.radius = (it.b.maxX - it.b.minX) / 2;
    }
    items.push_back(it);
  }
  auto cellOf = [](float v) {
    float q = std::floor(v / kCell);
    q = std::clamp(q, -32000.f, 32000.f);
    return static_cast<std::int32_t>(q);
  };
  for (std::uint32_t i = 0; i < items.size() && i < (1u << 24); ++i) {
    const Bounds2D& b = items[i].b;
    const std::uint64_t tail = (static_cast<std::uint64_t>(items[i].c->Layer() & 31) << 24) | i;
    std::int32_t x0 = cellOf(b.minX), x1 = cellOf(b.maxX), y0 = cellOf(b.minY), y1 = cellOf(b.maxY);
    // A huge collider goes to one catch-all cell that is tested against everything.
    if (x1 - x0 > 64 || y1 - y0 > 64) {
      keys.push_back((static_cast<std::uint64_t>(kHugeCell) << 32) | tail);
      continue;
    }
    for (auto y = y0; y <= y1; ++y)
      for (auto x = x0; x <= x1; ++x) {
        std::uint32_t cell = (static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) << 16) |
                             static_cast<std::uint16_t>(y);
        keys.push_back((static_cast<std::uint64_t>(cell) << 32) | tail);
      }
  }
  std::sort(keys.begin(), keys.end());

  static thread_local std::vector<std::uint64_t> now;
  now.clear();
  auto itemOf = [](std::uint64_t k) { return static_cast<std::uint32_t>(k & 0xffffffu); };
  auto layerOf = [](std::uint64_t k) { return static_cast<int>((k >> 24) & 31u); };
  auto test = [&](const Item& a, const Item& b) {
    if (b.b.minX > a.b.maxX || a.b.minX > b.b.maxX || b.b.minY > a.b.maxY || a.b.minY > b.b.maxY) return;
    if (a.go == b.go) return;
    if (a.radius >= 0 && b.radius >= 0) {
      float rr = a.radius + b.radius;
      if ((a.center - b.center).SqrMagnitude() > rr * rr) return;
    } else if (a.radius >= 0) {
      if (!CircleBox(a.center, a.radius, b.b)) return;
    } else if (b.radius >= 0) {
      if (!CircleBox(b.center, b.radius, a.b)) return;
    }  // two boxes: the bounds test above was exact
    now.push_back(PairKey(a.c->id_, b.c->id_));
  };
  size_t hugeBegin = keys.size();
  while (hugeBegin > 0 && (keys[hugeBegin - 1] >> 32) == kHugeCell) --hugeBegin;
  struct Group {
    size_t begin, end;
    int layer;
  };
  Group groups[Physics2D::kMaxLayers];
  for (size_t i = 0; i < hugeBegin;) {
    const std::uint64_t cell = keys[i] >> 32;
    int ng = 0;
    size_t j = i;
    while (j < hugeBegin && (keys[j] >> 32) == cell) {
      size_t g = j;
      int layer = layerOf(keys[j]);
      while (j < hugeBegin && (keys[j] >> 32) == cell && layerOf(keys[j]) == layer) ++j;
      groups[ng++] = {g, j, layer};
    }
    for (int ga = 0; ga < ng; ++ga)
      for (int gb = ga; gb < ng; ++gb) {
        if (GetIgnoreLayerCollision(groups[ga].layer, groups[gb].layer)) continue;
        for (size_t a = groups[ga].begin; a < groups[ga].end; ++a)
          for (size_t b = (ga == gb ? a + 1 : groups[gb].begin); b < groups[gb].end; ++b)
            test(items[itemOf(keys[a])], items[itemOf(keys[b])]);
      }
    i = j;
  }
  for (size_t h = hugeBegin; h < keys.size(); ++h) {
    const Item& a = items[itemOf(keys[h])];
    for (std::uint32_t k = 0; k < items.size(); ++k)
      if (k != itemOf(keys[h]) && !GetIgnoreLayerCollision(a.c->Layer(), items[k].c->Layer())) test(a, items[k]);
  }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());

  // Differences against the previous step: entered pairs and left pairs.
  std::vector<std::uint64_t> entered, left;
  std::set_difference(now.begin(), now.end(), s.contacts.begin(), s.contacts.end(), std::back_inserter(entered));
  std::set_difference(s.contacts.begin(), s.contacts.end(), now.begin(), now.end(), std::back_inserter(left));
  s.contacts = now;

  auto lookup = [&](std::uint32_t id) -> Collider2D* {
    auto it = s.byId.find(id);
    return it == s.byId.end() ? nullptr : it->second;
  };
  for (auto k : left) {
    Collider2D* a = lookup(static_cast<std::uint32_t>(k >> 32));
    Collider2D* b = lookup(static_cast<std::uint32_t>(k));
    if (!a || !b || !(a->isTrigger || b->isTrigger)) continue;
    Ref<Collider2D> ra(a), rb(b);
    Notify(a, b, 1);
    if (ra && rb && lookup(b->id_) == b) Notify(b, a, 1);
  }
  for (auto k : entered) {
    Collider2D* a = lookup(static_cast<std::uint32_t>(k >> 32));
    Collider2D* b = lookup(static_cast<std::uint32_t>(k));
    if (!a || !b) continue;
    int kind = (a->isTrigger || b->isTrigger) ? 0 : 2;
    Ref<Collider2D> ra(a), rb(b);
    Notify(a, b, kind);
    // The first callback may have disabled either side.
    if (ra && rb && lookup(a->id_) == a && lookup(b->id_) == b) Notify(b, a, kind);
  }
}

void Physics2D::Reset() {
  auto& s = P();
  s.colliders.clear();
  s.contacts.clear();
  s.byId.clear();
  s.holes = 0;
  // Layer names and the matrix stay: game code may cache layer indices for the whole run.
}

}  // namespace qv
