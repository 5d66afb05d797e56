/*
 * Checks the life of objects from cloning to removal, and then the scenes, events, random numbers
 * and animator that work around them. A HeadlessApp supplies the world in most tests, and its
 * frames are the point where deferred work such as Start and Destroy is carried out. The hook
 * tests share one global log, which they clear before the part they want to judge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Event.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SingleInstance.h"

namespace qv {
namespace {

std::vector<std::string> gHooks;

// Writes each lifecycle hook with its id to the log, so a test can compare both the order and the
// number of calls.
struct Hooked : Component {
  QV_CLONEABLE(Hooked)
  std::string id;
  GameObject* buddy = nullptr;  // a reference inside the cloned subtree
  void Awake() override { gHooks.push_back(id + ":Awake"); }
  void OnEnable() override { gHooks.push_back(id + ":OnEnable"); }
  void Start() override { gHooks.push_back(id + ":Start"); }
  void OnDisable() override { gHooks.push_back(id + ":OnDisable"); }
  void OnDestroy() override { gHooks.push_back(id + ":OnDestroy"); }
  // Copying the component copies the pointer, which still leads to the template's child. Remap
  // turns it to the matching child of the clone.
  void OnCloned(const CloneMap& m) override { m.Remap(buddy); }
};

struct NoHooks : Component {
  QV_CLONEABLE(NoHooks)
};

TEST(Objects, TemplatesCloneInactiveAndActivateOnDemand) {
  HeadlessApp app;
  gHooks.clear();
  auto* tmpl = World::Create("Archer");
  // The template is switched off before the component is added; on an active object Awake and
  // OnEnable would run.
  tmpl->SetActive(false);
  auto* child = World::Create("Gun", tmpl);
  auto* h = tmpl->AddComponent<Hooked>();
  h->id = "t";
  h->buddy = child;
  EXPECT_TRUE(gHooks.empty()) << "an inactive template runs no hooks";

  auto* slot = World::Create("slot");
  auto* clone = Instantiate(tmpl, slot);
  EXPECT_EQ(clone->name, "Archer(Clone)");
  EXPECT_FALSE(clone->activeSelf());
  auto* ch = clone->GetComponent<Hooked>();
  EXPECT_EQ(ch->buddy, clone->Find("Gun")) << "references into the subtree follow the clone";
  // The clone brought the id "t" along. A new one makes its entries distinct from the template's.
  ch->id = "c";
  clone->SetActive(true);
  EXPECT_EQ(gHooks, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
  // Awake and OnEnable ran inside SetActive, but Start waits for the next frame.
  app.Frame();
  EXPECT_EQ(gHooks.back(), "c:Start");

  auto* copy = Instantiate(clone, slot);
  EXPECT_EQ(copy->name, "Archer(Clone)(Clone)");
  EXPECT_TRUE(copy->activeInHierarchy());
}

TEST(Objects, RemovalHooksRunForChildrenRemovedWithTheirParent) {
  HeadlessApp app;
  gHooks.clear();
  auto* parent = World::Create("block");
  auto* hero = World::Create("hero", parent);
  hero->AddComponent<Hooked>()->id = "hero";
  app.Frame();
  // Drops the entries from the start-up, so the log holds nothing but the removal.
  gHooks.clear();
  Destroy(parent);
  EXPECT_TRUE(gHooks.empty()) << "deferred to the safe point";
  EXPECT_TRUE(parent->IsDestroyPending()) << "still allocated until the safe point";
  EXPECT_EQ(World::Find("block"), nullptr) << "lookups skip objects on their way out";
  app.Frame();
  EXPECT_EQ(gHooks, (std::vector<std::string>{"hero:OnDisable", "hero:OnDestroy"}));
  EXPECT_EQ(World::Find("block"), nullptr);
}
TEST(Objects, ARemovalBatchRunsEachHookOnceAndKeepsSiblingOrder) {
  // A hook that removes another member of the same batch at once.
  struct Grudge : Component {
    // Its victim is already queued for removal in the same batch, so the immediate removal
    // overtakes the queued one. The victim's hooks must still run once.
    QV_CLONEABLE(Grudge)
    GameObject* victim = nullptr;
    void OnDestroy() override {
      gHooks.push_back("grudge:OnDestroy");
      DestroyImmediate(victim);
    }
  };
  HeadlessApp app;
  gHooks.clear();
  auto* pool = World::Create("pool");
  std::vector<GameObject*> kids;
  for (int i = 0; i < 6; ++i) kids.push_back(World::Create("k" + std::to_string(i), pool));
  auto* grand = World::Create("grand", kids[1]);
  grand->AddComponent<Hooked>()->id = "grand";
  kids[1]->AddComponent<Hooked>()->id = "k1";
  kids[3]->AddComponent<Grudge>()->victim = kids[4];
  kids[4]->AddComponent<Hooked>()->id = "k4";
  app.Frame();
  gHooks.clear();
  // The child goes first, then its parent, then a member that a hook of the batch removes at once.
  Ref<GameObject> gone[] = {grand, kids[1], kids[3], kids[4]};
  for (auto& g : gone) Destroy(g.get());
  app.Frame();
  // k4 follows the grudge entry because it is removed from inside that hook. When the batch gets
  // to k4 itself, nothing is left to do.
  EXPECT_EQ(gHooks, (std::vector<std::string>{"grand:OnDisable", "grand:OnDestroy", "k1:OnDisable", "k1:OnDestroy",
                                              "grudge:OnDestroy", "k4:OnDisable", "k4:OnDestroy"}));
  // A Ref turns false once its object is gone, which a plain pointer could not show.
  for (auto& g : gone) EXPECT_FALSE(g);
  std::vector<std::string> left;
  for (auto& c : pool->children()) left.push_back(c->name);
  EXPECT_EQ(left, (std::vector<std::string>{"k0", "k2", "k5"}));
  // Later removals still find the survivors where they sit now.
  Destroy(pool->GetChild(1));
  app.Frame();
  EXPECT_EQ(pool->childCount(), 2);
  EXPECT_EQ(pool->GetChild(1)->name, "k5");
}


TEST(Objects, DelayedAndImmediateRemoval) {
  HeadlessApp app;
  Ref<GameObject> a = World::Create("a");
  Ref<GameObject> b = World::Create("b");
  Destroy(a.get(), 0.5f);
  DestroyImmediate(b.get());
  EXPECT_FALSE(b);
  // The two waits lie on either side of the delay of 0.5: 0.45 is too early and 0.55 is past it.
  app.Seconds(0.45);
  EXPECT_TRUE(a);
  app.Seconds(0.1);
  EXPECT_FALSE(a);
}

TEST(Objects, DestroyDuringAPassIsSafe) {
  // A component that kills every other one in its Update: the rest of the pass skips them.
  struct Killer : Component {
    QV_CLONEABLE(Killer)
    std::vector<GameObject*>* victims = nullptr;
    void Update() override {
      for (auto* v : *victims) Destroy(v);
    }
  };
  struct Counter : Component {
    QV_CLONEABLE(Counter)
    int* n = nullptr;
    void Update() override { ++*n; }
  };
  HeadlessApp app;
  int updates = 0;
  std::vector<GameObject*> victims;
  // The killer is created first and so updates before its victims. They are marked by then, and
  // none of their updates may run in that same pass.
  auto* k = World::Create("k")->AddComponent<Killer>();
  k->victims = &victims;
  for (int i = 0; i < 5; ++i) {
    auto* g = World::Create("v");
    g->AddComponent<Counter>()->n = &updates;
    victims.push_back(g);
  }
  app.Frame();
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(World::ObjectCount(), 1u);
}

// Removal hooks that remove objects of the subtree being removed, at once: a list that clears its rows
// in OnDisable, a row that takes its neighbour along in OnDestroy. Every hook still runs once, the loop
// over the children ends, and nothing is freed while the removal walks it (the sanitizer build checks).
TEST(Objects, HooksThatRemovePartsOfTheLeavingSubtreeAtOnce) {
  // The loop ends only if an immediate removal takes the row out of the child list at once, even
  // while the whole page is already leaving.
  struct ClearsRows : Component {
    QV_CLONEABLE(ClearsRows)
    void OnDisable() override {
      while (gameObject()->childCount() > 0) World::DestroyImmediate(gameObject()->GetChild(0));
    }
  };
  struct TakesNeighbour : Component {
    QV_CLONEABLE(TakesNeighbour)
    GameObject* neighbour = nullptr;
    void OnDestroy() override {
      if (neighbour) World::DestroyImmediate(neighbour);
      neighbour = nullptr;
    }
  };
  // Both ways of removing the page must give the same result: at once inside the call, or later in
  // the frame.
  for (bool immediate : {true, false}) {
    HeadlessApp app;
    gHooks.clear();
    GameObject* page = World::Create("page");
    GameObject* list = World::Create("list", page);
    list->AddComponent<ClearsRows>();
    GameObject* rows[4];
    for (int i = 0; i < 4; ++i) {
      rows[i] = World::Create("row", list);
      World::Create("icon", rows[i])->AddComponent<Hooked>()->id = "icon" + std::to_string(i);
    }
    GameObject* aside = World::Create("aside", page);
    aside->AddComponent<Hooked>()->id = "aside";
    GameObject* other = World::Create("other", page);
    other->AddComponent<TakesNeighbour>()->neighbour = aside;
    if (immediate) {
      World::DestroyImmediate(page);
    } else {
      World::Destroy(page);
      app.Frame();
    }
    EXPECT_EQ(World::ObjectCount(), 0u) << immediate;
    for (const char* id : {"icon0", "icon1", "icon2", "icon3", "aside"}) {
      // A count of exactly one catches a hook that was skipped as well as one that ran again.
      EXPECT_EQ(std::count(gHooks.begin(), gHooks.end(), std::string(id) + ":OnDisable"), 1) << id;
      EXPECT_EQ(std::count(gHooks.begin(), gHooks.end(), std::string(id) + ":OnDestroy"), 1) << id;
    }
  }
}

TEST(Objects, TagsAndFind) {
  HeadlessApp app;
  auto* pool = World::Create("Pool");
  pool->tag = "MyBlockPool";
  auto* b = World::Create("b", pool);
  b->tag = "Player";
  EXPECT_EQ(World::FindWithTag("MyBlockPool"), pool);
  EXPECT_EQ(World::FindGameObjectsWithTag("Player").size(), 1u);
  b->SetActive(false);
  EXPECT_TRUE(World::FindGameObjectsWithTag("Player").empty()) << "find sees active objects only";
  // A search from the parent still finds the inactive child, unlike the lookup by tag.
  EXPECT_EQ(pool->Find("b"), b);
}

TEST(Objects, WorldPositionsFollowParents) {
  HeadlessApp app;
  auto* root = World::Create("root");
  root->transform.localPosition = {1000, 0, 0};
  auto* c = World::Create("c", root);
  c->transform.localPosition = {2, 3, 0};
  EXPECT_EQ(c->transform.position(), (Vector3{1002, 3, 0}));
  c->transform.SetPosition({1000, -10, 0});
  // SetPosition takes a world position and stores it relative to the parent: 1000 - 1000 = 0 for
  // x, while y stays -10.
  EXPECT_EQ(c->transform.localPosition, (Vector3{0, -10, 0}));
}

struct Manager : SingleInstance<Manager> {
  QV_CLONEABLE(Manager)
  int id = 0;
};

TEST(Scenes, PersistentSingleInstanceSurvivesAndLaterCopiesRemoveThemselves) {
  HeadlessApp app;
  int builds = 0;
  SceneManager::Register("A", [&] {
    ++builds;
    // The id records which build made the manager, so the second load would show 2 if its copy
    // replaced the first.
    World::Create("mgr")->AddComponent<Manager>()->id = builds;
    World::Create("scenery");
  });
  SceneManager::LoadScene("A");
  EXPECT_EQ(Manager::Instance()->id, 1);
  SceneManager::LoadScene("A");
  // The frame lets pending removals finish before the objects are counted.
  app.Frame();
  EXPECT_EQ(Manager::Instance()->id, 1) << "the first instance stays";
  EXPECT_EQ(World::FindGameObjectsWithTag("Untagged").size(), 2u) << "one manager, one scenery";
}

TEST(Scenes, BackgroundLoadHoldsActivation) {
  HeadlessApp app;
  std::atomic<bool> release{false};
  bool built = false;
  // The second function is the background part of the load. It spins until the test lets it go, so
  // it must run beside the frames, and the flag has to be atomic.
  SceneManager::Register("Game", [&] { built = true; }, [&](std::atomic<float>&) {
    while (!release) std::this_thread::yield();
  });
  auto op = SceneManager::LoadSceneAsync("Game");
  // Set before the load can finish, or the scene might activate on its own.
  op->allowSceneActivation = false;
  app.Frames(3);
  EXPECT_LT(op->progress(), 0.9f);
  release = true;
  while (op->progress() < 0.9f) app.Frame();
  app.Frames(3);
  EXPECT_FALSE(built) << "held at 0.9 until activation is allowed";
  op->allowSceneActivation = true;
  app.Frame();
  EXPECT_TRUE(built);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
}

TEST(Events, OwnerKeyedHandlersNeverDouble) {
  Event<int> e;
  int sum = 0;
  int owner;
  e.Add(&owner, [&](int v) { sum += v; });
  // The same owner is added twice, yet Invoke(2) gives 2 and not 4.
  e.Add(&owner, [&](int v) { sum += v; });
  e.Invoke(2);
  EXPECT_EQ(sum, 2);
  // The address of sum is just a second key here. The handler removes the first one during Invoke,
  // and does so again in the next call, when that owner is already gone.
  e.Add(&sum, [&](int) { e.Remove(&owner); });
  e.Invoke(5);
  EXPECT_EQ(sum, 7) << "the first handler ran before removal";
  e.Invoke(5);
  EXPECT_EQ(sum, 7);
}

TEST(Random, RangesAndDeterminism) {
  Rng a(99), b(99);
  bool sawA = false, sawTop = false;
  for (int i = 0; i < 20000; ++i) {
    int v = a.Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7) << "the upper bound of an integer draw never comes out";
    EXPECT_EQ(v, b.Range(3, 7));
    float f = a.Range(0.f, 1.f);
    // The value is thrown away, but the draw keeps b in step with a for the next comparison.
    b.Range(0.f, 1.f);
    ASSERT_GE(f, 0.f);
    ASSERT_LE(f, 1.f);
    sawA |= v == 3;
    sawTop |= v == 6;
  }
  EXPECT_TRUE(sawA && sawTop);
  // An empty range gives its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(Rng(1).Range(-10, 10), Rng(1).Range(-10, 10));
}

TEST(Animator, RecordsTriggersAndFiresClipEvents) {
  HeadlessApp app;
  auto* an = World::Create("card")->AddComponent<Animator>();
  int flips = 0;
  an->BindClipEvent("Open", 0.5f, [&] { ++flips; });
  an->SetTrigger("Open");
  an->SetBool("Selected", true);
  // The clip event is due 0.5 seconds after the trigger: not yet at 0.4, and once by 0.6.
  app.Seconds(0.4);
  EXPECT_EQ(flips, 0);
  app.Seconds(0.2);
  EXPECT_EQ(flips, 1);
  EXPECT_EQ(an->TriggerCount("Open"), 1);
  EXPECT_TRUE(an->GetBool("Selected"));
}

}  // namespace
}  // namespace qv
