// quorvane-sim battle: whole battles without a window; the opponent's controller rules play both sides.
//
//   quorvane-sim battle [--deck D] [--op-deck D] [--level N] [--mode
//   standard|survive|doubleenergy|hackandslash]
//                       [--seed S] [--count N] [--rank R] [--op-rank R] [--difficulty F]
//                       [--progress N] [--stage N] [--balance FILE] [--max-seconds S] [--trace SECONDS]
//                       [--quiet]
//
// Decks are deck texts ("index,level|" six times); --level N sets every hero of both decks to level N.
// --progress N is the player's exploration progress (named bosses use their skills above 3); --stage N
// fights exploration stage N of stages.json: its bot deck and difficulty, and a progress of N unless
// --progress says otherwise. Battle i uses seed S + i, so a run is repeatable battle by battle. One JSON
// line per battle on standard output, then a summary line: battles, wins of each side, draws, how they
// ended, the median and the 10th / 90th percentile of the game seconds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "SimArgs.h"
#include "battle/BalanceSettings.h"
#include "battle/BattleSimulation.h"
#include "battle/StageCatalogue.h"
#include "battle/StageProgression.h"
#include "data/ListFormats.h"
#include "heroes/HeroCatalogue.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

constexpr const char* kHelp =
    "usage: quorvane-sim battle [--deck D] [--op-deck D] [--level N] [--mode M] [--seed S]\n"
    "                           [--count N] [--rank R] [--op-rank R] [--difficulty F]\n"
    "                           [--progress N] [--stage N] [--balance FILE] [--max-seconds S]\n"
    "                           [--trace SECONDS] [--quiet]\n"
    "  D: six \"index,level|\" items; M: standard, survive, doubleenergy, hackandslash\n"
    "  --progress N: the player's exploration progress (named-boss skills above 3; default 0)\n"
    "  --stage N: fight exploration stage N (its deck and difficulty; progress N unless given)\n";

// Returns 2, the exit code for bad arguments, so that a caller can write return Usage(...).
int Usage(const char* why) {
  if (why) std::fprintf(stderr, "quorvane-sim battle: %s\n", why);
  std::fputs(kHelp, stderr);
  return 2;
}

// Rebuilds the deck with each hero at the given level: "0,3|1,5|" with level 7 becomes heroes 0
// and 1, both at level 7. Items that do not parse are dropped.
std::string WithLevel(const std::string& deck, int level) {
  std::vector<DeckItem> items;
  for (auto& it : ParseDeck(deck))
    if (it.value) items.push_back({it.value->index, level});
  return FormatDeckItems(items);
}

// Interpolates between the two nearest ranks. For 10, 20, 30, 40 and p = 0.9, pos is 2.7, so the
// result is 30 + 10 * 0.7 = 37. v is a copy, so sorting leaves the caller's order alone; an empty
// list gives 0, and the clamp on hi covers a single value or p = 1.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double pos = p * static_cast<double>(v.size() - 1);
  const auto lo = static_cast<std::size_t>(pos);
  const std::size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
}

}  // namespace
}  // namespace qv

// argv[0] is already the first option here, not a program name. Returns 2 for bad arguments or a
// battle that the simulation refuses, and 1 when the catalogue, the balance file or the stage
// cannot be had.
int RunBattleCommand(int argc, char** argv) {
  using namespace qv;
  SimOptions o;
  int count = 1;
  // 0 means not given for level and stage, whose smallest accepted value is 1.
  int level = 0;
  int stage = 0;
  // -1 means not given. An explicit --progress 0 has to stay distinct from that, because --stage
  // fills in its own progress only when the option is missing.
  int progress = -1;
  bool quiet = false;
  // Kept apart from the values in o, since a given value could equal the default and would then go
  // unnoticed.
  bool opDeckGiven = false, difficultyGiven = false;
  std::string balanceFile;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (sim::IsHelp(a)) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (a == "--quiet") {
      quiet = true;
      continue;
    }
    // The options that take a value. The name is checked before the value is fetched, so a
    // misspelt last option is reported as unknown, not as lacking a value. A new option needs an
    // entry here and a branch below; with the entry alone it would be accepted and ignored.
    static const char* const kKnown[] = {
        "--deck", "--op-deck", "--balance",    "--mode",        "--level", "--seed",     "--count",
        "--rank", "--op-rank", "--difficulty", "--max-seconds", "--trace", "--progress", "--stage"};
    if (std::none_of(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return a == k; }))
      return Usage(("unknown option " + a).c_str());
    if (i + 1 >= argc) return Usage(("missing value for " + a).c_str());
    const char* v = argv[++i];
    std::string why;
    double d = 0;
    long long n = 0;
    if (a == "--deck") {
      o.playerDeck = v;
    } else if (a == "--op-deck") {
      o.opDeck = v;
      opDeckGiven = true;
    } else if (a == "--balance") {
      balanceFile = v;
    } else if (a == "--mode") {
      std::string m = v;
      if (m == "standard")
        o.mode = GameMode::Standard;
      else if (m == "survive")
        o.mode = GameMode::Survive;
      else if (m == "doubleenergy")
        o.mode = GameMode::DoubleEnergy;
      else if (m == "hackandslash")
        o.mode = GameMode::HackAndSlash;
      else
        return Usage(("unknown mode " + m).c_str());
    } else if (a == "--level") {
      if (!sim::ReadWhole(a, v, 1, 11, n, why)) return Usage(why.c_str());
      level = static_cast<int>(n);
    } else if (a == "--seed") {
      if (!sim::ReadWhole(a, v, 0, 1LL << 53, n, why)) return Usage(why.c_str());
      o.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--count") {
      if (!sim::ReadWhole(a, v, 1, 100000, n, why)) return Usage(why.c_str());
      count = static_cast<int>(n);
    } else if (a == "--rank" || a == "--op-rank") {
      if (!sim::ReadNumber(a, v, 0, 100000, d, why)) return Usage(why.c_str());
      (a == "--rank" ? o.playerRank : o.opRank) = static_cast<float>(d);
    } else if (a == "--difficulty") {
      if (!sim::ReadNumber(a, v, 0, 10, d, why, /*minExclusive=*/true)) return Usage(why.c_str());
      o.difficulty = static_cast<float>(d);
      difficultyGiven = true;
    } else if (a == "--max-seconds") {
      if (!sim::ReadNumber(a, v, 0, 1e7, d, why, /*minExclusive=*/true)) return Usage(why.c_str());
      o.maxSeconds = d;
    } else if (a == "--trace") {
      if (!sim::ReadNumber(a, v, 0, 1e7, d, why)) return Usage(why.c_str());
      o.traceEvery = d;
    } else if (a == "--progress") {
      if (!sim::ReadWhole(a, v, 0, 1000, n, why)) return Usage(why.c_str());
      progress = static_cast<int>(n);
    } else if (a == "--stage") {
      if (!sim::ReadWhole(a, v, 1, 1000, n, why)) return Usage(why.c_str());
      stage = static_cast<int>(n);
    }
  }
  // Checked after the loop, so the order of the options on the command line makes no difference.
  if (stage > 0 && (opDeckGiven || difficultyGiven))
    return Usage("--stage gives the opponent's deck and difficulty; leave out --op-deck and --difficulty");
  sim::QuietLog();
  std::vector<std::string> errors;
  auto catalogue = HeroCatalogue::LoadDefault(&errors);
  if (!catalogue) {
    std::fprintf(stderr, "quorvane-sim battle: the hero catalogue cannot be read\n");
    for (const auto& e : errors) std::fprintf(stderr, "  %s\n", e.c_str());
    return 1;
  }
  // Tested first, so that a wrong path gets a plain message of its own before any parsing.
  if (!balanceFile.empty() && !std::filesystem::is_regular_file(balanceFile)) {
    std::fprintf(stderr, "quorvane-sim battle: --balance %s: no such file\n", balanceFile.c_str());
    return 1;
  }
  std::vector<std::string> balanceErrors;
  // Only a file named by --balance can stop the run here: LoadDefault is given no list to report
  // errors in.
  const BalanceSettings balance = balanceFile.empty()
                                      ? BalanceSettings::LoadDefault()
                                      : BalanceSettings::LoadFile(balanceFile, &balanceErrors);
  if (!balanceErrors.empty()) {
    std::fprintf(stderr, "quorvane-sim battle: --balance %s is not usable:\n", balanceFile.c_str());
    for (const auto& e : balanceErrors) std::fprintf(stderr, "  %s\n", e.c_str());
    return 1;
  }
  // Runs before the stage is looked up, so the stage options are built from the levelled player
  // deck. An empty opponent deck is left empty, and with --stage the stage's deck replaces it
  // below and keeps its own levels.
  if (level > 0) {
    o.playerDeck = WithLevel(o.playerDeck, level);
    if (!o.opDeck.empty() && stage == 0) o.opDeck = WithLevel(o.opDeck, level);
  }
  if (stage > 0) {
    std::vector<std::string> stageErrors;
    const StageCatalogue stages = StageCatalogue::LoadDefault(&stageErrors);
    const StageEntry* entry = stages.Find(stage);
    // The load errors are printed as well, since a stages file that did not load also shows up as
    // a missing stage.
    if (!entry) {
      std::fprintf(stderr, "quorvane-sim battle: --stage %d: no such stage in %s (%zu stages)\n", stage,
                   std::string(kStagesFile).c_str(), stages.stages.size());
      for (const auto& e : stageErrors) std::fprintf(stderr, "  %s\n", e.c_str());
      return 1;
    }
    // Just the opponent's deck, the difficulty and perhaps the progress are taken over; mode,
    // ranks and time limits stay as the command line set them.
    const SimOptions staged = StageBattleOptions(*entry, o.playerDeck, o.seed);
    o.opDeck = staged.opDeck;
    o.difficulty = staged.difficulty;
    if (progress < 0) progress = staged.progress;
  }
  // Turns the "not given" -1 into 0.
  o.progress = std::max(progress, 0);

  const std::uint64_t seed0 = o.seed;
  std::vector<double> seconds;
  int wins[3] = {0, 0, 0};  // opponent, none, player
  std::map<std::string, int> ends;
  double waves = 0;
  for (int i = 0; i < count; ++i) {
    // Seed 7 with count 3 plays seeds 7, 8 and 9, so battle 2 can be repeated alone with --seed 9.
    // The limits on both options keep the sum far from overflowing.
    o.seed = seed0 + static_cast<std::uint64_t>(i);
    std::string error;
    SimResult r = BattleSimulation::Run(o, catalogue->List(), balance, &error);
    // Stops the run without a summary; lines of earlier battles have already been printed.
    if (!error.empty()) {
      std::fprintf(stderr, "quorvane-sim battle: %s\n", error.c_str());
      return 2;
    }
    if (!quiet) std::printf("%s\n", r.ToJson(i, o.seed).c_str());
    seconds.push_back(r.seconds);
    // winner is -1, 0 or 1, so adding 1 gives the index into wins.
    wins[r.winner + 1]++;
    ends[r.end]++;
    // A battle counts with the higher of its two sides' waves: 3 and 5 add 5 to the sum behind
    // meanWaves.
    waves += std::max(r.waves[0], r.waves[1]);
  }
  std::string endText;
  // The map keeps its keys sorted, so the ends come out in the same order from run to run. The
  // comma goes before each item but the first.
  for (auto& [k, n] : ends) endText += (endText.empty() ? "" : ",") + ("\"" + k + "\":" + std::to_string(n));
  // Printed even with --quiet, which drops just the battle lines. count is at least 1, so the mean
  // is defined.
  std::printf(
      "{\"summary\":{\"battles\":%d,\"playerWins\":%d,\"opponentWins\":%d,\"draws\":%d,\"ends\":{%s},"
      "\"medianSeconds\":%.1f,\"p10Seconds\":%.1f,\"p90Seconds\":%.1f,\"meanWaves\":%.2f}}\n",
      count, wins[2], wins[0], wins[1], endText.c_str(), Percentile(seconds, 0.5), Percentile(seconds, 0.1),
      Percentile(seconds, 0.9), waves / count);
  return 0;
}
