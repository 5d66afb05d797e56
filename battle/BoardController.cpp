/*
 * Translates key presses and finger drags into calls on the board's HeroesManager. Each frame
 * handles keys first and touches second, and both paths pick a sound and then go through TryMove,
 * which applies the input lock. Swipe state lives in member fields because a drag spans several
 * frames: its start is stored in one, its distance and age are judged in later ones.
 */
#include "battle/BoardController.h"

#include <cmath>

#include "battle/BattleHooks.h"
#include "battle/HeroesManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace qv {

float SwipeAngle(Vector2 d) {
  // Taking |y| folds downward drags onto upward ones: (0, -30) gives 90 just like (0, 30), and
  // (-30, 0) gives 180. Callers read the sign of d to tell the opposite directions apart.
  return std::atan2(std::fabs(d.y), d.x) * kRad2Deg;
}

void BoardController::Start() {
  FindBoard();
}

void BoardController::FindBoard() {
  if (!heroesManager) heroesManager = Ref<HeroesManager>(GetComponent<HeroesManager>());
}

void BoardController::ControlOPBoard(int index, float time) {
  StartTask(SwipeBlocking(index, time));
}

Task BoardController::SwipeBlocking(int index, float time) {
  boardControlled = index;
  co_await WaitForSeconds(time);
  // Clears the lock whatever its present value: a lock of 5 s followed 1 s later by one of 2 s is
  // gone at 3 s.
  boardControlled = 0;
}

void BoardController::PickSound() {
  if (!swipeAudioClips.empty())
    audioSource =
        swipeAudioClips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(swipeAudioClips.size())))];
}

void BoardController::PlayPicked() {
  if (!audioSource.empty()) BattleHooks::PlaySound(audioSource);
}

bool BoardController::TryMove(MoveDir dir) {
  HeroesManager* board = heroesManager.get();
  if (!board) return false;
  const bool vertical = dir == MoveDir::Up || dir == MoveDir::Down;
  // Vertical moves are refused only at 2, horizontal ones at every non-zero value.
  if (vertical ? boardControlled == 2 : boardControlled != 0) return false;
  switch (dir) {
    case MoveDir::Up:
      board->ToUp();
      break;
    case MoveDir::Down:
      board->ToDown();
      break;
    case MoveDir::Left:
      board->ToLeft();
      break;
    case MoveDir::Right:
      board->ToRight();
      break;
  }
  PlayPicked();
  // True means that the lock let the move through, not that a block changed place; the sound has
  // played in either case.
  return true;
}

void BoardController::Update() {
  if (bPaused) return;
  HeroesManager* board = heroesManager.get();
  if (!board) return;

  static constexpr std::pair<Key, MoveDir> kKeys[] = {{Key::Up, MoveDir::Up},
                                                      {Key::Down, MoveDir::Down},
                                                      {Key::Left, MoveDir::Left},
                                                      {Key::Right, MoveDir::Right}};
  for (auto [key, dir] : kKeys) {
    if (!Input::GetKeyDown(key)) continue;
    PickSound();
    board->CheckCanBlockMove();
    if (!board->bCanBlockMove) return;  // a stuck board looks at no touch either
    TryMove(dir);
    // One key per frame: with Up and Left pressed together only Up is tried, even if the lock
    // refuses it.
    break;
  }
  ProcessTouches();
}

void BoardController::ProcessTouches() {
  HeroesManager* board = heroesManager.get();
  const int n = Input::touchCount();
  if (n == 0 || !board) return;
  board->CheckCanBlockMove();
  if (!board->bCanBlockMove) return;
  const float height = static_cast<float>(Screen::height());
  for (int i = 0; i < n; ++i) {
    const Touch t = Input::GetTouch(i);
    if (t.phase == TouchPhase::Began) {
      touchBeginPos = t.position;
      // On a screen 1000 px high, a touch starting above 800 or below 80 arms nothing, and the
      // remaining touches of this frame are skipped.
      if (t.position.y > kTopDeadZone * height || t.position.y < kBottomDeadZone * height) return;
      firstTouchTime = static_cast<float>(Time::time());
      isSwipeReady = true;
    } else if (t.phase == TouchPhase::Moved) {
      currentTouchPos = t.position;
      fromTouchTime = static_cast<float>(Time::time()) - firstTouchTime;
      const Vector2 d = currentTouchPos - touchBeginPos;
      // Compares squared lengths: a drag of (20, 15) gives exactly 625 and keeps waiting, (20, 16)
      // gives 656 and counts. Failing here leaves the swipe armed for later movement.
      if (!(d.SqrMagnitude() > kSwipeMinSqr && fromTouchTime < kSwipeMaxSeconds && isSwipeReady)) continue;
      touchVector = d;
      const float a = SwipeAngle(d);
      // A drag of (5, -40) has an angle of about 83, so it is vertical, and its negative y makes
      // it Down. (30, 30) gives 45 and matches neither branch.
      if (a > 50.0f && a < 130.0f) {
        PickSound();
        TryMove(d.y > 0 ? MoveDir::Up : MoveDir::Down);
      } else if (a < 40.0f || a > 140.0f) {
        PickSound();
        TryMove(d.x > 0 ? MoveDir::Right : MoveDir::Left);
      }
      // Disarms even when the lock refused the move, so a new touch has to begin before the next
      // swipe.
      isSwipeReady = false;
    }
  }
}

}  // namespace qv
