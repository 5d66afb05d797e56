/*
 * Sends a lane's waves and decides when the next one begins. StartNextWave sets size, pace and
 * template health, then starts SpawnWave, which notes the wave's count in `spawnInfo` and creates
 * the enemies through MakeEnemy. Their deaths come back as events to CheckWaveEnd, which counts
 * the entry down, compares it with the other lane's, and may call StartNextWave on both spawners.
 * In solo play the lane does not listen; the board starts each wave through the hook set in Awake.
 */
#include "enemies/EnemySpawner.h"

#include <algorithm>
#include <string>

#include "battle/BattleHooks.h"
#include "battle/BoardText.h"
#include "battle/HeroesManager.h"
#include "enemies/Enemy.h"
#include "enemies/Lane.h"
#include "enemies/LaneHooks.h"
#include "heroes/SynergyActivator.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/services/Log.h"

namespace qv {

namespace {

// Meant for multiples of 5: wave 5 reads deck position 0, wave 30 position 5 and wave 35 position
// 0 again, while a wave below 5 would give -1.
bool HasSpawnSkill(const HeroesManager* owner, int wave) {
  if (!owner) return false;
  const HeroData* hero = owner->playerDeck.At(NamedBossDeckPosition(wave));
  if (!hero) return false;
  const auto& skills = hero->namedSkill;
  return std::find(skills.begin(), skills.end(), NamedSkill::spawn) != skills.end();
}

// The template keeps its ratio from wave to wave, so a wave first replaces the value and only then
// multiplies; multiplying alone would shrink it further each time.
void SetTemplateHpRatio(GameObject* tmpl, float value, bool multiply) {
  if (!tmpl) return;
  if (auto* e = tmpl->GetComponent<Enemy>()) e->hpRatio = multiply ? e->hpRatio * value : value;
}

}  // namespace

void EnemySpawner::Awake() {
  // The board's solo wave start reaches the lane through this hook: next wave, then the refill amount.
  BattleHooks::Get().startSoloWave = [](HeroesManager& board) {
    // The spawner is looked up from the board passed in, not captured, so it does not matter which
    // lane's Awake set the hook last.
    EnemySpawner* s = SpawnerOf(&board);
    if (!s) return 0;
    s->StartNextWave();
    return s->soloWaveEnergy;
  };
}

void EnemySpawner::Start() {
  if (!World::FindWithTag("Player")) return;
  const BalanceSettings& bal = BattleHooks::Balance();
  nEnemyPerWave = bal.EnemyPerWave;
  spawnDelay = bal.EnemyRespawn;
  const SynergyActivator& syn = SynergyActivator::Values();
  const std::string& scene = SceneManager::ActiveSceneName();

  if (scene == "SoloGame") {
    if (!bPlayer) return;
    LoseEnergy = syn.waveLoseEnergy;
    WinEnergy = syn.waveWinEnergy;
    // Without a second lane there is no winner or loser, so the larger amount counts, plus 5: 10
    // and 20 give 25. The board starts with it, and the hook returns the same amount for each
    // wave.
    soloWaveEnergy = std::max(LoseEnergy, WinEnergy) + 5;
    if (HeroesManager* board = BoardOf(true)) {
      board->nEnergy = soloWaveEnergy;
      if (board->energyUI) board->energyUI->text = std::to_string(board->nEnergy);
    }
    return;
  }
  if (scene == "Game" || scene == "Tutorial") {
    Listen();
    LoseEnergy = bPlayer ? syn.waveLoseEnergy : syn.opWaveLoseEnergy;
    WinEnergy = bPlayer ? syn.waveWinEnergy : syn.opWaveWinEnergy;
    StartNextWave();
  }
}

void EnemySpawner::Listen() {
  listening_ = true;
  Event<int>& deaths = bPlayer ? Enemy::OnPlayerEnemyDeath : Enemy::OnOpEnemyDeath;
  deaths.Add(this, [this](int enemyWave) { CheckWaveEnd(enemyWave); });
}

void EnemySpawner::OnEnable() {
  // The flag is set once Start has chosen to listen, so this only restores a subscription that
  // OnDisable removed.
  if (listening_) Listen();
}

void EnemySpawner::OnDisable() {
  Enemy::OnPlayerEnemyDeath.Remove(this);
  Enemy::OnOpEnemyDeath.Remove(this);
}

void EnemySpawner::StartNextWave() {
  bSpecial = Random::Range(0, 100) < specialRate;
  ++wave;
  // Both lanes start the same wave, so only the player's lane asks for the panel.
  if (wave % 5 == 0 && bPlayer) LaneHooks::ShowHeroMatchPanel(wave);

  const BalanceSettings& bal = BattleHooks::Balance();
  if (wave % 5 == 0 && HasSpawnSkill(opHeroesManager, wave)) {
    // Twice the enemies at half the delay and half the health. From 8 enemies, 1 s and ratio 1
    // this gives 16, 0.5 s and 0.5; HackAndSlash below goes on from there to 32, 0.25 s and 0.25.
    nEnemyPerWave = 2 * bal.EnemyPerWave;
    // Halved from the configured delay, not from whatever the previous wave left behind.
    spawnDelay = bal.EnemyRespawn * 0.5f;
    SetTemplateHpRatio(EnemyPrefab, 0.5f, false);
  } else {
    nEnemyPerWave = bal.EnemyPerWave;
    spawnDelay = bal.EnemyRespawn;
    SetTemplateHpRatio(EnemyPrefab, 1.0f, false);
  }
  if (BattleHooks::Mode() == GameMode::HackAndSlash) {
    nEnemyPerWave *= 2;
    spawnDelay *= 0.5f;
    SetTemplateHpRatio(EnemyPrefab, 0.5f, true);
  }
  // Replaces the ratio instead of multiplying it, so whatever was set above no longer counts.
  if (LaneHooks::TutorialFirstWave()) SetTemplateHpRatio(EnemyPrefab, 0.1f, false);

  StartTask(SpawnWave());
  if (WaveUI) WaveUI->text = std::to_string(wave);
}

Task EnemySpawner::SpawnWave() {
  // The wave keeps the size and pace it started with, even when the next wave (started meanwhile by the
  // other lane) changes the spawner's figures: its count in spawnInfo must match what it spawns.
  const int myWave = wave;
  const int count = nEnemyPerWave;
  const float delay = spawnDelay;
  if (static_cast<int>(spawnInfo.size()) < myWave) spawnInfo.resize(static_cast<size_t>(myWave), 0);
  // Entered before the first spawn, so that even an immediate death finds its wave's count.
  spawnInfo[static_cast<size_t>(myWave - 1)] = count;
  for (int i = 0; i < count; ++i) {
    // The boss closes the wave: with a count of 8, indexes 0 to 6 bring common enemies and index 7
    // the boss.
    if (i < count - 1) {
      if (bSpecial) {
        SpawnEnemy(EnemyType::special, myWave);
        bSpecial = false;
      }
      SpawnEnemy(EnemyType::common, myWave);
    } else {
      SpawnEnemy(EnemyType::boss, myWave);
    }
    co_await WaitForSeconds(delay);
  }
}

Enemy* EnemySpawner::SpawnEnemy(EnemyType eType, int myWave) {
  const GameObject* tmpl = nullptr;
  switch (eType) {
    case EnemyType::boss:
      tmpl = (myWave % 5 == 0 && Named) ? Named : Boss;
      if (myWave % 5 == 0 && !Named) Log::Error("lane: no named boss template; a plain boss comes instead");
      break;
    case EnemyType::special: tmpl = Special; break;
    default: tmpl = EnemyPrefab; break;
  }
  if (!tmpl) {
    Log::Error("lane: no enemy template for kind ", static_cast<int>(eType), " (wave ", myWave, ")");
    return nullptr;
  }
  return MakeEnemy(tmpl, myWave);
}

Enemy* EnemySpawner::SpawnEnemy(const GameObject* enemyTemplate) {
  if (!enemyTemplate) return nullptr;
  return MakeEnemy(enemyTemplate, 0);
}

Enemy* EnemySpawner::MakeEnemy(const GameObject* tmpl, int myWave) {
  const Vector3 at = spawnPos ? spawnPos->transform.position() : gameObject()->transform.position();
  GameObject* obj = World::Instantiate(tmpl, at, EnemyPool);
  Enemy* e = obj->GetComponent<Enemy>();
  if (!e) {
    Log::Error("lane: enemy template '", tmpl->name, "' carries no Enemy");
    World::DestroyImmediate(obj);
    return nullptr;
  }
  // Wave and side must be in place before SetActive, because the enemy's OnEnable picks its board
  // and computes its health from them.
  e->wave = myWave;  // 0: the enemy takes the lane's current wave when it activates
  e->bPlayerEnemy = bPlayer;
  obj->SetActive(true);
  return e;
}

void EnemySpawner::CheckWaveEnd(int enemyWave) {
  const int idx = enemyWave - 1;
  if (idx < 0 || idx >= static_cast<int>(spawnInfo.size())) return;
  // Only the death that brings the count from 1 to 0 goes on, so a wave is settled once.
  if (--spawnInfo[static_cast<size_t>(idx)] != 0) return;

  // A lane without a partner (or whose partner has not reached this wave) is first by definition.
  bool first = true;
  if (opEnemySpawner && idx < static_cast<int>(opEnemySpawner->spawnInfo.size()))
    first = opEnemySpawner->spawnInfo[static_cast<size_t>(idx)] > 0;
  // If this lane reaches 0 while the other still has 3 left, it leads. When the other lane gets
  // there later, it finds 0 here and takes the losing branch.
  lead = first;
  if (opEnemySpawner) opEnemySpawner->lead = !first;

  if (lead) {
    // The leader starts the wave for both lanes, which keeps their numbers level; the later lane
    // must not start one as well.
    StartNextWave();
    if (opEnemySpawner) opEnemySpawner->StartNextWave();
    EnergyAdjust += WinEnergy;
    if (FinisherText) {
      // Switched off first, so that a label still showing is activated afresh.
      FinisherText->SetActive(false);
      FinisherText->SetActive(true);
    }
  } else {
    EnergyAdjust += LoseEnergy;
  }
  // With a stage amount of 10 and a win of 5 the board gets 15, or 30 in DoubleEnergy. The
  // adjustment is cleared below so it is not paid again next wave.
  int gain = BattleHooks::Balance().EnergyStage + EnergyAdjust;
  if (BattleHooks::Mode() == GameMode::DoubleEnergy) gain *= 2;
  if (HeroesManager* board = BoardOf(bPlayer)) board->AddEnergy(gain);
  EnergyAdjust = 0;
}

}  // namespace qv
