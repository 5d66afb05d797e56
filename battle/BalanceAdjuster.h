#pragma once
// BalanceAdjuster: the battle's balance settings for the whole run (one instance; it survives scene
// changes). It reads assets/balance.json when it starts and hands the values to the boards and lanes
// through BattleHooks::balance.
#include "battle/BalanceSettings.h"
#include "platform/engine/SingleInstance.h"

namespace qv {

class BalanceAdjuster : public SingleInstance<BalanceAdjuster> {
 public:
  BalanceSettings settings;
  // Filled before activation to use other values than the asset file's (the simulator, tests).
  bool bSettingsGiven = false;

  int EnergyStart() const { return settings.EnergyStart; }
  int EnergyStage() const { return settings.EnergyStage; }
  int EnemyHPRatio() const { return settings.EnemyHPRatio; }
  int EnemyHPBossRatio() const { return settings.EnemyHPBossRatio; }
  int EnemySpeed() const { return settings.EnemySpeed; }
  float EnemyRespawn() const { return settings.EnemyRespawn; }
  int EnemyPerWave() const { return settings.EnemyPerWave; }

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace qv
