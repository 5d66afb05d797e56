#pragma once
// LaneStrip: the race between the two lanes, in the gap between the two sides of the battle screen.
// One row per side: its name, the wave its heroes are fighting, how many enemies of that wave are left,
// and its base's health; for a few seconds after a lane has cleared a wave first (which starts the next
// wave in both lanes and pays that side more energy) its row says so and lights up. In the mine (no
// opponent lane) only the player's row is filled.
//
// Reads the spawners and bases every frame; holds them by reference, so a lane gone leaves its row as
// it was. Texts come from the table "Game".
#include <string>

#include "platform/engine/GameObject.h"

namespace qv {

class EnemySpawner;
class HealthSystem;
class Label;

class LaneStrip : public Component {
 public:
  QV_CLONEABLE(LaneStrip)
  static constexpr float kFirstSeconds = 3.0f;

  struct Row {
    Ref<EnemySpawner> spawner;
    Ref<HealthSystem> base;
    Ref<Label> label;
    std::string name;
    int lastWave = 0;
    float firstLeft = 0;  // real seconds the "cleared first" note still shows
  };
  Row player, opponent;

  // Enemies still to die in the oldest wave the lane has not cleared (0 when none is running).
  static int LeftInOldestWave(const EnemySpawner& s, int* wave = nullptr);
  static std::string RowText(const std::string& name, int wave, int left, int hp, bool first);

  void Update() override;

 private:
  static void Refresh(Row& r);
};

}  // namespace qv
