// The scene "Start": a plain start screen that stands in for the menus until they exist. It makes sure
// the long-lived managers run, signs in a local player on the embedded store (creating the record the
// first time), and offers a ranked battle against a bot, the next exploration stage and the mine. A
// battle asked for on the command line (quorvane --battle ...) starts by itself once, as soon as the
// player is loaded; the result screens come back here.
#include <string>

#include "battle/BalanceAdjuster.h"
#include "battle/DesignerDataCheck.h"
#include "battle/ExploreButton.h"
#include "battle/ExplorePanel.h"
#include "battle/GameManager.h"
#include "battle/MinePanel.h"
#include "battle/SceneChanger.h"
#include "battle/StageCatalogue.h"
#include "data/DBManager.h"
#include "data/Leagues.h"
#include "heroes/SynergyActivator.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/services/Assets.h"
#include "platform/services/Localization.h"
#include "platform/services/Log.h"
#include "platform/ui/Camera.h"
#include "platform/ui/UiFactory.h"
#include "scenes/Scenes.h"
#include "services/RewardedAdManager.h"
#include "services/TimerButtonManager.h"

namespace qv {

// Runs the start screen as one chain from sign-in to battle launch. A battle request is parsed
// into a single pending slot before the screen exists; when the screen starts, its coroutine
// checks the designer data, loads the player record, copies it to GameManager and then consumes
// the slot. Button clicks build the same kind of request, so both routes meet in Launch, which
// turns it into a GameInfo and an opponent entry. The buttons stay disabled until the record is
// ready, because Launch reads the player's data from DBManager.
extern bool gQuickBattleAutoplay;

namespace {

// User id signed in when DBManager reports nobody signed in; an existing sign-in is kept.
constexpr const char* kLocalPlayer = "local-player";

// One battle to start. Kind None means nothing was asked for, and stage is read for Exploration
// alone.
struct QuickBattle {
  enum class Kind { None, Ranked, Exploration, Mine } kind = Kind::None;
  int stage = 0;
  bool autoplay = false;
};

// The slot lives in a function static, so a request outlasts the scene and can be stored before
// the scene is built.
QuickBattle& Pending() {
  static QuickBattle q;
  return q;
}

// The catalogue is loaded on first use and then kept for the life of the process.
const StageCatalogue& Stages() {
  static const StageCatalogue s = StageCatalogue::LoadDefault();
  return s;
}

class StartScreen : public Component {
 public:
  QV_CLONEABLE(StartScreen)
  Ref<Label> status;
  // Hidden until ShowDataProblems fills it.
  Ref<Label> dataProblems;  // why the game cannot start, when its designer files are broken
  Ref<Button> ranked, explore, mine;
  Ref<Toggle> autoplay;

  void Start() override { StartTask(Prepare()); }
  // Clicks are registered with this component as owner, which is the key OnDisable uses to remove
  // them, so enabling again does not stack a second handler. The stage and the toggle are read at
  // click time, not here.
  void OnEnable() override {
    Ref<StartScreen> self(this);
    auto bind = [&](const Ref<Button>& b, QuickBattle::Kind kind) {
      if (auto* p = b.get())
        p->onClick.Add(this, [self, kind] {
          // The handler holds a Ref rather than a bare pointer, so a click arriving after the
          // screen is gone does nothing.
          if (!self) return;
          QuickBattle q;
          q.kind = kind;
          q.stage = self->NextStage();
          q.autoplay = self->autoplay && self->autoplay->isOn();
          self->Launch(q);
        });
    };
    bind(ranked, QuickBattle::Kind::Ranked);
    bind(explore, QuickBattle::Kind::Exploration);
    bind(mine, QuickBattle::Kind::Mine);
  }
  void OnDisable() override {
    for (auto* b : {ranked.get(), explore.get(), mine.get()})
      if (b) b->onClick.Remove(this);
  }

 private:
  // Stage offered by the button, held within 1..kLastRegularStage: progress 0 gives 1, and
  // progress one past the last regular stage still gives the last. Without a DBManager it is 1.
  int NextStage() const {
    const auto* db = DBManager::Instance();
    const int progress = db ? db->PlayerInfo.stage : 1;
    return std::clamp(progress, 1, kLastRegularStage);
  }

  void SetButtons(bool on) {
    for (auto* b : {ranked.get(), explore.get(), mine.get()})
      if (b) b->interactable = on;
  }

  // The designer files are broken: say so and why, and offer no battle.
  void ShowDataProblems(const std::vector<std::string>& problems) {
    // Caps the list so it fits the label; with 10 problems, 8 are listed and the closing line
    // counts the other 2.
    constexpr std::size_t kShown = 8;
    const std::string folder = AssetPath("");
    std::string lines;
    for (std::size_t i = 0; i < problems.size() && i < kShown; ++i) {
      std::string line = problems[i];
      // Strips the asset folder from the message, at every occurrence, to keep lines short. The
      // empty check matters: searching for an empty string always succeeds and erasing nothing
      // would loop forever.
      for (auto at = line.find(folder); !folder.empty() && at != std::string::npos; at = line.find(folder))
        line.erase(at, folder.size());
      lines += "- " + line + "\n";
    }
    if (problems.size() > kShown) {
      std::string more = Localization::Instance().Text("Login", "DataProblemsMore");
      const std::string mark = "(count)";
      if (auto at = more.find(mark); at != std::string::npos)
        more.replace(at, mark.size(), std::to_string(problems.size() - kShown));
      lines += more;
    }
    if (auto* s = status.get()) s->text = Localization::Instance().Text("Login", "DataProblems");
    if (auto* l = dataProblems.get()) {
      l->text = lines;
      l->gameObject()->SetActive(true);
    }
    for (auto* b : {ranked.get(), explore.get(), mine.get()})
      if (b) b->gameObject()->SetActive(false);
    if (auto* t = autoplay.get()) t->gameObject()->SetActive(false);
  }

  // Each early return leaves the buttons disabled, so no battle can start from a half-prepared
  // screen. The waits span frames, which is why the managers are looked up here and not assumed.
  Task Prepare() {
    SetButtons(false);
    if (const std::vector<std::string> problems = CheckDesignerData(); !problems.empty()) {
      ShowDataProblems(problems);
      co_return;
    }
    auto* db = DBManager::Instance();
    if (!db) co_return;
    if (db->SignedInUser().empty() && !db->SetSignedInUser(kLocalPlayer)) co_return;
    const std::string uid = db->SignedInUser();
    // Coming back from a battle with the record already in memory skips the store entirely.
    if (db->PlayerInfo.userID != uid) {
      auto exists = co_await WaitFor(db->CheckUserDB(uid));
      if (!DBManager::Instance()) co_return;
      if (!exists.Result()) {
        db->CreateNewUserDB("Player");
        // Creation is not awaited through a result, so a few frames pass before the new record is
        // read back.
        for (int i = 0; i < 5; ++i) co_await NextFrame();
      }
      auto load = co_await WaitFor(db->LoadUserDB(uid));
      if (load.IsFaulted()) {
        if (auto* s = status.get()) s->text = "The player record cannot be read.";
        co_return;
      }
    }
    auto* gm = GameManager::Instance();
    if (!gm) co_return;
    // Battles take player, heroes and deck from GameManager, so these copies must be made before
    // the buttons are enabled or a pending battle is launched.
    gm->PlayerInfo = db->PlayerInfo;
    gm->totalHeroes = db->totalHeroes;
    // The modulo keeps the deck index below kDeckSlots.
    gm->selectedPlayerDeck = db->playerDecks[static_cast<size_t>(gm->selectedPlayerDeckIndex) % kDeckSlots];
    const auto& p = db->PlayerInfo;
    if (auto* s = status.get())
      s->text = p.playerName + "\n" + std::string(EnumName(ComputeRank(p.rankPoint))) + "  " +
                std::to_string(p.rankPoint) + " RP\nGold " + std::to_string(p.gold) + "   Moonstones " +
                std::to_string(p.moonstone) + "\nExploration progress: stage " + std::to_string(p.stage);
    if (auto* e = explore.get())
      if (auto* l = ui::ButtonLabel(e)) l->text = "Exploration: stage " + std::to_string(NextStage());
    SetButtons(true);
    // Copied and cleared before launching; otherwise returning to this screen would start the same
    // battle again.
    QuickBattle q = Pending();
    Pending() = {};
    if (q.kind != QuickBattle::Kind::None) Launch(q);
  }

  // Fills info and op according to the kind, then hands both to ExplorePanel. Kind None, or a
  // missing manager, starts nothing.
  void Launch(const QuickBattle& q) {
    auto* db = DBManager::Instance();
    auto* gm = GameManager::Instance();
    if (!db || !gm) return;
    // Written on every launch, so a battle without autoplay also clears the setting left by the
    // previous one.
    gQuickBattleAutoplay = q.autoplay;
    GameInfo info;
    MatchEntry op;
    switch (q.kind) {
      case QuickBattle::Kind::Ranked: {
        const int rp = db->PlayerInfo.rankPoint;
        // The bot's deck grade follows the player's rank: the rank with enum value 0 gives grade
        // 1.
        const int grade = EnumValue(ComputeRank(rp)) + 1;
        std::string name = "Bot";
        if (!db->botNames.empty())
          name = db->botNames[static_cast<size_t>(Random::Range(0, static_cast<int>(db->botNames.size())))];
        op = MatchEntry(std::string(kBotPlayerID), name, rp, db->MakeBotDeckInfo(-1, grade));
        info = GameInfo(GameType::Ranked, PlayType::PVP, GameMode::Standard);
        break;
      }
      case QuickBattle::Kind::Exploration: {
        // The button's stage is clamped to the regular range, so a stage past it can come only
        // from RequestQuickBattle.
        const StageEntry* s = Stages().Find(q.stage);
        if (!s) {
          // Past the regular stages: the highest-stage rules (random mode, a generated deck).
          const auto mode = static_cast<GameMode>(Random::Range(0, 4));
          info = GameInfo(GameType::Exploration, PlayType::PVP, mode, q.stage, "Summit", ExploreGroup::None,
                          1.0f);
          op =
              MatchEntry(std::string(kBotPlayerID), "Summit", 1000,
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
        return;
    }
    // Blocks a second click while the start task is still waiting.
    SetButtons(false);
    StartTask(ExplorePanel::StartWhenOpen(Ref<Button>(), info, op));
  }
};

}  // namespace

// Parses "kind" or "kind+auto". For "exploration:3+auto" the plus sits at index 13, the flag is
// "auto", and the rest yields stage 3. On failure it returns false with the reason in error and
// leaves any earlier pending request untouched.
bool RequestQuickBattle(const std::string& request, std::string& error) {
  QuickBattle q;
  std::string s = request;
  const auto plus = s.find('+');
  if (plus != std::string::npos) {
    const std::string flag = s.substr(plus + 1);
    s = s.substr(0, plus);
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
    // 12 is the length of "exploration:".
    const std::string n = s.substr(12);
    char* end = nullptr;
    const long v = std::strtol(n.c_str(), &end, 10);
    // The end pointer check rejects trailing characters such as "3x", and the empty check rejects
    // a missing number. One stage past the last regular one is allowed, to reach the generated
    // battle in Launch.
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

// Can be called by every scene that needs the managers: those already present are kept, so
// repeated calls create no duplicates.
void EnsureBattleManagers() {
  // The portraits have no instance to test for, hence the flag.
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
}

void BuildStartScene() {
  EnsureBattleManagers();
  GameObject* camObj = World::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->AddComponent<Camera>()->backgroundColor = Color::FromRGBA8(30, 40, 70);
  GameObject* canvas = ui::CreateCanvas("Start Canvas");
  ui::CreateEventSystem();
  auto* title = ui::CreateLabel(canvas, "<b>QUORVANE</b>", 84, Color::FromRGBA8(255, 214, 90));
  title->shadow = true;
  RectOf(title->gameObject())->Place({0.5f, 1}, {0, -180}, {660, 130});
  auto* sub = ui::CreateLabel(canvas, "merge  -  summon  -  defend", 30, Color::FromRGBA8(210, 220, 255));
  RectOf(sub->gameObject())->Place({0.5f, 1}, {0, -270}, {600, 50});
  auto* status = ui::CreateLabel(canvas, "Signing in...", 28);
  RectOf(status->gameObject())->Place({0.5f, 1}, {0, -420}, {620, 180});

  GameObject* host = World::Create("StartScreen", canvas);
  RectOf(host)->Stretch();
  // The host stays inactive while the screen's references are filled in. OnEnable binds clicks to
  // the buttons it finds and skips empty references, so activating earlier would leave the buttons
  // dead.
  host->SetActive(false);
  auto* screen = host->AddComponent<StartScreen>();
  screen->status = Ref<Label>(status);
  auto* problems = ui::CreateLabel(canvas, "", 20, Color::FromRGBA8(255, 200, 190), TextAnchor::UpperLeft);
  // Messages are shown literally, so angle brackets in them are not taken as markup.
  problems->richText = false;
  RectOf(problems->gameObject())->Place({0.5f, 1}, {0, -620}, {660, 620});  // below the status
  problems->gameObject()->SetActive(false);
  screen->dataProblems = Ref<Label>(problems);
  auto button = [&](const std::string& text, const std::string& sprite, float y) {
    Button* b = ui::CreateButton(host, text, sprite);
    RectOf(b->gameObject())->Place({0.5f, 0.5f}, {0, y}, {460, 100});
    return Ref<Button>(b);
  };
  screen->ranked = button("Ranked battle", "ButtonGreen", -60);
  screen->explore = button("Exploration", "ButtonBlue", -180);
  screen->mine = button("The mine", "ButtonYellow", -300);
  Toggle* auto_ = ui::CreateToggle(host, "Let the board play itself");
  RectOf(auto_->gameObject())->Place({0.5f, 0.5f}, {0, -410}, {460, 60});
  screen->autoplay = Ref<Toggle>(auto_);
  // Must come last: this lets OnEnable bind the finished buttons and Start begin preparing.
  host->SetActive(true);
}

}  // namespace qv
