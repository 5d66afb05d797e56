/*
 * Plays one battle from start to finish inside a single call and reports how it ended. Run turns
 * the deck texts into hero lists, installs hooks that read its own locals, builds the battle
 * through the scene loader and steps frames until the endGame hook fires or time runs out. The
 * results are read while the world still exists; then the world, the scene builder and the hooks
 * are reset, since they refer to those locals.
 */
#include "battle/BattleSimulation.h"

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "battle/BattleAssembly.h"
#include "battle/BattleHooks.h"
#include "battle/HeroesManager.h"
#include "data/ListFormats.h"
#include "enemies/EnemySpawner.h"
#include "enemies/HealthSystem.h"
#include "enemies/LaneHooks.h"
#include "heroes/SynergyActivator.h"
#include "heroes/skills/SkillKit.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace qv {
namespace {

// The list is filled with the addresses of the records beside it, so both are kept together in one
// object that stays put on the heap during Run.
struct SimDeck {
  std::array<HeroData, kDeckSize> records;
  HeroesListData list;
};

// Returns false with the reason in error when the text is no playable deck; out is then left as it
// was.
bool MakeDeck(const std::string& text, const HeroesListData& catalogue, SimDeck& out, std::string* error) {
  std::vector<DeckItem> items;
  std::string problem = CheckPlayableDeck(text, catalogue.Count(), &items);
  if (!problem.empty()) {
    if (error) *error = problem;
    return false;
  }
  out.list.Clear();
  // Relies on CheckPlayableDeck for indices that exist in the catalogue and for no more items than
  // records can hold. The level is set on a copy, so the catalogue keeps its own.
  for (std::size_t i = 0; i < items.size(); ++i) {
    HeroData& h = out.records[i];
    h = *catalogue.At(items[i].index);
    h.SetLevel(items[i].level);
    out.list.Add(&h);
  }
  return true;
}

}  // namespace

// The sign of winner selects the name: positive is the player, negative the opponent, 0 none. Text
// beyond the buffer would be cut off, not overflow it.
std::string SimResult::ToJson(int index, std::uint64_t seed) const {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "{\"battle\":%d,\"seed\":%llu,\"winner\":\"%s\",\"end\":\"%s\",\"seconds\":%.2f,"
                "\"waves\":[%d,%d],\"highest\":[%d,%d],\"baseHP\":[%d,%d]}",
                index, static_cast<unsigned long long>(seed),
                winner > 0   ? "player"
                : winner < 0 ? "opponent"
                             : "none",
                end.c_str(), seconds, waves[0], waves[1], highest[0], highest[1], baseHP[0], baseHP[1]);
  return buf;
}

SimResult BattleSimulation::Run(const SimOptions& o, const HeroesListData& catalogue,
                                const BalanceSettings& balance, std::string* error) {
  SimResult r;
  auto mine = std::make_unique<SimDeck>();
  auto theirs = std::make_unique<SimDeck>();
  // Both decks are checked before the world or any hook is touched, so a refused deck returns the
  // default result and needs no cleanup.
  if (!MakeDeck(o.playerDeck, catalogue, *mine, error)) return r;
  if (!MakeDeck(o.opDeck.empty() ? o.playerDeck : o.opDeck, catalogue, *theirs, error)) return r;

  HeadlessApp app(o.seed, o.frameSeconds);
  BattleHooks::Reset();
  LaneHooks::Reset();
  SkillHooks::Reset();
  auto& h = BattleHooks::Get();
  h.balance = [&balance]() -> const BalanceSettings& { return balance; };
  h.deck = [&](bool bPlayer) -> const HeroesListData* { return bPlayer ? &mine->list : &theirs->list; };
  h.difficulty = [d = o.difficulty] { return d; };
  h.gameMode = [m = o.mode] { return m; };
  h.vibrateOn = [] { return false; };
  LaneHooks::Get().playerStage = [p = o.progress] { return p; };
  bool ended = false;
  bool playerWon = false;
  double endTime = 0;
  // Only the first end counts. The frame in progress still runs to its end, so a later call must
  // not change the winner or the time.
  h.endGame = [&](bool w) {
    if (ended) return;
    ended = true;
    playerWon = w;
    endTime = Time::time();
  };

  GameObject* synObj = World::Create("SynergyActivator");
  auto* syn = synObj->AddComponent<SynergyActivator>();
  syn->Initialize();
  syn->CheckSynergy(mine->list, true);
  syn->CheckSynergy(theirs->list, false);

  BattleAssembly battle;
  SceneManager::Register("Game", [&] {
    BattleSetup s;
    s.bPlayerAuto = true;
    s.playerRank = o.playerRank;
    s.opRank = o.opRank;
    s.catalogue = &catalogue;
    battle = BattleAssembly::Build(s);
  });
  SceneManager::LoadScene("Game");

  // The threshold advances by the interval and not from the current time, so lateness does not add
  // up: with 10, lines are due at 10, 20 and 30 even if a frame lands slightly past one.
  double nextTrace = o.traceEvery;
  while (!ended && Time::time() < o.maxSeconds) {
    app.Frame();
    if (o.traceEvery > 0 && Time::time() >= nextTrace) {
      nextTrace += o.traceEvery;
      auto side = [](HeroesManager* b, HealthSystem* base, EnemySpawner* sp) {
        return std::string("wave ") + std::to_string(sp ? sp->wave : 0) + " energy " +
               std::to_string(b ? b->nEnergy : 0) + " highest " +
               std::to_string(b ? b->FindHighestNumber() : 0) + " base " +
               std::to_string(base ? base->baseHP : 0) + " board " + (b ? b->Snapshot().ToString() : "");
      };
      std::fprintf(stderr, "t=%.0f | me: %s | op: %s\n", Time::time(),
                   side(battle.me.manager, battle.myLane.base, battle.myLane.spawner).c_str(),
                   side(battle.op.manager, battle.opLane.base, battle.opLane.spawner).c_str());
    }
  }

  // A finished battle reports the moment the hook fired; a timeout reports the clock after the
  // last frame.
  r.seconds = ended ? endTime : Time::time();
  r.fixedSteps = Time::fixedStepCount();
  HeroesManager* boards[2] = {battle.me.manager, battle.op.manager};
  HealthSystem* bases[2] = {battle.myLane.base, battle.opLane.base};
  EnemySpawner* spawners[2] = {battle.myLane.spawner, battle.opLane.spawner};
  for (int i = 0; i < 2; ++i) {
    r.highest[i] = boards[i] ? boards[i]->FindHighestNumber() : 0;
    r.baseHP[i] = bases[i] ? bases[i]->baseHP : 0;
    r.waves[i] = spawners[i] ? spawners[i]->wave : 0;
  }
  if (ended) {
    r.winner = playerWon ? 1 : -1;
    // The hook tells only who won, so the cause is worked out from the bases: if neither is at 0
    // or below, the end is put down to a 2048 block.
    const bool baseFell = (bases[0] && bases[0]->baseHP <= 0) || (bases[1] && bases[1]->baseHP <= 0);
    r.end = baseFell ? "base" : "2048";
  }
  // Must come after the results are read, because the board, base and spawner pointers lead into
  // this world.
  World::Reset();
  SceneManager::Register("Game", [] {});  // the builder above refers to this call's locals
  BattleHooks::Reset();
  LaneHooks::Reset();
  SkillHooks::Reset();
  return r;
}

}  // namespace qv
