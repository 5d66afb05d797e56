#pragma once
// EnemySpawner: one per lane. Sends numbered waves (common enemies, then a boss; every fifth boss a named
// boss carrying a hero of the other side) and, in battles with an opponent board, couples the two lanes:
// the lane that clears a wave first starts the next wave in both lanes and earns more energy.
//
// Index
//   Start            idle without an object tagged "Player"; "SoloGame": the player's lane sets the solo
//                    wave energy and waits for the board to spend it; "Game" / "Tutorial": listens to its
//                    lane's enemy deaths and starts wave 1; any other scene: idle
//   StartNextWave    composition (spawn skill of the coming named boss, HackAndSlash, tutorial), then a
//                    spawn task for the wave
//   CheckWaveEnd     counts one death of the lane's wave; at 0 decides the lead and pays the energy
//   SpawnEnemy       one enemy of a kind for a wave, or one from any template (hero skills)
//
// Scene set-up: the spawner sits on the board's EnemyManager object (SpawnerOf finds it there), with its
// four enemy templates, `EnemyPool`, `spawnPos`, the other lane's spawner and board, and the labels. The
// lane builder (enemies/LaneBuilder.h) wires all of it.
//
// Contracts: main thread only; the spawner owns its enemies through EnemyPool; spawn tasks stop when the
// spawner's object is deactivated or removed. A death of a wave whose count is already at or below 0
// changes nothing. Pointers to the other spawner and the boards are non-owning (same scene).
#include <vector>

#include "heroes/GameEnums.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Task.h"

namespace qv {

class Enemy;
class HeroesManager;
class BoardText;

class EnemySpawner : public Component {
 public:
  QV_CLONEABLE(EnemySpawner)

  // ---- fields, in the designers' order ----
  bool bPlayer = true;
  GameObject* EnemyPool = nullptr;
  GameObject* EnemyPrefab = nullptr;  // common enemy; its hpRatio is set per wave
  GameObject* Boss = nullptr;
  GameObject* Named = nullptr;
  GameObject* Special = nullptr;
  int specialRate = 0;                // percent chance that a wave brings one special enemy
  bool bSpecial = false;
  GameObject* spawnPos = nullptr;
  EnemySpawner* opEnemySpawner = nullptr;
  bool lead = false;
  int wave = 0;
  int soloWaveEnergy = 0;
  BoardText* WaveUI = nullptr;
  int nEnemyPerWave = 8;
  float spawnDelay = 1.0f;
  GameObject* FinisherText = nullptr;
  std::vector<int> spawnInfo;         // [w - 1]: enemies of wave w still to die
  HeroesManager* opHeroesManager = nullptr;
  int EnergyAdjust = 0;
  int LoseEnergy = 0, WinEnergy = 0;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }

  void StartNextWave();
  void CheckWaveEnd(int enemyWave);
  Enemy* SpawnEnemy(EnemyType eType, int myWave);
  Enemy* SpawnEnemy(const GameObject* enemyTemplate);
  int Wave() const { return wave; }

  // Whether the spawner listens to its lane's deaths (a battle with an opponent board or the tutorial).
  bool Listening() const { return listening_; }

 private:
  Task SpawnWave();
  Enemy* MakeEnemy(const GameObject* tmpl, int myWave);
  void Listen();
  bool listening_ = false;
};

// Deck position of the hero that becomes the named boss of `wave` (a multiple of 5).
constexpr int NamedBossDeckPosition(int wave) { return ((wave / 5) - 1) % 6; }

}  // namespace qv
