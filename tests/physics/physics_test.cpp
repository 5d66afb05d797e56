/*
 * Checks which contact callbacks the 2D physics sends, to whom and in what order, and what its
 * circle query returns. The tests build objects in a headless world, run fixed steps and compare
 * what listener components recorded through a pointer to a container owned by the test. That
 * pointer has to be set before the first step that brings a contact, since the hooks use it
 * unchecked. The small scenes compare exact text logs, while the last test compares a random crowd
 * with a brute-force check of the collider pairs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Random.h"

#include "platform/engine/HeadlessApp.h"
#include "platform/physics/Physics2D.h"

namespace qv {
namespace {

// Writes one line per callback, receiver first: '>' for trigger enter, '<' for trigger exit, '#'
// for collision enter.
struct ContactLog : Component {
  QV_CLONEABLE(ContactLog)
  std::vector<std::string>* log = nullptr;
  bool destroyOther = false;
  void OnTriggerEnter(Collider2D* o) override {
    log->push_back(name() + ">" + o->name());
    // Removes the partner at once, in the middle of the contact callback, so the physics step must
    // cope with a collider vanishing under it.
    if (destroyOther) DestroyImmediate(o->gameObject());
  }
  void OnTriggerExit(Collider2D* o) override { log->push_back(name() + "<" + o->name()); }
  void OnCollisionEnter(Collider2D* o) override { log->push_back(name() + "#" + o->name()); }
};

GameObject* Body(const char* name, Vector2 at, float r, bool trigger, std::vector<std::string>* log) {
  auto* g = World::Create(name);
  g->transform.localPosition = at;
  auto* c = g->AddComponent<CircleCollider2D>();
  c->radius = r;
  c->isTrigger = trigger;
  g->AddComponent<ContactLog>()->log = log;
  return g;
}

// Two radii of 0.5 touch below a distance of 1: at x = 2.2 the bullet is 0.8 from the enemy. One
// trigger in the pair is enough for both sides to get trigger calls.
TEST(Physics, TriggerEnterAndExitPairsAreExact) {
  HeadlessApp app;
  std::vector<std::string> log;
  auto* bullet = Body("bullet", {0, 0}, 0.5f, true, &log);
  Body("enemy", {3, 0}, 0.5f, false, &log);
  app.FixedSteps(1);
  EXPECT_TRUE(log.empty());
  bullet->transform.localPosition = {2.2f, 0, 0};
  app.FixedSteps(3);  // stays overlapping: one enter each side, no repeats
  EXPECT_EQ(log, (std::vector<std::string>{"bullet>enemy", "enemy>bullet"}));
  bullet->transform.localPosition = {10, 0, 0};
  app.FixedSteps(2);
  EXPECT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2], "bullet<enemy");
  EXPECT_EQ(log[3], "enemy<bullet");
}

// With no trigger in the pair, the same 0.8 distance reports a collision instead.
TEST(Physics, SolidPairsReportCollisionEnter) {
  HeadlessApp app;
  std::vector<std::string> log;
  Body("enemy", {0, 0}, 0.5f, false, &log);
  Body("base", {0.8f, 0}, 0.5f, false, &log);
  app.FixedSteps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"enemy#base", "base#enemy"}));
}

TEST(Physics, RemovedWhileTouchingNeverCallsWithADanglingCollider) {
  HeadlessApp app;
  std::vector<std::string> log;
  auto* shield = Body("shield", {0, 0}, 0.5f, true, &log);
  shield->GetComponent<ContactLog>()->destroyOther = true;
  Body("enemy", {0.5f, 0}, 0.5f, false, &log);
  Ref<GameObject> other = Body("other", {20, 0}, 0.5f, false, &log);
  app.FixedSteps(3);
  // The enemy is gone before its own enter call is due, and the shield gets no exit for it either.
  EXPECT_EQ(log, (std::vector<std::string>{"shield>enemy"})) << "the enemy was removed by the first call";
  // This one touched nothing, so removing it must add no line.
  Destroy(other.get());
  app.FixedSteps(2);
  EXPECT_EQ(log.size(), 1u);
}

// Listens through its base class only.
struct InheritedLog : ContactLog {
  QV_CLONEABLE(InheritedLog)
};
// Overrides the exit hook alone, so an enter must leave no line from it.
struct ExitOnly : Component {
  QV_CLONEABLE(ExitOnly)
  std::vector<std::string>* log = nullptr;
  void OnTriggerExit(Collider2D* o) override { log->push_back("exit-only<" + o->name()); }
};

TEST(Physics, ContactHooksReachInheritedAndClonedListeners) {
  HeadlessApp app;
  std::vector<std::string> log;
  Body("enemy", {0, 0}, 0.5f, false, &log);
  auto* tmpl = World::Create("t");
  // The template stays inactive where its clone will stand, so a line from plain "t" would mean
  // that inactive objects take part.
  tmpl->SetActive(false);
  tmpl->transform.localPosition = {0.5f, 0, 0};
  tmpl->AddComponent<CircleCollider2D>()->isTrigger = true;
  tmpl->AddComponent<InheritedLog>()->log = &log;
  tmpl->AddComponent<ExitOnly>()->log = &log;
  GameObject* shot = Instantiate(tmpl);
  shot->SetActive(true);
  app.FixedSteps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"enemy>t(Clone)", "t(Clone)>enemy"}));
  shot->transform.localPosition = {10, 0, 0};
  app.FixedSteps(1);
  // Both listeners on the clone hear the exit, in the order they were added, and write to the same
  // log as the template's pointers.
  EXPECT_EQ(log, (std::vector<std::string>{"enemy>t(Clone)", "t(Clone)>enemy", "enemy<t(Clone)", "t(Clone)<enemy",
                                           "exit-only<enemy"}));
}

TEST(Physics, OverlapCircleAllReturnsEveryColliderOnTheMask) {
  HeadlessApp app;
  int enemy = Physics2D::NameToLayer("Enemy");
  auto* twin = World::Create("twin");
  twin->layer = enemy;
  twin->AddComponent<CircleCollider2D>()->radius = 0.3f;
  twin->AddComponent<BoxCollider2D>()->size = {1, 1};
  auto* far = World::Create("far");
  far->layer = enemy;
  far->transform.localPosition = {5, 0, 0};
  far->AddComponent<CircleCollider2D>();
  auto* wall = World::Create("wall");
  wall->AddComponent<BoxCollider2D>();
  // The mask has one bit per layer, so the wall at the same spot is left out here. The unmasked
  // query below counts it: two twin colliders plus the wall make 3.
  auto hits = Physics2D::OverlapCircleAll({0, 0}, 1.f, 1 << enemy);
  ASSERT_EQ(hits.size(), 2u) << "two colliders of one object are both returned";
  EXPECT_EQ(hits[0]->gameObject(), twin);
  EXPECT_EQ(hits[1]->gameObject(), twin);
  // The query reaches from x = 3.8 to 4.6, clear of the twin's box, which ends at 0.5.
  EXPECT_EQ(Physics2D::OverlapCircleAll({4.2f, 0}, 0.4f, 1 << enemy).size(), 1u);
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1.f).size(), 3u);
}

// What an object is told: (receiving object, other collider), entered minus left. An object with two
// colliders hears of a partner once per collider that touches it.
using Heard = std::multiset<std::pair<const GameObject*, const Collider2D*>>;
struct PairLog : Component {
  QV_CLONEABLE(PairLog)
  Heard* heard = nullptr;
  void OnTriggerEnter(Collider2D* o) override { heard->insert({gameObject(), o}); }
  void OnTriggerExit(Collider2D* o) override {
    auto it = heard->find({gameObject(), o});
    // Erasing through the iterator removes one entry. Erasing by value would drop all equal ones,
    // although a receiver with two colliders may hold the same partner twice.
    if (it != heard->end()) heard->erase(it);
  }
};

TEST(Physics, TheBroadPhaseFindsWhatTestingEveryPairFinds) {
  // A crowd on three layers (one ignoring itself, one ignoring another) with small circles and boxes,
  // boxes across many cells, one too large for the grid, objects with two colliders, and places right on
  // the cell lines, moved for a few steps. Every step the objects must have heard of exactly the pairs
  // that touch.
  HeadlessApp app(7);
  const int la = Physics2D::NameToLayer("BroadA"), lb = Physics2D::NameToLayer("BroadB"),
            lc = Physics2D::NameToLayer("BroadC");
  Physics2D::IgnoreLayerCollision(la, la);
  Physics2D::IgnoreLayerCollision(la, lc);
  Heard heard;
  std::vector<Collider2D*> all;
  std::vector<GameObject*> movers;
  // A fixed seed keeps the layout the same from run to run.
  Rng rng(99);
  auto place = [&](GameObject* g) {
    // One in four on an exact multiple of the cell size, the rest anywhere in a 60 x 40 field.
    const bool onLine = rng.Range(0, 4) == 0;
    const float x = onLine ? 3.f * static_cast<float>(rng.Range(-10, 10)) : rng.Range(-30.f, 30.f);
    const float y = onLine ? 3.f * static_cast<float>(rng.Range(-6, 6)) : rng.Range(-20.f, 20.f);
    g->transform.localPosition = {x, y, 0};
  };
  auto addCollider = [&](GameObject* g, bool box) {
    Collider2D* c;
    if (box) {
      auto* b = g->AddComponent<BoxCollider2D>();
      const bool wide = rng.Range(0, 10) == 0;
      b->size = wide ? Vector2{rng.Range(5.f, 25.f), rng.Range(0.5f, 8.f)}
                     : Vector2{rng.Range(0.2f, 2.f), rng.Range(0.2f, 2.f)};
      c = b;
    } else {
      auto* cc = g->AddComponent<CircleCollider2D>();
      cc->radius = rng.Range(0.1f, 1.5f);
      c = cc;
    }
    // PairLog overrides only the trigger hooks, so a contact between two solid colliders would go
    // unheard.
    c->isTrigger = true;
    c->offset = {rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f)};
    all.push_back(c);
  };
  for (int i = 0; i < 260; ++i) {
    auto* g = World::Create("c" + std::to_string(i));
    // Layer la meets only lb, because it ignores itself and lc; the other layer pairs stay active.
    g->layer = i % 3 == 0 ? la : i % 3 == 1 ? lb : lc;
    place(g);
    addCollider(g, rng.Range(0, 3) == 0);
    if (i % 17 == 0) addCollider(g, true);  // a second collider on the same object
    g->AddComponent<PairLog>()->heard = &heard;
    if (i % 2 == 0) movers.push_back(g);
  }
  auto* huge = World::Create("huge");  // wider than the grid takes
  huge->layer = lb;
  auto* hb = huge->AddComponent<BoxCollider2D>();
  hb->size = {400, 2};
  hb->isTrigger = true;
  huge->AddComponent<PairLog>()->heard = &heard;
  all.push_back(hb);

  for (int step = 0; step < 6; ++step) {
    // The step comes before the brute-force pass so that both judge the same positions. Heard
    // carries over between steps, so a missed exit shows up as a surplus entry later.
    app.FixedSteps(1);
    Heard expected;
    size_t touching = 0;
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) {
        Collider2D* a = all[i];
        Collider2D* b = all[j];
        // Colliders of one object never count as a pair, and ignored layers are left out as the
        // physics must do.
        if (a->gameObject() == b->gameObject() || Physics2D::GetIgnoreLayerCollision(a->Layer(), b->Layer())) continue;
        if (!a->Overlaps(*b)) continue;
        // Each touching pair is heard from both sides. If both colliders of one object touch b,
        // {object, b} goes in twice, which is why Heard is a multiset.
        expected.insert({a->gameObject(), b});
        expected.insert({b->gameObject(), a});
        ++touching;
      }
    // Without this, two nearly empty sets could agree and prove little.
    ASSERT_GT(touching, 50u) << "the crowd should touch a lot";
    EXPECT_EQ(heard, expected) << "step " << step;
    // Contacts are counted per collider pair, so this is half the number of entries in expected.
    EXPECT_EQ(Physics2D::ContactCount(), touching);
    // Only the even-numbered objects jump, so some contacts end, others begin and those between
    // resting objects must persist.
    for (auto* g : movers) place(g);
  }
  // The ignore flags are set through static calls, so they are taken back for tests that run
  // later.
  Physics2D::IgnoreLayerCollision(la, la, false);
  Physics2D::IgnoreLayerCollision(la, lc, false);
}
}  // namespace
}  // namespace qv
