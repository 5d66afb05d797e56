/*
 * Exercises the recycling allocator for small memory blocks, first directly and then through the
 * objects of the world that are built on the engine. A released block waits in a list for its size
 * class and belongs to the releasing thread until it is used again. Callers must pass Release the
 * size they asked for, since that selects the list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/engine/HeadlessApp.h"
#include "platform/engine/SmallBlocks.h"
#include "platform/engine/World.h"

namespace qv {
namespace {

TEST(Blocks, ReleasedBlocksComeBackForTheirSizeOnly) {
  if (!blocks::Recycling()) GTEST_SKIP() << "sanitizer build: every block goes to the allocator";
  void* a = blocks::Allocate(200);
  std::memset(a, 0xAB, 200);
  blocks::Release(a, 200);
  void* other = blocks::Allocate(40);  // another size class
  EXPECT_NE(other, a);
  // 195 and 200 both round up to 208 bytes, so the block just released is handed out again.
  void* again = blocks::Allocate(195);  // same 16-byte class as 200
  EXPECT_EQ(again, a);
  blocks::Release(again, 195);
  blocks::Release(other, 40);
  // Beyond the largest class the allocator serves every block.
  void* big = blocks::Allocate(4096);
  std::memset(big, 0, 4096);
  blocks::Release(big, 4096);
}

TEST(Blocks, AnotherThreadMayFreeAndEndWithBlocksWaiting) {
  std::vector<void*> made;
  for (int i = 0; i < 100; ++i) made.push_back(blocks::Allocate(64));
  std::thread worker([&] {
    for (void* p : made) blocks::Release(p, 64);  // waits in the worker's lists until it ends
    void* own = blocks::Allocate(64);
    std::memset(own, 1, 64);
    blocks::Release(own, 64);
  });
  worker.join();
  void* p = blocks::Allocate(64);
  std::memset(p, 2, 64);
  blocks::Release(p, 64);
}

TEST(Blocks, ObjectsClonedAndRemovedByTheHundredStayIntact) {
  struct Payload : Component {
    QV_CLONEABLE(Payload)
    std::vector<int> data = std::vector<int>(10, 7);
    std::string label = "a label long enough to live on the heap";
  };
  HeadlessApp app;
  auto* tmpl = World::Create("tmpl");
  tmpl->SetActive(false);
  tmpl->AddComponent<Payload>();
  // Later rounds can get the memory of clones removed earlier, so a member left over from an old
  // clone would fail the checks. The removals take effect in Frame.
  for (int round = 0; round < 20; ++round) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 50; ++i) made.push_back(Instantiate(tmpl, nullptr));
    for (auto* g : made) {
      auto* p = g->GetComponent<Payload>();
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->data, std::vector<int>(10, 7));
      EXPECT_EQ(p->label, "a label long enough to live on the heap");
      EXPECT_EQ(g->name, "tmpl(Clone)");
      p->data.assign(3, round);  // a clone's own state
      Destroy(g);
    }
    app.Frame();
  }
  EXPECT_EQ(World::ObjectCount(), 1u);
}

}  // namespace
}  // namespace qv
