#pragma once
// The menu screens' surroundings: an in-memory store that can be told to refuse writes below a path,
// an open server, a created and loaded player, the battle manager, and a screen canvas to build on.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "data/EmbeddedStore.h"
#include "platform/db/Database.h"
#include "platform/db/MemoryStore.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/services/Localization.h"
#include "platform/services/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFactory.h"
#include "tests/support/PlayerFixture.h"

namespace qv::test {

// Passes everything to a memory store, except writes at or below `refusedPrefix` while it is set.
class RefusingStore final : public Store {
 public:
  std::string refusedPrefix;  // set from the test thread only while the worker is idle
  StoreStatus Get(const std::string& path, nlohmann::json& out) override { return inner_.Get(path, out); }
  StoreStatus Update(const std::vector<StoreWrite>& writes) override {
    for (const auto& w : writes)
      if (Refused(w.path)) return StoreStatus::Fail("refused by the test store");
    return inner_.Update(writes);
  }
  StoreStatus CompareAndSet(const std::string& path, const nlohmann::json& expected,
                            const nlohmann::json& value, bool& swapped) override {
    if (Refused(path)) return StoreStatus::Fail("refused by the test store");
    return inner_.CompareAndSet(path, expected, value, swapped);
  }
  StoreStatus Query(const std::string& path, const QuerySpec& spec, StoreChildren& out) override {
    return inner_.Query(path, spec, out);
  }

 private:
  bool Refused(const std::string& path) const {
    return !refusedPrefix.empty() && path.compare(0, refusedPrefix.size(), refusedPrefix) == 0;
  }
  MemoryStore inner_;
};

class MenuTest : public PlayerFixture {
 protected:
  RefusingStore* raw = nullptr;
  GameManager* gm = nullptr;
  GameObject* canvas = nullptr;

  void SetUp() override {
    Log::SetQuiet(true);
    Localization::Instance().Select(0);
    auto s = std::make_unique<RefusingStore>();
    raw = s.get();
    store = std::make_shared<Database>(std::move(s), "", "refusing memory store");
    ASSERT_NO_FATAL_FAILURE(OpenPlayer());
    gm = World::Create("GameManager")->AddComponent<GameManager>();
    canvas = ui::CreateCanvas("Menu Canvas");
    ui::CreateEventSystem();
  }
  void TearDown() override {
    store->WaitIdle();
    World::Reset();
    Log::SetQuiet(false);
  }
  // A page root as the menu makes it: a stretched rect under the canvas, active.
  GameObject* Page(const std::string& name) {
    GameObject* p = World::Create(name, canvas);
    RectOf(p)->Stretch(0, 150, 0, 150);
    return p;
  }
  // The first object named `name` below `root` (depth first), skipping ones about to be destroyed.
  static GameObject* Deep(GameObject* root, const std::string& name) {
    for (const auto& c : root->children()) {
      if (c->IsDestroyPending()) continue;
      if (c->name == name) return c.get();
      if (GameObject* g = Deep(c.get(), name)) return g;
    }
    return nullptr;
  }
  static Label* LabelOf(GameObject* root, const std::string& name) {
    GameObject* g = Deep(root, name);
    return g ? g->GetComponent<Label>() : nullptr;
  }
  static Button* ButtonOf(GameObject* root, const std::string& name) {
    GameObject* g = Deep(root, name);
    return g ? g->GetComponent<Button>() : nullptr;
  }
};

inline constexpr const char* kDeck = "0,3|1,3|2,3|3,3|4,3|5,3|";

}  // namespace qv::test
