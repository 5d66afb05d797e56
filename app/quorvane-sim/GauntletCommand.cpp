// quorvane-sim gauntlet: every catalogue hero fights in many battles, in every mode, on both sides, at
// one level for all; prints each hero's share of wins.
//
//   quorvane-sim gauntlet [--appearances N] [--level L] [--seed S] [--mode M] [--max-seconds T]
//                         [--progress N]
//
// The player's exploration progress defaults to 42 (every stage cleared), at which every named-boss skill
// is active (iron twice); --progress 0 plays the named bosses without skills.
// For each mode, rounds are played until every hero has appeared in N battles (default 200): a round
// shuffles the catalogue into decks of six and plays each pair of decks twice, once from each side, so
// every hero meets as many battles on the player's side as on the opponent's. A hero's share is
// (wins + draws / 2) / battles. Battle i of a mode uses seed S + i. One table per mode, then the overall
// table, on standard output.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "SimArgs.h"
#include "battle/BalanceSettings.h"
#include "battle/BattleSimulation.h"
#include "heroes/HeroCatalogue.h"
#include "platform/engine/Random.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

// A player who has cleared every stage: every named-boss skill is active (iron twice).
constexpr int kGauntletProgress = 42;

struct Tally {
  int battles = 0, wins = 0, draws = 0;
  int asPlayer = 0, asOpponent = 0;
  double Share() const { return battles ? (wins + 0.5 * draws) / battles : 0; }
};

constexpr const char* kHelp =
    "usage: quorvane-sim gauntlet [--appearances N] [--level L] [--seed S] "
    "[--mode standard|survive|doubleenergy|hackandslash|all] [--max-seconds T] [--progress N]\n"
    "  --progress N: the player's exploration progress (default 42: every named-boss skill active)\n";

int Usage(const char* why) {
  if (why) std::fprintf(stderr, "quorvane-sim gauntlet: %s\n", why);
  std::fputs(kHelp, stderr);
  return 2;
}

std::string DeckText(const std::vector<int>& heroes, std::size_t from, int level) {
  std::string s;
  for (std::size_t i = from; i < from + 6; ++i)
    s += std::to_string(heroes[i]) + "," + std::to_string(level) + "|";
  return s;
}

void PrintTable(const char* title, const HeroCatalogue& catalogue, const std::vector<Tally>& t) {
  std::printf("== %s ==\n", title);
  std::printf("%-4s %-16s %-14s %8s %8s %6s %6s %7s\n", "idx", "hero", "class", "battles", "wins", "draws",
              "sides", "share");
  std::vector<int> order(t.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return t[a].Share() > t[b].Share(); });
  for (int i : order) {
    const HeroData* h = catalogue.Get(i);
    std::printf("%-4d %-16s %-14s %8d %8d %6d %3d/%-3d %6.1f%%\n", i, h->heroName.c_str(),
                h->heroClass.c_str(), t[i].battles, t[i].wins, t[i].draws, t[i].asPlayer, t[i].asOpponent,
                100.0 * t[i].Share());
  }
}

}  // namespace
}  // namespace qv

int RunGauntletCommand(int argc, char** argv) {
  using namespace qv;
  int appearances = 200;
  int level = 5;
  std::uint64_t seed = 1;
  double maxSeconds = 1800;
  std::vector<std::pair<GameMode, const char*>> modes = {{GameMode::Standard, "standard"},
                                                         {GameMode::Survive, "survive"},
                                                         {GameMode::DoubleEnergy, "doubleenergy"},
                                                         {GameMode::HackAndSlash, "hackandslash"}};
  int progress = kGauntletProgress;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (sim::IsHelp(a)) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (a != "--mode" && a != "--appearances" && a != "--level" && a != "--seed" && a != "--max-seconds" &&
        a != "--progress")
      return Usage(("unknown option " + a).c_str());
    if (i + 1 >= argc) return Usage(("missing value for " + a).c_str());
    const char* v = argv[++i];
    std::string why;
    long long n = 0;
    double d = 0;
    if (a == "--mode") {
      if (std::string(v) == "all") continue;
      auto it =
          std::find_if(modes.begin(), modes.end(), [&](const auto& m) { return std::string(v) == m.second; });
      if (it == modes.end()) return Usage((std::string("unknown mode ") + v).c_str());
      modes = {*it};
    } else if (a == "--appearances") {
      if (!sim::ReadWhole(a, v, 1, 100000, n, why)) return Usage(why.c_str());
      appearances = static_cast<int>(n);
    } else if (a == "--level") {
      if (!sim::ReadWhole(a, v, 1, 11, n, why)) return Usage(why.c_str());
      level = static_cast<int>(n);
    } else if (a == "--seed") {
      if (!sim::ReadWhole(a, v, 0, 1LL << 53, n, why)) return Usage(why.c_str());
      seed = static_cast<std::uint64_t>(n);
    } else if (a == "--max-seconds") {
      if (!sim::ReadNumber(a, v, 0, 1e7, d, why, /*minExclusive=*/true)) return Usage(why.c_str());
      maxSeconds = d;
    } else if (a == "--progress") {
      if (!sim::ReadWhole(a, v, 0, 1000, n, why)) return Usage(why.c_str());
      progress = static_cast<int>(n);
    }
  }

  sim::QuietLog();
  auto catalogue = HeroCatalogue::LoadDefault();
  if (!catalogue || catalogue->Count() < 12 || catalogue->Count() % 6 != 0) {
    std::fprintf(stderr, "quorvane-sim gauntlet: the hero catalogue cannot be read or is too small\n");
    return 1;
  }
  const BalanceSettings balance = BalanceSettings::LoadDefault();
  const int n = catalogue->Count();
  std::vector<Tally> overall(static_cast<std::size_t>(n));
  Rng shuffler(seed ^ 0x9e3779b97f4a7c15ULL);

  for (const auto& [mode, name] : modes) {
    std::vector<Tally> tally(static_cast<std::size_t>(n));
    std::vector<int> heroes(static_cast<std::size_t>(n));
    std::iota(heroes.begin(), heroes.end(), 0);
    std::uint64_t battle = 0;
    // Each round gives every hero two battles, one from each side.
    const int rounds = (appearances + 1) / 2;
    for (int round = 0; round < rounds; ++round) {
      for (int i = n - 1; i > 0; --i) std::swap(heroes[i], heroes[shuffler.Range(0, i + 1)]);
      // With an odd number of decks the last deck meets the first.
      const int decks = n / 6;
      for (int pair = 0; pair < (decks + 1) / 2; ++pair) {
        const std::size_t a = static_cast<std::size_t>(2 * pair) * 6;
        const std::size_t b = (static_cast<std::size_t>(2 * pair + 1) % static_cast<std::size_t>(decks)) * 6;
        for (int swap = 0; swap < 2; ++swap) {
          SimOptions o;
          o.mode = mode;
          o.maxSeconds = maxSeconds;
          o.progress = progress;
          o.seed = seed + battle++;
          const std::size_t mine = swap ? b : a, theirs = swap ? a : b;
          o.playerDeck = DeckText(heroes, mine, level);
          o.opDeck = DeckText(heroes, theirs, level);
          std::string error;
          const SimResult r = BattleSimulation::Run(o, catalogue->List(), balance, &error);
          if (!error.empty()) {
            std::fprintf(stderr, "quorvane-sim gauntlet: %s\n", error.c_str());
            return 2;
          }
          for (int side = 0; side < 2; ++side) {
            const std::size_t from = side == 0 ? mine : theirs;
            const int won = side == 0 ? r.winner : -r.winner;
            for (std::size_t k = from; k < from + 6; ++k) {
              for (Tally* t : {&tally[static_cast<std::size_t>(heroes[k])],
                               &overall[static_cast<std::size_t>(heroes[k])]}) {
                ++t->battles;
                (side == 0 ? t->asPlayer : t->asOpponent)++;
                if (won > 0) ++t->wins;
                if (won == 0) ++t->draws;
              }
            }
          }
        }
      }
    }
    PrintTable(name, *catalogue, tally);
  }
  if (modes.size() > 1) PrintTable("all modes", *catalogue, overall);
  return 0;
}
