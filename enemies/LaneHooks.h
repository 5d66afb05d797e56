#pragma once
// The lanes' seams to parts of the game they do not own, beside the board's (battle/BattleHooks.h, whose
// end of battle, game mode, vibration, balance and sound the lanes use as well). Every hook left empty has
// a harmless default, so a lane runs on its own in tests and in the simulator.
//
//   LaneHooks::Get().playerStage = [] { return DBManager::Instance()->PlayerInfo().stage; };
//   LaneHooks::Reset();   // back to the defaults (tests)
//
// Main thread only; hooks are read when a rule needs them.
#include <functional>

namespace qv {

struct LaneHooks {
  // Exploration progress of the local player (named bosses use their skills above 3, iron twice above
  // 4). Default 0: no boss skills.
  std::function<int()> playerStage;
  // The tutorial is running and its first wave is still to be played (weak common enemies).
  // Default false.
  std::function<bool()> tutorialFirstWave;
  // Announces the two named bosses of wave `wave` in the player's lane (hides the panel if shown,
  // prepares it for the wave, shows it). Default: nothing.
  std::function<void(int wave)> showHeroMatchPanel;

  static LaneHooks& Get();
  static void Reset();

  static int PlayerStage();
  static bool TutorialFirstWave();
  static void ShowHeroMatchPanel(int wave);
};

}  // namespace qv
