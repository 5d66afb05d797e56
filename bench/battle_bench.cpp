// A whole simulated battle (both boards played by the controller rules, both lanes, heroes and skills)
// from the first block to a fallen base. The counter "xRealTime" is game seconds simulated per wall
// second on one core; the target is at least 1000.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "battle/BalanceSettings.h"
#include "battle/BattleSimulation.h"
#include "heroes/HeroCatalogue.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

void BM_WholeBattle(benchmark::State& state) {
  Log::SetQuiet(true);
  static auto catalogue = HeroCatalogue::LoadDefault();
  static const BalanceSettings balance = BalanceSettings::LoadDefault();
  if (!catalogue) {
    state.SkipWithError("no hero catalogue");
    return;
  }
  SimOptions o;
  o.playerDeck = "1,5|8,5|15,5|21,5|28,5|35,5|";
  o.seed = 1;
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    SimResult r = BattleSimulation::Run(o, catalogue->List(), balance);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    gameSeconds += r.seconds;
    benchmark::DoNotOptimize(r.winner);
    ++o.seed;
  }
  state.counters["gameSeconds"] = benchmark::Counter(gameSeconds / static_cast<double>(state.iterations()));
  state.counters["xRealTime"] = benchmark::Counter(wallSeconds > 0 ? gameSeconds / wallSeconds : 0);
}
BENCHMARK(BM_WholeBattle)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace qv
