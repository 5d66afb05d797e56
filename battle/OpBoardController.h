#pragma once
// OpBoardController: plays a board by itself. It reads no input; its task waits a random pause, then
// (with energy) swipes a computed or a random direction, sacrificing when the board is stuck and no
// direction was chosen. The rules themselves are in OpponentPace.h.
//
//   avgLevel   mean level of the board's deck minus 1: the share of considered moves
//   rank       pace: 0 fastest .. 8 slowest; from the opponent's league in ranked battles, from the
//              deck's level elsewhere
//
// It works on any board: the opponent's (its usual place) or, in the simulator, the player's as well.
// The task runs until `gameFinished` is set, the object is hidden or the scene closes; the pauses are in
// game time, so slow motion stretches them and a frozen battle holds them.
#include "battle/BoardController.h"
#include "heroes/HeroData.h"

namespace qv {

class OpBoardController : public BoardController {
 public:
  QV_CLONEABLE(OpBoardController)

  // ---- fields, in their declared order ----
  float avgLevel = 0;
  float rank = 7;

  bool gameFinished = false;
  // When at least 0, used as `rank` instead of the league or deck rule (the simulator's pace setting).
  float rankOverride = -1;

  int CheckUserRank() const;
  int ComputeBestDir() const;
  static float ComputeHeroValue(const HeroData& hData, int n);

  void Start() override;
  void Update() override {}

 private:
  Task OpponentSwipe();
};

}  // namespace qv
