// quorvane-sim battle: whole battles without a window; the opponent's controller rules play both sides.
//
//   quorvane-sim battle [--deck D] [--op-deck D] [--level N] [--mode
//   standard|survive|doubleenergy|hackandslash]
//                       [--seed S] [--count N] [--rank R] [--op-rank R] [--difficulty F]
//                       [--balance FILE] [--max-seconds S] [--trace SECONDS] [--quiet]
//
// Decks are deck texts ("index,level|" six times); --level N sets every hero of both decks to level N.
// Battle i uses seed S + i, so a run is repeatable battle by battle. One JSON line per battle on standard
// output, then a summary line: battles, wins of each side, draws, how they ended, the median and the
// 10th / 90th percentile of the game seconds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "battle/BalanceSettings.h"
#include "battle/BattleSimulation.h"
#include "data/ListFormats.h"
#include "heroes/HeroCatalogue.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

int Usage(const char* why) {
  if (why) std::fprintf(stderr, "quorvane-sim battle: %s\n", why);
  std::fprintf(stderr,
               "usage: quorvane-sim battle [--deck D] [--op-deck D] [--level N] [--mode M] [--seed S]\n"
               "                           [--count N] [--rank R] [--op-rank R] [--difficulty F]\n"
               "                           [--balance FILE] [--max-seconds S] [--quiet]\n"
               "  D: six \"index,level|\" items; M: standard, survive, doubleenergy, hackandslash\n");
  return 2;
}

bool Number(const char* s, double& out) {
  char* end = nullptr;
  out = std::strtod(s, &end);
  return end && end != s && *end == '\0';
}

std::string WithLevel(const std::string& deck, int level) {
  std::vector<DeckItem> items;
  for (auto& it : ParseDeck(deck))
    if (it.value) items.push_back({it.value->index, level});
  return FormatDeckItems(items);
}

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

int RunBattleCommand(int argc, char** argv) {
  using namespace qv;
  SimOptions o;
  int count = 1;
  int level = 0;
  bool quiet = false;
  std::string balanceFile;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)name;
      return argv[++i];
    };
    double d = 0;
    const char* v = nullptr;
    if (a == "--quiet") {
      quiet = true;
      continue;
    }
    if (!(v = value(a.c_str()))) return Usage(("missing value for " + a).c_str());
    if (a == "--deck")
      o.playerDeck = v;
    else if (a == "--op-deck")
      o.opDeck = v;
    else if (a == "--balance")
      balanceFile = v;
    else if (a == "--mode") {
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
        return Usage("unknown mode");
    } else if (!Number(v, d)) {
      return Usage(("not a number: " + a + " " + v).c_str());
    } else if (a == "--level") {
      if (d < 1 || d > 11) return Usage("--level must be 1..11");
      level = static_cast<int>(d);
    } else if (a == "--seed")
      o.seed = static_cast<std::uint64_t>(d);
    else if (a == "--count") {
      if (d < 1 || d > 100000) return Usage("--count must be 1..100000");
      count = static_cast<int>(d);
    } else if (a == "--rank")
      o.playerRank = static_cast<float>(d);
    else if (a == "--op-rank")
      o.opRank = static_cast<float>(d);
    else if (a == "--difficulty")
      o.difficulty = static_cast<float>(d);
    else if (a == "--max-seconds")
      o.maxSeconds = d;
    else if (a == "--trace")
      o.traceEvery = d;
    else
      return Usage(("unknown option " + a).c_str());
  }
  Log::SetQuiet(true);
  std::vector<std::string> errors;
  auto catalogue = HeroCatalogue::LoadDefault(&errors);
  if (!catalogue) {
    std::fprintf(stderr, "quorvane-sim battle: the hero catalogue cannot be read\n");
    return 1;
  }
  const BalanceSettings balance =
      balanceFile.empty() ? BalanceSettings::LoadDefault() : BalanceSettings::LoadFile(balanceFile);
  if (level > 0) {
    o.playerDeck = WithLevel(o.playerDeck, level);
    if (!o.opDeck.empty()) o.opDeck = WithLevel(o.opDeck, level);
  }

  const std::uint64_t seed0 = o.seed;
  std::vector<double> seconds;
  int wins[3] = {0, 0, 0};  // opponent, none, player
  std::map<std::string, int> ends;
  double waves = 0;
  for (int i = 0; i < count; ++i) {
    o.seed = seed0 + static_cast<std::uint64_t>(i);
    std::string error;
    SimResult r = BattleSimulation::Run(o, catalogue->List(), balance, &error);
    if (!error.empty()) {
      std::fprintf(stderr, "quorvane-sim battle: %s\n", error.c_str());
      return 2;
    }
    if (!quiet) std::printf("%s\n", r.ToJson(i, o.seed).c_str());
    seconds.push_back(r.seconds);
    wins[r.winner + 1]++;
    ends[r.end]++;
    waves += std::max(r.waves[0], r.waves[1]);
  }
  std::string endText;
  for (auto& [k, n] : ends) endText += (endText.empty() ? "" : ",") + ("\"" + k + "\":" + std::to_string(n));
  std::printf(
      "{\"summary\":{\"battles\":%d,\"playerWins\":%d,\"opponentWins\":%d,\"draws\":%d,\"ends\":{%s},"
      "\"medianSeconds\":%.1f,\"p10Seconds\":%.1f,\"p90Seconds\":%.1f,\"meanWaves\":%.2f}}\n",
      count, wins[2], wins[0], wins[1], endText.c_str(), Percentile(seconds, 0.5), Percentile(seconds, 0.1),
      Percentile(seconds, 0.9), waves / count);
  return 0;
}
