#pragma once
// BoardController: turns the player's arrow keys and swipes into moves of the board on the same object.
//
// Every frame, unless paused: at most one newly pressed arrow key (checked up, down, left, right), then
// the frame's touches. A stuck board (no empty cell, no equal neighbours) takes no input; the input lock
// (`boardControlled`: 0 all directions, 1 up and down only, 2 none) skips locked directions, whose sound
// is chosen but not played.
//
// Swipe: a touch that begins outside the top 20 % and the bottom 8 % of the screen arms a swipe; its first
// movement farther than 25 px within 1 s makes at most one move: vertical between 50 and 130 degrees from
// the right, horizontal below 40 or above 140, nothing in the dead zones between (the touch is used up).
//
// The opponent's controller derives from this class and overrides Update() to read no input.
#include <string>
#include <vector>

#include "battle/BoardGrid.h"
#include "platform/engine/GameObject.h"

namespace qv {

class HeroesManager;

class BoardController : public Component {
 public:
  QV_CLONEABLE(BoardController)

  static constexpr float kSwipeMinSqr = 625.0f;  // squared pixels: farther than 25 px
  static constexpr float kSwipeMaxSeconds = 1.0f;
  static constexpr float kTopDeadZone = 0.8f;      // touches beginning above this share of the height
  static constexpr float kBottomDeadZone = 0.08f;  // or below this one start no swipe

  // ---- fields, in their declared order ----
  bool bPaused = false;
  Ref<HeroesManager> heroesManager;
  int boardControlled = 0;
  std::vector<std::string> swipeAudioClips;
  std::string audioSource;  // the clip the sound player holds (the last one picked)
  Vector2 touchBeginPos{};
  float firstTouchTime = 0;
  Vector2 currentTouchPos{};
  float fromTouchTime = 0;
  Vector2 touchVector{};
  bool isSwipeReady = false;

  void Pause() { bPaused = true; }
  void Resume() { bPaused = false; }
  // Locks input to `index` (see above) for `time` seconds of game time. Overlapping calls are not
  // queued: whichever ends first frees the board.
  void ControlOPBoard(int index, float time);

  // Makes the move for `dir` if the lock allows it; returns whether it was allowed.
  bool TryMove(MoveDir dir);

  void Start() override;
  void Update() override;
  void OnCloned(const CloneMap& map) override { map.Remap(heroesManager); }

 protected:
  void FindBoard();
  void PickSound();
  void PlayPicked();

 private:
  Task SwipeBlocking(int index, float time);
  void ProcessTouches();
};

// Unsigned angle in degrees (0..180) between (1, 0) and `d`.
float SwipeAngle(Vector2 d);

}  // namespace qv
