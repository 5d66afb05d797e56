/*
 * Plays a board without input. Start settles the deck level and the pace once, then a task loops
 * over pause, energy check, choice of direction and swipe. The choice rules are free functions on
 * plain values; the code here gathers their inputs from the board and acts on the answer.
 */
#include "battle/OpBoardController.h"

#include <algorithm>

#include "battle/BattleHooks.h"
#include "battle/GameManager.h"
#include "battle/HeroesManager.h"
#include "battle/OpponentPace.h"
#include "data/Leagues.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"

namespace qv {

int OpBoardController::CheckUserRank() const {
  const bool tutorial = SceneManager::ActiveSceneName() == "Tutorial";
  const auto* gm = GameManager::Instance();
  const int rp = gm ? gm->opEntry.rankPoint : 1000;
  return RankForLeague(static_cast<int>(ComputeRank(rp)), tutorial);
}

float OpBoardController::ComputeHeroValue(const HeroData& hData, int n) {
  return qv::ComputeHeroValue(hData, n);
}

int OpBoardController::ComputeBestDir() const {
  const HeroesManager* board = heroesManager.get();
  if (!board) return -1;
  std::array<const HeroData*, kBoardCells> heroes{};
  for (int y = 0; y < kBoardSize; ++y)
    for (int x = 0; x < kBoardSize; ++x) {
      const NumBlock* b = board->BlockAt(x, y);
      // Dead heroes stay null in the array, so merges on their blocks add no value.
      if (b && b->Hero && !b->Hero->bDead)
        heroes[static_cast<std::size_t>(y * kBoardSize + x)] = b->Hero->heroData;
    }
  return qv::ComputeBestDir(board->Snapshot(), heroes);
}

void OpBoardController::Start() {
  FindBoard();
  PickSound();
  if (const HeroesManager* board = heroesManager.get()) avgLevel = AvgLevelOf(board->playerDeck);
  const auto* gm = GameManager::Instance();
  const bool ranked = gm && gm->currentGameInfo.gameType == GameType::Ranked;
  rank = ranked ? static_cast<float>(CheckUserRank()) : RankForDeck(avgLevel);
  // Replaces either rule, and comes before the task starts because its first pause already uses
  // rank.
  if (rankOverride >= 0) rank = rankOverride;
  StartTask(OpponentSwipe());
}

Task OpBoardController::OpponentSwipe() {
  while (!gameFinished) {
    HeroesManager* board = heroesManager.get();
    if (!board) co_return;
    const auto [low, high] = PauseBounds(rank, board->nEnergy, BattleHooks::Mode());
    co_await WaitForSeconds(Random::Range(std::min(low, high), std::max(low, high)));
    // The board can go away during the wait, so the pointer is fetched again.
    board = heroesManager.get();
    if (!board) co_return;
    if (board->nEnergy <= 0) continue;
    const int r = Random::Range(0, 10);
    // With avgLevel 4, rolls 0 to 3 compute the direction and 4 to 9 draw it. The draw runs from
    // -1 to 3, so it can also yield no direction.
    int dir = IsConsideredMove(avgLevel, r) ? ComputeBestDir() : Random::Range(-1, 4);
    if (dir < 0) {
      if (!board->CanBlockMove()) {
        board->Sacrifice();
        continue;
      }
      dir = Random::Range(0, 4);
    }
    TryMove(static_cast<MoveDir>(dir));
  }
}

}  // namespace qv
