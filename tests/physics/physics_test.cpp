#include <gtest/gtest.h>

#include "platform/engine/HeadlessApp.h"
#include "platform/physics/Physics2D.h"

namespace qv {
namespace {

struct ContactLog : Component {
  QV_CLONEABLE(ContactLog)
  std::vector<std::string>* log = nullptr;
  bool destroyOther = false;
  void OnTriggerEnter(Collider2D* o) override {
    log->push_back(name() + ">" + o->name());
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
  EXPECT_EQ(log, (std::vector<std::string>{"shield>enemy"})) << "the enemy was removed by the first call";
  Destroy(other.get());
  app.FixedSteps(2);
  EXPECT_EQ(log.size(), 1u);
}

// Listens through its base class only.
struct InheritedLog : ContactLog {
  QV_CLONEABLE(InheritedLog)
};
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
  auto hits = Physics2D::OverlapCircleAll({0, 0}, 1.f, 1 << enemy);
  ASSERT_EQ(hits.size(), 2u) << "two colliders of one object are both returned";
  EXPECT_EQ(hits[0]->gameObject(), twin);
  EXPECT_EQ(hits[1]->gameObject(), twin);
  EXPECT_EQ(Physics2D::OverlapCircleAll({4.2f, 0}, 0.4f, 1 << enemy).size(), 1u);
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1.f).size(), 3u);
}

}  // namespace
}  // namespace qv
