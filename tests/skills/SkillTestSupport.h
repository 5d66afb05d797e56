#pragma once
// A two-sided battle for the hero skill tests: both boards and lanes, the shipped catalogue and the real
// hero templates, stepped by hand. Spawners stay idle (scene "Test"): a test puts its own enemies on a
// lane and makes its own merges.
//
//   SkillBattle b;
//   b.Board(true, "2 2 . ./. . . ./. . . ./. . . .");      // rows top to bottom, "." empty
//   Hero* h = b.Place(true, 0, 3, b.Def("Cannon", 1, 3.0f), 8);
//   Enemy* e = b.Spawn(true, {0, 0, 0});                   // a still enemy at a local point
//   b.Merge(h);                                            // the block doubles, the hero's UpdateHero
//   b.Step(10);
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleHooks.h"
#include "battle/BoardBuilder.h"
#include "battle/BoardGrid.h"
#include "battle/OpBoardController.h"
#include "battle/OpHeroesManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemySpawner.h"
#include "enemies/HealthSystem.h"
#include "enemies/LaneBuilder.h"
#include "enemies/LaneHooks.h"
#include "heroes/Hero.h"
#include "heroes/HeroCatalogue.h"
#include "heroes/skills/HeroTemplates.h"
#include "heroes/skills/SkillKit.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics2D.h"

namespace qv::testing {

struct SkillSetup {
  std::uint64_t seed = 11;
  int enemyHPRatio = 100;  // a wave-1 common enemy has 100 health
  int enemyHPBossRatio = 600;
  float enemySpeed = 0;  // enemies stand still unless a test wants them to walk
  int baseHPMax = 2000;
  float difficulty = 1.0f;
};

class SkillBattle {
 public:
  explicit SkillBattle(const SkillSetup& s = {}) : app_(s.seed) {
    BattleHooks::Reset();
    LaneHooks::Reset();
    SkillHooks::Reset();
    balance_.EnemyHPRatio = s.enemyHPRatio;
    balance_.EnemyHPBossRatio = s.enemyHPBossRatio;
    BattleHooks::Get().balance = [this]() -> const BalanceSettings& { return balance_; };
    BattleHooks::Get().endGame = [this](bool w) { endGames.push_back(w); };
    BattleHooks::Get().difficulty = [d = s.difficulty] { return d; };
    BattleHooks::Get().playSound = [this](const std::string& clip) { sounds.push_back(clip); };
    if (!SceneManager::Has("Test")) SceneManager::Register("Test", [] {});
    SceneManager::LoadScene("Test");

    catalogue = HeroCatalogue::LoadDefault();
    SkillHooks::Get().catalogue = [this]() -> const HeroesListData* { return &catalogue->List(); };

    me = BuildBoardSide({.bPlayer = true, .activate = false});
    op = BuildBoardSide<OpHeroesManager, OpBoardController>({.bPlayer = false, .activate = false});
    myLane = BuildLane(me, {.bPlayer = true, .baseHPMax = s.baseHPMax, .enemySpeed = s.enemySpeed});
    opLane = BuildLane(op, {.bPlayer = false, .baseHPMax = s.baseHPMax, .enemySpeed = s.enemySpeed});
    LinkLanes(myLane, opLane);

    GameObject* holderParent = World::Create("TemplateRoot");
    holderParent->SetActive(false);
    templates = BuildHeroTemplates(catalogue->List(), holderParent);
    BattleHooks::Get().heroTemplate = [this](const HeroData& d) { return FindHeroTemplate(templates, d); };

    me.root->SetActive(true);
    op.root->SetActive(true);
    // No opening blocks: every test lays out its own board.
    me.manager->bStarted = true;
    op.manager->bStarted = true;
    // The opponent's board is moved by hand only: its automatic player stays idle.
    if (auto* auto_ = dynamic_cast<OpBoardController*>(op.controller)) auto_->gameFinished = true;
  }
  ~SkillBattle() {
    World::Reset();
    BattleHooks::Reset();
    LaneHooks::Reset();
    SkillHooks::Reset();
  }
  SkillBattle(const SkillBattle&) = delete;
  SkillBattle& operator=(const SkillBattle&) = delete;

  // One frame of one fixed step: the step, then the frame's tasks.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) app_.Frame(0.02);
  }
  void Seconds(float s) { Step(static_cast<int>(s / 0.02f + 0.5f)); }

  HeroesManager* Board(bool player) const { return player ? me.manager : op.manager; }
  Lane& LaneOf(bool player) { return player ? myLane : opLane; }
  HealthSystem* Base(bool player) { return LaneOf(player).base; }
  GameObject* Root(bool player) const { return player ? me.root : op.root; }

  // Lays out blocks without heroes from a board text ("2 4 . ./..." top row first).
  void Board(bool player, const std::string& text) {
    auto grid = BoardGrid::Parse(text);
    ASSERT_TRUE(grid.has_value()) << text;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        if (int n = grid->At(x, y).number) Board(player)->PlaceBlock(x, y, n);
  }
  std::string Numbers(bool player) const { return Board(player)->Snapshot().ToString(); }

  // A definition copied from the catalogue record of `heroClass` at `level`; a skill value or chance
  // given here replaces the catalogue's figure for the tier.
  HeroData* Def(const std::string& heroClass, int level = 1, float skillValue = -1, float skillRate = -1) {
    const HeroData* base = nullptr;
    for (const HeroData* h : catalogue->List())
      if (h->heroClass == heroClass) base = h;
    auto d = std::make_unique<HeroData>();
    if (base) {
      d->CopyFrom(*base);
    } else {
      // The two classes the catalogue leaves out borrow a plain record.
      d->CopyFrom(*catalogue->Get(0));
      d->heroClass = heroClass;
      d->heroObject = heroClass;
      d->heroName = heroClass;
      if (!FindHeroTemplate(templates, *d)) BuildHeroTemplate(*d, templates);
    }
    d->SetLevel(level);
    if (skillValue >= 0) d->skillValue = skillValue;
    if (skillRate >= 0) d->skillRate = skillRate;
    defs_.push_back(std::move(d));
    return defs_.back().get();
  }

  // A block of `number` at (x, y) carrying a hero of `def`. The opponent's heroes get the difficulty
  // factor, as the board gives every hero it places.
  Hero* Place(bool player, int x, int y, HeroData* def, int number = 2) {
    HeroesManager* board = Board(player);
    if (!board->BlockAt(x, y)) board->PlaceBlock(x, y, number);
    BoardHero* placed = board->PlaceHero(x, y, def);
    if (placed && !player) placed->SetAttackSpeed(BattleHooks::Difficulty());
    return dynamic_cast<Hero*>(placed);
  }

  // A merge into the hero's block: the number doubles, then the hero grows (as a completed merge does).
  void Merge(Hero* h) {
    NumBlock* b = h->numBlock;
    b->SetNumberQuiet(b->BlockNumber() * 2);
    h->UpdateHero(b->BlockNumber());
  }

  // An enemy of the lane at a local point of the side (its path starts from the spawn point). It keeps
  // standing unless the setup gave enemies a speed.
  Enemy* Spawn(bool player, Vector3 local = {-6.1f, -6.1f, 0}, EnemyType type = EnemyType::common,
               int wave = 1) {
    Enemy* e = LaneOf(player).spawner->SpawnEnemy(type, wave);
    e->gameObject()->transform.SetPosition(Root(player)->transform.TransformPoint(local));
    return e;
  }
  std::vector<Enemy*> Enemies(bool player) {
    std::vector<Enemy*> out;
    for (auto& c : (player ? me.enemyPool : op.enemyPool)->children())
      if (auto* e = c->GetComponent<Enemy>(); e && !c->IsDestroyPending() && !e->bDead) out.push_back(e);
    return out;
  }
  // Children of `obj` whose name starts with `prefix` ("SkillFX(Clone)" counts for "SkillFX").
  static int CountChildren(const GameObject* obj, const std::string& prefix) {
    int n = 0;
    for (auto& c : obj->children())
      if (c->name.rfind(prefix, 0) == 0 && !c->IsDestroyPending() && c->activeSelf()) ++n;
    return n;
  }
  int CountFX(bool player, const std::string& prefix) {
    return CountChildren(Board(player)->FXPool.get(), prefix);
  }

  std::unique_ptr<HeroCatalogue> catalogue;
  BoardSide me, op;
  Lane myLane, opLane;
  GameObject* templates = nullptr;
  std::vector<bool> endGames;
  std::vector<std::string> sounds;
  BalanceSettings balance_;

 private:
  HeadlessApp app_;
  std::deque<std::unique_ptr<HeroData>> defs_;
};

}  // namespace qv::testing
