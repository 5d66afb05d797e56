#pragma once
// Shared set-up of the board tests: a headless world, the battle seams pointed at test doubles, hero
// records with templates whose hero records what the board does to it, and boards written as text.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleHooks.h"
#include "battle/BoardBuilder.h"
#include "battle/BoardGrid.h"
#include "battle/BoardHero.h"
#include "battle/HeroesManager.h"
#include "battle/NumBlock.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Input.h"
#include "platform/engine/World.h"

namespace qv::test {

// Everything the board did to any hero, in order: "enable:<object>", "update:<object>:<n>",
// "speed:<object>:<factor>", "death:<object>", "index:<object>:<x>,<y>".
inline std::vector<std::string>& HeroLog() {
  static std::vector<std::string> log;
  return log;
}

class TestHero : public BoardHero {
 public:
  QV_CLONEABLE(TestHero)
  float attackSpeed = 1.0f;
  int updates = 0;
  void OnEnable() override { HeroLog().push_back("enable:" + gameObject()->name); }
  void UpdateHero(int n) override {
    ++updates;
    HeroLog().push_back("update:" + gameObject()->name + ":" + std::to_string(n));
  }
  void SetAttackSpeed(float f) override {
    attackSpeed *= f;
    HeroLog().push_back("speed:" + gameObject()->name + ":" + std::to_string(f));
  }
  void SetBoardIndex(int x, int y) override {
    BoardHero::SetBoardIndex(x, y);
    HeroLog().push_back("index:" + gameObject()->name + ":" + std::to_string(x) + "," + std::to_string(y));
  }
  void Death() override {
    if (!bDead) HeroLog().push_back("death:" + gameObject()->name);
    BoardHero::Death();
  }
};

inline int CountLog(const std::string& prefix) {
  int n = 0;
  for (auto& e : HeroLog()) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

class BoardTest : public ::testing::Test {
 protected:
  explicit BoardTest(std::uint64_t seed = 7) : app_(seed) {}

  void SetUp() override {
    BattleHooks::Reset();
    HeroLog().clear();
    Screen::SetSize(1080, 1920);
    auto& h = BattleHooks::Get();
    h.endGame = [this](bool w) { endGames.push_back(w); };
    h.deck = [this](bool bPlayer) -> const HeroesListData* { return bPlayer ? &playerDeck : &opDeck; };
    h.heroTemplate = [this](const HeroData& d) -> const GameObject* {
      auto it = templates_.find(d.heroObject);
      return it == templates_.end() ? nullptr : it->second;
    };
    h.synergy = [this] { return synergy; };
    h.playSound = [this](const std::string& clip) { sounds.push_back(clip); };
    h.vibrate = [this] { ++vibrations; };
  }
  void TearDown() override { BattleHooks::Reset(); }

  // A hero record with a template object named `name` whose hero is a TestHero.
  HeroData* AddHero(const std::string& name, HeroRarity rarity, int index = 1, float skillValue = 0) {
    auto rec = std::make_unique<HeroData>();
    rec->heroName = name;
    rec->heroObject = name;
    rec->heroRarity = rarity;
    rec->index = index;
    rec->skillValue = skillValue;
    if (!templateRoot_) {
      templateRoot_ = World::Create("HeroTemplates");
      templateRoot_->SetActive(false);
    }
    if (!templates_.count(name)) {
      GameObject* t = World::Create(name, templateRoot_);
      t->SetActive(false);
      t->AddComponent<TestHero>();
      templates_[name] = t;
    }
    records_.push_back(std::move(rec));
    return records_.back().get();
  }

  // A side whose opening blocks are skipped (the tests place their own), unless `opening`.
  BoardSide Build(bool bPlayer = true, bool opening = false) {
    BoardSideOptions o;
    o.bPlayer = bPlayer;
    o.activate = false;
    BoardSide s = BuildBoardSide(o);
    s.manager->bStarted = !opening;
    s.root->SetActive(true);
    return s;
  }

  // Places blocks from "r3/r2/r1/r0" text (top row first).
  static void Fill(HeroesManager* m, const std::string& rows) {
    auto g = BoardGrid::Parse(rows);
    ASSERT_TRUE(g.has_value()) << rows;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        if (!g->At(x, y).Empty()) {
          ASSERT_NE(m->PlaceBlock(x, y, g->At(x, y).number), nullptr);
        }
  }

  static std::string Text(const HeroesManager* m) { return m->Snapshot().ToString(true); }

  static int BlockCount(const HeroesManager* m) {
    int n = 0;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) n += m->BlockAt(x, y) ? 1 : 0;
    return n;
  }

  // Runs fixed steps until no block moves and no merge is pending (at most `limit`); returns the count.
  int Settle(HeroesManager* m, int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      bool busy = m->bHeroMove;
      for (auto* b : m->NumBlockPool->GetComponentsInChildren<NumBlock>())
        busy = busy || b->isMove || b->isCombine;
      if (!busy) return i;
      app_.FixedSteps(1);
    }
    ADD_FAILURE() << "board did not settle";
    return limit;
  }

  // One frame with `key` newly pressed.
  void PressKey(Key k) {
    Input::PressKey(k);
    app_.Frame();
    Input::ReleaseKey(k);
  }

  HeadlessApp app_;
  HeroesListData playerDeck, opDeck;
  BoardSynergy synergy;
  std::vector<bool> endGames;
  std::vector<std::string> sounds;
  int vibrations = 0;

 private:
  GameObject* templateRoot_ = nullptr;
  std::map<std::string, GameObject*> templates_;
  std::vector<std::unique_ptr<HeroData>> records_;
};

}  // namespace qv::test
