// Battles started without the battle screens' own panels: the one asked for on the command line
// (quorvane --battle ...), started once the menu has the player loaded, and the stand-in battle pages
// of the menu. Also the long-lived managers every scene with battles needs.
#include <algorithm>
#include <chrono>
#include <string>

#include "battle/BalanceAdjuster.h"
#include "battle/ExploreButton.h"
#include "battle/GameManager.h"
#include "battle/MinePanel.h"
#include "battle/SceneChanger.h"
#include "battle/StageCatalogue.h"
#include "data/DBManager.h"
#include "data/Leagues.h"
#include "heroes/SynergyActivator.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/services/Log.h"
#include "scenes/Scenes.h"
#include "services/NoticeCanvas.h"
#include "services/RewardedAdManager.h"
#include "services/TimerButtonManager.h"
#include "shell/AudioMixerCtrl.h"
#include "shell/LocalizeInit.h"

namespace qv {

extern bool gQuickBattleAutoplay;

namespace {

// Taken while the program's statics are set up, before main runs.
const auto kProgramStart = std::chrono::steady_clock::now();

// The single slot for a requested battle; Kind::None means it is empty. As a function-local static
// it is constructed on first use, whatever the order in which other statics are set up.
QuickBattle& Pending() {
  static QuickBattle q;
  return q;
}

// Loaded at the first exploration launch and then kept for the rest of the run, so later changes
// to the data are not picked up.
const StageCatalogue& Stages() {
  static const StageCatalogue s = StageCatalogue::LoadDefault();
  return s;
}

// Passes the server gate and the deck check, then starts the battle. The menu page that opens after it
// is `sceneNumber`'s.
class QuickBattleStarter : public Component {
 public:
  // Run is static and takes its arguments by value: the coroutine goes on after LaunchBattle has
  // returned, and references to that function's locals would dangle.
  QV_CLONEABLE(QuickBattleStarter)
  static Task Run(GameInfo info, MatchEntry op, int sceneNumber) {
    auto* db = DBManager::Instance();
    if (!db) co_return;
    co_await WaitFor(db->LoadServerStatus());
    // Fetched again because the manager may have gone during the wait. A missing manager or a
    // closed server ends the task here without starting anything.
    db = DBManager::Instance();
    auto* gm = GameManager::Instance();
    if (!db || !gm || !db->CheckServerStatus()) co_return;
    if (!gm->CheckReady()) {
      Log::Info("battle start: the deck does not hold six heroes");
      co_return;
    }
    gm->currentGameInfo = info;
    gm->StartGame(op, info, sceneNumber);
  }
};

}  // namespace

long MillisecondsSinceStart() {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kProgramStart)
          .count());
}

int NextExplorationStage() {
  const auto* db = DBManager::Instance();
  const int progress = db ? db->PlayerInfo.stage : 1;
  return std::clamp(progress, 1, kLastRegularStage);
}

// Copies the record, the hero list and the chosen deck, so later changes in DBManager reach the
// battle manager only through another call. Without either manager it does nothing.
void SyncBattleManagerWithPlayer() {
  auto* db = DBManager::Instance();
  auto* gm = GameManager::Instance();
  if (!db || !gm) return;
  gm->PlayerInfo = db->PlayerInfo;
  gm->totalHeroes = db->totalHeroes;
  // The remainder keeps the subscript inside the deck array: an index equal to kDeckSlots reads
  // deck 0. The stored index itself is not changed.
  gm->selectedPlayerDeck = db->playerDecks[static_cast<size_t>(gm->selectedPlayerDeckIndex) % kDeckSlots];
}

// True means the task was started, not that a battle began: the server gate and the deck check run
// later, inside the task. False means a manager is missing or the request has no kind.
bool LaunchBattle(const QuickBattle& q, Component& owner) {
  auto* db = DBManager::Instance();
  auto* gm = GameManager::Instance();
  if (!db || !gm) return false;
  // Written on every launch, so autoplay from an earlier battle does not carry over into one
  // started without it.
  gQuickBattleAutoplay = q.autoplay;
  GameInfo info;
  MatchEntry op;
  int sceneNumber = 0;
  switch (q.kind) {
    case QuickBattle::Kind::Ranked: {
      const int rp = db->PlayerInfo.rankPoint;
      // The bot is graded by the player's own rank. Grades count one higher than the enum, so a
      // rank whose value is 0 gives grade 1.
      const int grade = EnumValue(ComputeRank(rp)) + 1;
      std::string name = "Bot";
      // The empty check keeps the subscript valid and leaves "Bot" as the name. The index relies
      // on Range leaving out its upper bound: three names need 0 to 2.
      if (!db->botNames.empty())
        name = db->botNames[static_cast<size_t>(Random::Range(0, static_cast<int>(db->botNames.size())))];
      op = MatchEntry(std::string(kBotPlayerID), name, rp, db->MakeBotDeckInfo(-1, grade));
      info = GameInfo(GameType::Ranked, PlayType::PVP, GameMode::Standard);
      // Ranked battles return to menu page 2; the other kinds keep the initial 0.
      sceneNumber = 2;
      break;
    }
    case QuickBattle::Kind::Exploration: {
      const int stage = q.stage > 0 ? q.stage : NextExplorationStage();
      // Find gives null for a stage the catalogue does not hold, and that alone selects the
      // generated battle below; a stage that is found brings its own title, group, difficulty and
      // team.
      const StageEntry* s = Stages().Find(stage);
      if (!s) {
        // Past the regular stages: the highest-stage rules (random mode, a generated deck).
        const auto mode = static_cast<GameMode>(Random::Range(0, 4));
        info =
            GameInfo(GameType::Exploration, PlayType::PVP, mode, stage, "Summit", ExploreGroup::None, 1.0f);
        op = MatchEntry(std::string(kBotPlayerID), "Summit", 1000,
                        db->MakeBotDeckInfo(Random::Range(-1, db->nGroup - 1), MaxExploreButton::kBotGrade));
      } else {
        info = GameInfo(GameType::Exploration, PlayType::PVP, GameMode::Standard, s->stage, s->title,
                        s->stageGroup, s->stageDifficulty);
        op = MatchEntry(std::string(kBotPlayerID), s->title, 1000, s->opTeam);
      }
      break;
    }
    case QuickBattle::Kind::Mine:
      info = GameInfo(GameType::Mine, PlayType::Solo, GameMode::Standard);
      op = MatchEntry(std::string(kBotPlayerID), "MINE", 1000, kMineDeck);
      break;
    default:
      return false;
  }
  owner.StartTask(QuickBattleStarter::Run(info, op, sceneNumber));
  return true;
}

// Empties the slot as it hands the request over, so a battle asked for once starts once and later
// visits to the menu find nothing pending.
QuickBattle TakePendingQuickBattle() {
  QuickBattle q = Pending();
  Pending() = {};
  return q;
}

bool HasPendingQuickBattle() {
  return Pending().kind != QuickBattle::Kind::None;
}

// Parses the request into a local and stores it only at the end, so a refused one leaves an
// earlier request untouched. For "exploration:5+auto" the plus is at index 13: "auto" sets
// autoplay, "exploration:5" remains, and the text from index 12 gives stage 5. `error` is written
// only when the answer is false.
bool RequestQuickBattle(const std::string& request, std::string& error) {
  QuickBattle q;
  std::string s = request;
  const auto plus = s.find('+');
  if (plus != std::string::npos) {
    const std::string flag = s.substr(plus + 1);
    s = s.substr(0, plus);
    // A bare trailing plus, as in "ranked+", gives an empty flag and is refused too.
    if (flag != "auto") {
      error = "unknown battle flag \"" + flag + "\" (only +auto)";
      return false;
    }
    q.autoplay = true;
  }
  if (s == "ranked") {
    q.kind = QuickBattle::Kind::Ranked;
  } else if (s == "mine") {
    q.kind = QuickBattle::Kind::Mine;
  } else if (s.rfind("exploration:", 0) == 0) {
    const std::string n = s.substr(12);
    char* end = nullptr;
    const long v = std::strtol(n.c_str(), &end, 10);
    // The empty test is needed because strtol on "" stops at the terminator and would pass the
    // second test. That second test refuses trailing text such as "5x". Numbers too large for a
    // long come back as its limits, so the range test catches them.
    if (n.empty() || *end != '\0' || v < 1 || v > kLastRegularStage + 1) {
      error = "exploration stage must be 1.." + std::to_string(kLastRegularStage + 1);
      return false;
    }
    q.kind = QuickBattle::Kind::Exploration;
    q.stage = static_cast<int>(v);
  } else {
    error = "--battle takes ranked, exploration:N or mine (optionally +auto)";
    return false;
  }
  Pending() = q;
  return true;
}

// Scene builders call this on every entry, so each step must bear repeating: some look for an
// existing instance, some use a static flag, and the rest are plain calls made every time.
void EnsureBattleManagers() {
  static bool portraits = false;
  if (!portraits) {
    RegisterHeroPortraits();
    portraits = true;
  }
  if (!DBManager::Instance()) DBManager::Create(DBManagerSetup{});
  if (!BalanceAdjuster::Instance()) World::Create("BalanceAdjuster")->AddComponent<BalanceAdjuster>();
  SceneChanger::Ensure();
  if (!SynergyActivator::Instance()) World::Create("SynergyActivator")->AddComponent<SynergyActivator>();
  if (!GameManager::Instance()) World::Create("GameManager")->AddComponent<GameManager>();
  RewardedAdManager::Ensure();
  TimerButtonManager::Instance();
  InstallNoticeOverlay();
  LocalizeInit::Run();
  static bool levels = false;
  if (!levels) {
    AudioMixerCtrl::ApplySettings();  // the stored music and effect levels reach the mixer once
    levels = true;
  }
}

}  // namespace qv
