#pragma once
// A two-sided battle for the lane tests: both boards, both lanes, stepped by hand.
//
//   TestBattle b({.scene = "Game"});   // scene name decides how the spawners start
//   b.Step(50);                        // fixed steps
//   Enemy* e = b.Spawn(true, EnemyType::common, 3);
//
// The spawners start on the first fixed step only when `tagPlayer` is set and the scene is "Game",
// "Tutorial" or "SoloGame"; other tests put enemies on the lane themselves.
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleHooks.h"
#include "battle/BoardBuilder.h"
#include "battle/OpBoardController.h"
#include "battle/OpHeroesManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemySpawner.h"
#include "enemies/HealthSystem.h"
#include "enemies/LaneBuilder.h"
#include "enemies/LaneHooks.h"
#include "enemies/NamedEnemy.h"
#include "battle/BoardController.h"
#include "heroes/Hero.h"
#include "heroes/SynergyActivator.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace qv::testing {

struct BattleSetup {
  std::string scene = "Test";
  bool tagPlayer = true;
  bool withSynergy = false;
  GameMode mode = GameMode::Standard;
  int enemyPerWave = 8;
  float enemyRespawn = 1.0f;
  int enemyHPRatio = 10;
  int enemyHPBossRatio = 60;
  int energyStage = 5;
  float enemySpeed = 2.0f;
  int baseHPMax = 2000;
  int specialRate = 0;
  int stage = 0;                       // player's exploration progress
  const HeroesListData* playerDeck = nullptr;
  const HeroesListData* opDeck = nullptr;
  std::uint64_t seed = 7;
};

// A hero definition with the figures the combat rules read.
inline HeroData MakeHeroData(int atkDamage = 10, float atkSpeed = 0.5f, std::vector<NamedSkill> skills = {},
                             int level = 1) {
  HeroData d;
  d.heroName = "Tester";
  d.heroObject = "TestHero";
  d.heroSprite = "TesterPortrait";
  d.atkDamage = atkDamage;
  d.atkDamageBase = atkDamage;
  d.atkSpeed = atkSpeed;
  d.namedSkill = std::move(skills);
  d.level = level;
  return d;
}

class TestBattle {
 public:
  explicit TestBattle(const BattleSetup& s) : app_(s.seed), setup_(s) {
    BattleHooks::Reset();
    LaneHooks::Reset();
    balance_.EnemyPerWave = s.enemyPerWave;
    balance_.EnemyRespawn = s.enemyRespawn;
    balance_.EnemyHPRatio = s.enemyHPRatio;
    balance_.EnemyHPBossRatio = s.enemyHPBossRatio;
    balance_.EnergyStage = s.energyStage;
    BattleHooks::Get().balance = [this]() -> const BalanceSettings& { return balance_; };
    BattleHooks::Get().gameMode = [m = s.mode] { return m; };
    BattleHooks::Get().endGame = [this](bool w) { endGames.push_back(w); };
    BattleHooks::Get().deck = [this](bool p) { return p ? setup_.playerDeck : setup_.opDeck; };
    BattleHooks::Get().heroTemplate = [this](const HeroData&) -> const GameObject* { return heroTemplate; };
    LaneHooks::Get().playerStage = [st = s.stage] { return st; };

    if (!SceneManager::Has(s.scene)) SceneManager::Register(s.scene, [] {});
    SceneManager::LoadScene(s.scene);

    if (s.withSynergy) synergy = World::Create("Synergy")->AddComponent<SynergyActivator>();
    if (s.tagPlayer) World::Create("PlayerMarker")->tag = "Player";

    me = BuildBoardSide({.bPlayer = true, .activate = false});
    op = BuildBoardSide<OpHeroesManager, OpBoardController>({.bPlayer = false, .activate = false});
    myLane = BuildLane(me, {.bPlayer = true, .baseHPMax = s.baseHPMax, .specialRate = s.specialRate,
                            .enemySpeed = s.enemySpeed});
    opLane = BuildLane(op, {.bPlayer = false, .baseHPMax = s.baseHPMax, .specialRate = s.specialRate,
                            .enemySpeed = s.enemySpeed});
    LinkLanes(myLane, opLane);

    heroTemplate = World::Create("TestHero", me.templates);
    heroTemplate->SetActive(false);
    heroTemplate->AddComponent<Hero>()->Bullet = myLane.bullet;
    opHeroTemplate = World::Create("TestHero", op.templates);
    opHeroTemplate->SetActive(false);
    opHeroTemplate->AddComponent<Hero>()->Bullet = opLane.bullet;
    BattleHooks::Get().heroTemplate = [this](const HeroData& d) -> const GameObject* {
      return placingOpponent ? opHeroTemplate : heroTemplate;
    };
  }

  ~TestBattle() {
    World::Reset();
    BattleHooks::Reset();
    LaneHooks::Reset();
  }
  TestBattle(const TestBattle&) = delete;
  TestBattle& operator=(const TestBattle&) = delete;

  // Activates both sides (their set-up runs now).
  void Start() {
    me.root->SetActive(true);
    op.root->SetActive(true);
  }

  // Frames of one fixed step each: fixed steps, then the frame's tasks (waits resume in frames).
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) app_.Frame(0.02);
  }
  void Seconds(float s) { Step(static_cast<int>(s / 0.02f + 0.5f)); }

  HeroesManager* Board(bool player) const { return player ? me.manager : op.manager; }
  Lane& LaneOf(bool player) { return player ? myLane : opLane; }
  EnemySpawner* Spawner(bool player) { return LaneOf(player).spawner; }
  HealthSystem* Base(bool player) { return LaneOf(player).base; }

  // One enemy of the lane at its spawn point (or at a local position of the side).
  Enemy* Spawn(bool player, EnemyType type, int wave) { return Spawner(player)->SpawnEnemy(type, wave); }
  Enemy* SpawnAt(bool player, EnemyType type, int wave, Vector3 local) {
    Enemy* e = Spawn(player, type, wave);
    PlaceAt(player, e, local);
    return e;
  }
  void PlaceAt(bool player, Enemy* e, Vector3 local) {
    GameObject* root = player ? me.root : op.root;
    e->gameObject()->transform.SetPosition(root->transform.TransformPoint(local));
  }

  // A block with a hero of `data` at (x, y) on a board; the hero, or nullptr.
  Hero* PlaceHero(bool player, int x, int y, HeroData* data, int number = 2) {
    HeroesManager* board = Board(player);
    if (!board->BlockAt(x, y)) board->PlaceBlock(x, y, number);
    placingOpponent = !player;
    auto* h = dynamic_cast<Hero*>(board->PlaceHero(x, y, data));
    placingOpponent = false;
    return h;
  }

  std::vector<Enemy*> Enemies(bool player) {
    std::vector<Enemy*> out;
    for (auto& c : (player ? me.enemyPool : op.enemyPool)->children())
      if (auto* e = c->GetComponent<Enemy>(); e && !c->IsDestroyPending()) out.push_back(e);
    return out;
  }

  BoardSide me, op;
  Lane myLane, opLane;
  SynergyActivator* synergy = nullptr;
  GameObject* heroTemplate = nullptr;
  GameObject* opHeroTemplate = nullptr;
  std::vector<bool> endGames;
  BalanceSettings balance_;

 private:
  HeadlessApp app_;
  BattleSetup setup_;
  bool placingOpponent = false;
};

}  // namespace qv::testing
