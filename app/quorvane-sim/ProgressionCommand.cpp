// quorvane-sim progression: new players played through the exploration stages in order.
//
//   quorvane-sim progression [--players N] [--seed S] [--max-stage N] [--attempts N] [--jobs N]
//                            [--no-ads] [--no-spending] [--quiet]
//
// Each player starts as a new record (the starting deck at level 1), fights every stage with the stage's
// bot deck and difficulty, retries a lost stage up to --attempts battles (default 10) and stops at a
// stage it cannot clear. The board is played by the opponent controller's rules at the pace the deck's
// level gives (the simulator's autoplay, as in `quorvane-sim battle`). Between battles the player
// collects what an exploration win pays and spends it on the deck (battle/StageProgression.h).
// Players run in --jobs worker processes (default: the machine's cores); player p uses seed S + p, so a
// run is repeatable. Output: a table per stage, then one JSON line per stage on standard output.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "SimArgs.h"
#include "battle/BalanceSettings.h"
#include "battle/BattleSimulation.h"
#include "battle/StageProgression.h"
#include "data/GoodsData.h"
#include "heroes/HeroCatalogue.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

constexpr const char* kHelp =
    "usage: quorvane-sim progression [--players N] [--seed S] [--max-stage N] [--attempts N]\n"
    "                                [--jobs N] [--no-ads] [--no-spending] [--quiet]\n"
    "  --players N: simulated new players (default 20)\n"
    "  --max-stage N: the last stage played (default: every stage of stages.json)\n"
    "  --attempts N: battles a player tries a stage before giving up (default 10)\n"
    "  --jobs N: worker processes (default: the machine's cores)\n"
    "  --no-ads: the player watches no advertisement after a win\n"
    "  --no-spending: the player never upgrades (to compare)\n"
    "  --quiet: the table only, no JSON lines\n";

int Usage(const char* why) {
  if (why) std::fprintf(stderr, "quorvane-sim progression: %s\n", why);
  std::fputs(kHelp, stderr);
  return 2;
}

struct StageTally {
  int players = 0;  // players who fought the stage
  int battles = 0, wins = 0;
  std::vector<double> seconds;
  std::vector<double> levelSum;  // per deck slot, over the players' first battle of the stage
  int levelPlayers = 0;
  int clearedBy = 0;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// One line per battle: "B stage attempt won seconds l0 l1 ... l5"; one per player at the end:
// "P cleared moonstonesEarned moonstonesSpent goldEarned goldSpent upgrades composes exchanges dice
// negative".
void RunPlayer(StageProgressionPlayer& p, const StageCatalogue& stages, int maxStage, int attempts,
               const HeroCatalogue& catalogue, const BalanceSettings& balance, std::FILE* out) {
  const int cleared = p.PlayStages(stages, maxStage, attempts, [&](const SimOptions& o) {
    return BattleSimulation::Run(o, catalogue.List(), balance);
  });
  for (const ProgressionBattle& b : p.battles) {
    std::fprintf(out, "B %d %d %d %.3f", b.stage, b.attempt, b.won ? 1 : 0, b.seconds);
    for (int l : b.deckLevels) std::fprintf(out, " %d", l);
    std::fprintf(out, "\n");
  }
  const ProgressionLedger& l = p.ledger;
  std::fprintf(out, "P %d %lld %lld %lld %lld %d %d %d %d %d\n", cleared,
               static_cast<long long>(l.moonstonesEarned), static_cast<long long>(l.moonstonesSpent),
               static_cast<long long>(l.goldEarned), static_cast<long long>(l.goldSpent), l.upgrades,
               l.composes, l.exchanges, l.diceRolls, l.balanceWentNegative ? 1 : 0);
}

}  // namespace
}  // namespace qv

int RunProgressionCommand(int argc, char** argv) {
  using namespace qv;
  int players = 20, maxStage = 1000, attempts = 10;
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::uint64_t seed = 1;
  bool ads = true, quiet = false, spending = true;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (sim::IsHelp(a)) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (a == "--no-ads") {
      ads = false;
      continue;
    }
    if (a == "--no-spending") {
      spending = false;
      continue;
    }
    if (a == "--quiet") {
      quiet = true;
      continue;
    }
    if (a != "--players" && a != "--seed" && a != "--max-stage" && a != "--attempts" && a != "--jobs")
      return Usage(("unknown option " + a).c_str());
    if (i + 1 >= argc) return Usage(("missing value for " + a).c_str());
    const char* v = argv[++i];
    std::string why;
    long long n = 0;
    if (a == "--players") {
      if (!sim::ReadWhole(a, v, 1, 10000, n, why)) return Usage(why.c_str());
      players = static_cast<int>(n);
    } else if (a == "--seed") {
      if (!sim::ReadWhole(a, v, 0, 1LL << 40, n, why)) return Usage(why.c_str());
      seed = static_cast<std::uint64_t>(n);
    } else if (a == "--max-stage") {
      if (!sim::ReadWhole(a, v, 1, 1000, n, why)) return Usage(why.c_str());
      maxStage = static_cast<int>(n);
    } else if (a == "--attempts") {
      if (!sim::ReadWhole(a, v, 1, 1000, n, why)) return Usage(why.c_str());
      attempts = static_cast<int>(n);
    } else if (a == "--jobs") {
      if (!sim::ReadWhole(a, v, 1, 256, n, why)) return Usage(why.c_str());
      jobs = static_cast<int>(n);
    }
  }

  Log::SetQuiet(true);
  std::vector<std::string> errors;
  auto catalogue = HeroCatalogue::LoadDefault(&errors);
  if (!catalogue) {
    std::fprintf(stderr, "quorvane-sim progression: the hero catalogue cannot be read\n");
    for (const auto& e : errors) std::fprintf(stderr, "  %s\n", e.c_str());
    return 1;
  }
  const StageCatalogue stages = StageCatalogue::LoadDefault(&errors);
  auto goods = GoodsListData::LoadDefault(catalogue->Count(), &errors);
  if (stages.stages.empty() || !goods) {
    std::fprintf(stderr, "quorvane-sim progression: the stages or the shop's articles cannot be read\n");
    for (const auto& e : errors) std::fprintf(stderr, "  %s\n", e.c_str());
    return 1;
  }
  maxStage = std::min(maxStage, stages.stages.back().stage);
  const ProgressionPrices prices = ProgressionPrices::FromGame(*goods);
  if (prices.exchangeMoonstones <= 0) {
    std::fprintf(stderr, "quorvane-sim progression: the shop offers no moonstone-to-gold exchange\n");
    return 1;
  }
  const BalanceSettings balance = BalanceSettings::LoadDefault();
  jobs = std::min(jobs, players);

  // Worker processes (the battle world is one per process); each writes its lines to its own file.
  std::fflush(stdout);
  std::vector<std::FILE*> files;
  std::vector<pid_t> children;
  for (int j = 0; j < jobs; ++j) {
    std::FILE* f = std::tmpfile();
    if (!f) {
      std::fprintf(stderr, "quorvane-sim progression: no temporary file for worker %d\n", j);
      return 1;
    }
    const pid_t pid = fork();
    if (pid < 0) {
      std::fprintf(stderr, "quorvane-sim progression: cannot start worker %d\n", j);
      return 1;
    }
    if (pid == 0) {
      for (int p = j; p < players; p += jobs) {
        StageProgressionPlayer player(catalogue->List(), prices, seed + static_cast<std::uint64_t>(p), ads);
        player.spends = spending;
        RunPlayer(player, stages, maxStage, attempts, *catalogue, balance, f);
      }
      std::fflush(f);
      _exit(0);
    }
    files.push_back(f);
    children.push_back(pid);
  }
  bool workerFailed = false;
  for (pid_t pid : children) {
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) workerFailed = true;
  }
  if (workerFailed) {
    std::fprintf(stderr, "quorvane-sim progression: a worker process failed\n");
    return 1;
  }

  std::map<int, StageTally> tally;
  std::vector<int> clearedAt;
  long long negative = 0, upgrades = 0, msEarned = 0;
  for (std::FILE* f : files) {
    std::rewind(f);
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
      if (line[0] == 'B') {
        int stage = 0, attempt = 0, won = 0;
        double secs = 0;
        int levels[6] = {0, 0, 0, 0, 0, 0};
        if (std::sscanf(line, "B %d %d %d %lf %d %d %d %d %d %d", &stage, &attempt, &won, &secs, &levels[0],
                        &levels[1], &levels[2], &levels[3], &levels[4], &levels[5]) < 4)
          continue;
        StageTally& t = tally[stage];
        ++t.battles;
        t.wins += won;
        t.clearedBy += won;
        t.seconds.push_back(secs);
        if (attempt == 1) {
          ++t.players;
          t.levelSum.resize(6, 0);
          for (int k = 0; k < 6; ++k) t.levelSum[k] += levels[k];
          ++t.levelPlayers;
        }
      } else if (line[0] == 'P') {
        int cleared = 0, up = 0, comp = 0, ex = 0, dice = 0, neg = 0;
        long long me = 0, ms = 0, ge = 0, gs = 0;
        if (std::sscanf(line, "P %d %lld %lld %lld %lld %d %d %d %d %d", &cleared, &me, &ms, &ge, &gs, &up,
                        &comp, &ex, &dice, &neg) == 10) {
          clearedAt.push_back(cleared);
          negative += neg;
          upgrades += up;
          msEarned += me;
        }
      }
    }
    std::fclose(f);
  }

  std::printf("progression: %d players, seed %llu, stages 1-%d, up to %d battles a stage, %s%s\n", players,
              static_cast<unsigned long long>(seed), maxStage, attempts,
              ads ? "an advertisement after every win" : "no advertisements",
              spending ? "" : ", no upgrades");
  std::printf("%-5s %-6s %7s %7s %6s %9s  %s\n", "stage", "diff", "players", "battles", "win%", "median s",
              "deck levels when first fought (mean, heroes 0-5)");
  for (auto& [stage, t] : tally) {
    const StageEntry* e = stages.Find(stage);
    std::string levels;
    for (double s : t.levelSum) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%s%.1f", levels.empty() ? "" : " ", s / std::max(1, t.levelPlayers));
      levels += buf;
    }
    std::printf("%-5d %-6.2f %7d %7d %5.0f%% %9.1f  %s\n", stage, e ? e->stageDifficulty : 0.0f, t.players,
                t.battles, 100.0 * t.wins / std::max(1, t.battles), Median(t.seconds), levels.c_str());
  }
  std::sort(clearedAt.begin(), clearedAt.end());
  const int allCleared = static_cast<int>(std::count(clearedAt.begin(), clearedAt.end(), maxStage));
  std::printf(
      "players who cleared every stage: %d of %d; median last stage cleared: %d; upgrades bought: %.1f "
      "a player; moonstones earned: %.0f a player; negative balances: %lld\n",
      allCleared, players, clearedAt.empty() ? 0 : clearedAt[clearedAt.size() / 2],
      static_cast<double>(upgrades) / players, static_cast<double>(msEarned) / players, negative);
  if (!quiet) {
    for (auto& [stage, t] : tally) {
      std::string levels;
      for (double s : t.levelSum) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%s%.2f", levels.empty() ? "" : ",", s / std::max(1, t.levelPlayers));
        levels += buf;
      }
      std::printf(
          "{\"stage\":%d,\"players\":%d,\"battles\":%d,\"wins\":%d,\"winShare\":%.3f,\"medianSeconds\":%.1f,"
          "\"meanDeckLevels\":[%s]}\n",
          stage, t.players, t.battles, t.wins, static_cast<double>(t.wins) / std::max(1, t.battles),
          Median(t.seconds), levels.c_str());
    }
  }
  return negative > 0 ? 1 : 0;
}
