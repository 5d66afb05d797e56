// One fixed step of a crowded battle: both lanes with 150 walking enemies each, 16 heroes on each board
// and 200 projectiles in flight (topped up between steps, outside the measured time). Measured as one
// frame of 0.02 s, which runs exactly one fixed step plus the frame's removals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "battle/BattleHooks.h"
#include "battle/BattleLayout.h"
#include "battle/BoardBuilder.h"
#include "battle/OpBoardController.h"
#include "battle/OpHeroesManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemySpawner.h"
#include "enemies/LaneBuilder.h"
#include "heroes/Bullet.h"
#include "heroes/Hero.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

constexpr int kEnemiesPerLane = 150;
constexpr int kBulletsPerLane = 100;

struct Crowd {
  BoardSide sides[2];
  Lane lanes[2];
  GameObject* heroTemplates[2] = {};
  HeroData hero;
  bool placingOpponent = false;

  Crowd() {
    BattleHooks::Reset();
    Log::SetQuiet(true);
    if (!SceneManager::Has("CombatBench")) SceneManager::Register("CombatBench", [] {});
    SceneManager::LoadScene("CombatBench");
    BattleHooks::Get().heroTemplate = [this](const HeroData&) -> const GameObject* {
      return heroTemplates[placingOpponent ? 1 : 0];
    };
    sides[0] = BuildBoardSide({.bPlayer = true, .activate = false});
    sides[1] = BuildBoardSide<OpHeroesManager, OpBoardController>({.bPlayer = false, .activate = false});
    for (int s = 0; s < 2; ++s) {
      lanes[s] = BuildLane(sides[s], {.bPlayer = s == 0, .baseHPMax = 1 << 30, .enemySpeed = 0.05f});
      heroTemplates[s] = World::Create("Hero", sides[s].templates);
      heroTemplates[s]->SetActive(false);
      heroTemplates[s]->AddComponent<Hero>()->Bullet = lanes[s].bullet;
      bulletName[s] = lanes[s].bullet->name + "(Clone)";
    }
    LinkLanes(lanes[0], lanes[1]);
    for (auto& side : sides) side.root->SetActive(true);
    World::StepFixed();  // opening blocks
    hero.atkDamage = 10;
    hero.atkSpeed = 0.5f;
    for (int s = 0; s < 2; ++s) {
      HeroesManager* board = sides[s].manager;
      board->GameEnd();
      World::StepFixed();
      placingOpponent = s == 1;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
          board->PlaceBlock(x, y, 2);
          board->PlaceHero(x, y, &hero);
        }
    }
    TopUp();
  }

  ~Crowd() { Log::SetQuiet(false); }

  // Walking enemies spread along the whole path, and projectiles between the board and the lane. The
  // crowd is tracked through references, so topping up touches only what it adds.
  std::vector<Ref<Enemy>> enemies[2];
  std::string bulletName[2];

  template <class T>
  static size_t Alive(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r || r->gameObject()->IsDestroyPending(); });
    return list.size();
  }

  void TopUp() {
    for (int s = 0; s < 2; ++s) {
      size_t alive = Alive(enemies[s]);
      while (alive < kEnemiesPerLane) {
        Enemy* e = lanes[s].spawner->SpawnEnemy(EnemyType::common, 100000);  // a million health
        const int side = Random::Range(0, 3);
        const float t = Random::Range(0.0f, layout::kPathEdge);
        const Vector3 from = layout::kPathCorners[static_cast<size_t>(side)];
        const Vector3 to = layout::kPathCorners[static_cast<size_t>(side + 1)];
        const Vector3 local = from + (to - from) * (t / layout::kPathEdge);
        e->gameObject()->transform.SetPosition(sides[s].root->transform.TransformPoint(local));
        e->idxMovePaths = side + 1;
        e->destination = e->MovePaths[static_cast<size_t>(side + 1)];
        enemies[s].push_back(e);
        ++alive;
      }
      // Projectiles the heroes fire count too: they fly under the same pool.
      size_t flying = 0;
      for (auto& c : sides[s].bulletPool->children())
        flying += !c->IsDestroyPending() && c->name == bulletName[s];
      while (flying < kBulletsPerLane) {
        Vector3 local = layout::CellPosition(Random::Range(0, 4), Random::Range(0, 4));
        GameObject* obj = World::Instantiate(lanes[s].bullet, sides[s].root->transform.TransformPoint(local),
                                             sides[s].bulletPool);
        auto* b = obj->GetComponent<Bullet>();
        Enemy* target = enemies[s][static_cast<size_t>(Random::Range(0, static_cast<int>(enemies[s].size())))].get();
        b->Initialize(10, 0, target, s == 0);
        obj->SetActive(true);
        ++flying;
      }
    }
  }
};

void BM_CombatFixedStepCrowded(benchmark::State& state) {
  HeadlessApp app(11);
  Crowd crowd;
  // Each measured frame holds exactly one fixed step; the frame part removes the effects whose time is up,
  // as it does in play.
  for (int i = 0; i < 100; ++i) {  // let the crowd settle into contacts, shots and effects
    app.Frame(0.02);
    crowd.TopUp();
  }
  std::vector<double> times;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    app.Frame(0.02);
    const auto t1 = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double>(t1 - t0).count());
    state.SetIterationTime(times.back());
    crowd.TopUp();
  }
  state.counters["objects"] = static_cast<double>(World::ObjectCount());
  state.counters["colliders"] = static_cast<double>(Physics2D::ColliderCount());
  // The median frame: on a shared machine the mean carries every pause of the neighbours.
  std::sort(times.begin(), times.end());
  if (!times.empty()) state.counters["median_us"] = times[times.size() / 2] * 1e6;
  BattleHooks::Reset();
}
BENCHMARK(BM_CombatFixedStepCrowded)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
