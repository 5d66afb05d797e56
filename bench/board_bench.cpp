// Moves of the merge board's rule core: one ToLeft (three passes plus the step list the board replays)
// on random, nearly full boards. Target: at least 500,000 moves per second in a release build.
#include <benchmark/benchmark.h>

#include <vector>

#include "battle/BoardGrid.h"
#include "platform/engine/Random.h"

namespace {

std::vector<qv::BoardGrid> RandomBoards(int count, int filled) {
  qv::Rng rng(20240611);
  std::vector<qv::BoardGrid> boards(static_cast<std::size_t>(count));
  for (auto& g : boards) {
    int placed = 0;
    while (placed < filled) {
      auto& c = g.cells[static_cast<std::size_t>(rng.Range(0, qv::kBoardCells))];
      if (!c.Empty()) continue;
      c.number = 2 << rng.Range(0, 8);  // 2 .. 256
      ++placed;
    }
  }
  return boards;
}

void BM_BoardToLeft(benchmark::State& state) {
  const auto boards = RandomBoards(1024, static_cast<int>(state.range(0)));
  std::array<qv::BoardStep, qv::kMaxBoardSteps> steps;
  std::size_t i = 0;
  for (auto _ : state) {
    qv::BoardGrid g = boards[i++ & 1023];
    int n = qv::PlanMove(g, qv::MoveDir::Left, steps.data());
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(g);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.SetLabel("moves");
}
BENCHMARK(BM_BoardToLeft)->Arg(12)->Arg(14);

void BM_BoardAllDirections(benchmark::State& state) {
  const auto boards = RandomBoards(1024, 14);
  std::array<qv::BoardStep, qv::kMaxBoardSteps> steps;
  std::size_t i = 0;
  for (auto _ : state) {
    qv::BoardGrid g = boards[i & 1023];
    int n = qv::PlanMove(g, static_cast<qv::MoveDir>(i & 3), steps.data());
    ++i;
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(g);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_BoardAllDirections);

}  // namespace
