/*
 * Runs coroutine tasks on components in a headless world and checks when they resume and when
 * their frames die. Each test starts a task with StartTask, mostly advances time through
 * HeadlessApp, then reads what the body logged, the TaskHandle or World::TaskCount. Recorder's log
 * shows how far a body got, while Guard, a local inside the coroutine, shows that its frame was
 * destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Task.h"

namespace qv {
namespace {

struct Recorder : Component {
  QV_CLONEABLE(Recorder)
  std::vector<std::string> log;
  bool flag = false;
  int destroyedLocals = 0;
  // Lives in the coroutine frame, so its destructor runs when the frame goes. Forever has no way
  // out of its loop, which means a raised count can only come from the frame being destroyed.
  struct Guard {
    int* n;
    ~Guard() { ++*n; }
  };
  Task Forever() {
    Guard g{&destroyedLocals};
    for (;;) {
      log.push_back("tick");
      co_await NextFrame();
    }
  }
  // The tag is taken by value so that the frame holds its own copy through the wait; a reference
  // to the argument could dangle before the second push.
  Task Sub(std::string tag) {
    log.push_back(tag + "-in");
    co_await WaitForSeconds(0.1f);
    log.push_back(tag + "-out");
  }
  Task Outer() {
    co_await Sub("a");
    co_await WaitUntil([this] { return flag; });
    log.push_back("flag");
    co_await NextFixedStep();
    log.push_back("fixed");
  }
  Task AwaitAsync(Async<int> a) {
    auto& r = co_await WaitFor(a);
    log.push_back(r.IsFaulted() ? "faulted" : "value " + std::to_string(r.Result()));
  }
};

TEST(Task, SubTasksPredicatesAndFixedSteps) {
  HeadlessApp app;
  auto* r = World::Create("r")->AddComponent<Recorder>();
  r->StartTask(r->Outer());
  EXPECT_EQ(r->log, (std::vector<std::string>{"a-in"})) << "runs at once up to its first wait";
  app.Seconds(0.2);
  EXPECT_EQ(r->log.back(), "a-out");
  app.Frames(3);
  EXPECT_EQ(r->log.size(), 2u);
  r->flag = true;
  app.Frame();
  EXPECT_EQ(r->log.back(), "flag");
  // Two frames at 1/60 s make 0.033 s of game time, more than one 0.02 s fixed step, so
  // NextFixedStep must have resumed by then.
  app.Frames(2);
  EXPECT_EQ(r->log.back(), "fixed");
  EXPECT_EQ(World::TaskCount(), 0u);
}

TEST(Task, DiesWithItsObjectAndByHandle) {
  struct Case {
    const char* how;
  };
  for (const char* how : {"destroy", "deactivate", "parent-destroyed", "handle"}) {
    HeadlessApp app;
    auto* parent = World::Create("p");
    auto* r = World::Create("r", parent)->AddComponent<Recorder>();
    TaskHandle h = r->StartTask(r->Forever());
    app.Frames(2);
    ASSERT_TRUE(h.IsRunning());
    int* locals = &r->destroyedLocals;
    std::string s = how;
    if (s == "destroy") Destroy(r->gameObject());
    if (s == "deactivate") r->gameObject()->SetActive(false);
    if (s == "parent-destroyed") Destroy(parent);
    if (s == "handle") h.Stop();
    size_t before = r->log.size();
    // The component outlives these two cases, so its counter and log can still be read. The
    // counter is checked before another frame runs, which demands that the coroutine be freed at
    // once.
    if (s == "deactivate" || s == "handle") {
      EXPECT_EQ(*locals, 1) << how << ": the frame is destroyed, locals with it";
    }
    app.Frames(3);
    EXPECT_FALSE(h.IsRunning()) << how;
    if (s == "deactivate" || s == "handle") EXPECT_EQ(r->log.size(), before) << how;
    EXPECT_EQ(World::TaskCount(), 0u) << how;
  }
}

TEST(Task, DisablingTheComponentKeepsItsTasks) {
  HeadlessApp app;
  auto* r = World::Create("r")->AddComponent<Recorder>();
  TaskHandle h = r->StartTask(r->Forever());
  r->SetEnabled(false);
  app.Frames(2);
  EXPECT_TRUE(h.IsRunning());
}

TEST(Task, AwaitsAsyncResults) {
  HeadlessApp app;
  auto* r = World::Create("r")->AddComponent<Recorder>();
  AsyncSource<int> ok, bad;
  r->StartTask(r->AwaitAsync(ok.GetAsync()));
  r->StartTask(r->AwaitAsync(bad.GetAsync()));
  app.Frames(2);
  EXPECT_TRUE(r->log.empty());
  ok.SetResult(7);
  bad.SetError("offline");
  app.Frame();
  EXPECT_EQ(r->log, (std::vector<std::string>{"value 7", "faulted"}));
}

TEST(Task, StartOnInactiveObjectIsRefused) {
  HeadlessApp app;
  auto* g = World::Create("g");
  auto* r = g->AddComponent<Recorder>();
  g->SetActive(false);
  EXPECT_FALSE(r->StartTask(r->Forever()).IsRunning());
  EXPECT_TRUE(r->log.empty());
}


// Frames of nested tasks suspended in a predicate whose closure owns a string (named first, see
// WaitUntil): resetting the world, or the task ending its own object from inside the sub-task, frees
// every frame once.
struct Nested : Component {
  QV_CLONEABLE(Nested)
  int* subsEnded = nullptr;
  Task Sub(std::string name, bool endOwner) {
    Recorder::Guard g{subsEnded};
    // The owner goes while this very sub-task is running. Guard copied the counter's address
    // beforehand, so its destructor doesn't need the component.
    if (endOwner) World::DestroyImmediate(gameObject());
    auto never = [name] { return name == "never"; };
    co_await WaitUntil(never);
  }
  Task Outer(bool endOwner) {
    co_await Sub("sub", endOwner);
    // Reached only if the first sub-task finished, which its false predicate rules out; a second
    // Guard would raise the count to 2.
    co_await Sub("after", false);
  }
};

TEST(Task, NestedFramesAreFreedOnceWhenTheWorldResetsOrTheOwnerEnds) {
  for (bool endOwner : {false, true}) {
    int ended = 0;
    {
      HeadlessApp app;
      auto* n = World::Create("N")->AddComponent<Nested>();
      n->subsEnded = &ended;
      n->StartTask(n->Outer(endOwner));
      app.Frames(3);
      World::Reset();
      app.Frames(1);
    }
    EXPECT_EQ(ended, 1) << "endOwner " << endOwner;
  }
}

}  // namespace
}  // namespace qv
