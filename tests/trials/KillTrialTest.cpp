// Trials of the player's data on a real store file, with the game's own data layer and battle manager
// running headless in child processes:
//   - the kill trial: children are killed (SIGKILL) at random moments while they settle battles, buy,
//     roll the dice, take advertisement extras and claim mails, and during the first start; after every
//     restart each of those is stored whole or not at all, nothing is negative, nothing doubled;
//   - the disk-full trial: a child runs under a file-size limit; writes fail, the player is told, what
//     failed left nothing behind and the file stays sound.
// Each child reports on a pipe: "S <state>" after its start (the recovery of a recorded rank change
// included), "B <op> <effect>" before an operation and "E <ok|fail> [told]" after it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "battle/GameManager.h"
#include "battle/ResultPanelManager.h"
#include "battle/ResultWinPanel.h"
#include "data/AdminCommands.h"
#include "data/DBManager.h"
#include "data/EmbeddedStore.h"
#include "data/StorePaths.h"
#include "platform/db/Database.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/services/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "tests/db/DbTestSupport.h"

namespace qv::test {
namespace {

constexpr const char* kUid = "trial";
constexpr int kMailAttachment = 7;
constexpr int kPackPrice = 30;

// What the trial compares: the stored record as the game loads it.
struct State {
  long gold = 0, moonstone = 0, rank = 0, coins = 0, copies = 0, mails = 0, counter = 0;
  bool operator==(const State&) const = default;
  State operator+(const State& d) const {
    return {gold + d.gold,     moonstone + d.moonstone, rank + d.rank,      coins + d.coins,
            copies + d.copies, mails + d.mails,         counter + d.counter};
  }
  std::string Text() const {
    std::ostringstream o;
    o << gold << ' ' << moonstone << ' ' << rank << ' ' << coins << ' ' << copies << ' ' << mails << ' '
      << counter;
    return o.str();
  }
  static State Parse(std::istream& in) {
    State s;
    in >> s.gold >> s.moonstone >> s.rank >> s.coins >> s.copies >> s.mails >> s.counter;
    return s;
  }
  bool Negative() const {
    return gold < 0 || moonstone < 0 || coins < 0 || copies < 0 || mails < 0 || counter < 0;
  }
};

// ---- the child: the game's data layer on the store file ---------------------------------------------

class Child {
 public:
  Child(const std::string& file, int fd, std::uint64_t seed) : app_(seed), fd_(fd), rng_(seed) {
    Log::SetQuiet(true);
    database_ = OpenDatabase(file);
    if (!database_->IsOpen()) Say("X open " + database_->OpenError()), ::_exit(3);
    SeedAdminNode(*database_);
    DBManagerSetup s;
    s.database = database_;
    s.botNamesText = "Ann\nBo\n";
    s.runNetworkCheck = false;
    db_ = DBManager::Create(std::move(s));
    db_->SetSignedInUser(kUid);
    World::Create("GameManager")->AddComponent<GameManager>();
    BuildPanels();
  }

  // The first start when there is no record yet, then the load; reports the state.
  void Start() {
    auto exists = db_->FDBref.Child("users").Child(kUid).Child("userID").GetValue();
    Pump(exists);
    if (!exists.Result().Exists()) {
      Say("B first");
      db_->CreateNewUserDB("Trialist");
      Idle();
      Say("E ok");
    }
    auto load = db_->LoadUserDB(kUid);
    Pump(load);
    if (load.IsFaulted()) Say("X load " + load.Error()), ::_exit(4);
    Say("S " + Read().Text());
  }

  // One operation chosen at random among those the state allows; reports its effect and outcome.
  void Step() {
    const State now = Memory();
    const int pick = std::uniform_int_distribution<int>(0, 9)(rng_);
    if (now.coins == 4)
      Dice();
    else if (pick < 4)
      RankedWin(now);
    else if (pick < 6 && now.moonstone >= kPackPrice)
      Purchase();
    else if (pick < 8 && MailListed())
      Claim();
    else
      AdExtra();
  }

  State Read() {
    State s = Memory();
    auto inbox = db_->FDBref.Child("users").Child(kUid).Child("inbox").GetValue();
    Pump(inbox);
    s.mails = static_cast<long>(inbox.Result().Child("mails").ChildrenCount());
    const auto& cnt = inbox.Result().Child("cnt").Value();
    s.counter = cnt.is_number_integer() ? cnt.get<long>() : -1000;
    return s;
  }

  void Say(const std::string& line) {
    std::string l = line + "\n";
    if (::write(fd_, l.data(), l.size()) < 0) ::_exit(5);
  }

  // Without a disk problem an operation must not fail; with one, the result panel must say so.
  ResultWinPanel* win = nullptr;

 private:
  State Memory() const {
    State s;
    s.gold = db_->PlayerInfo.gold;
    s.moonstone = db_->PlayerInfo.moonstone;
    s.rank = db_->PlayerInfo.rankPoint;
    s.coins = static_cast<long>(db_->enchantCoinsList.coinsList.size());
    for (HeroData* h : db_->totalHeroes) s.copies += h->level > 0 ? 1 + h->quantity : 0;
    return s;
  }
  void RankedWin(const State& now) {
    GameManager* gm = GameManager::Instance();
    const int change =
        GameManager::EloChange(static_cast<int>(now.rank), static_cast<int>(now.rank), true, true);
    State d;
    d.gold = 10;
    d.rank = change;
    d.coins = now.coins <= 3 ? 1 : 0;
    Begin("win", d);
    gm->currentGameInfo = GameInfo(GameType::Ranked, PlayType::PVP, GameMode::Standard);
    gm->opEntry = MatchEntry("BOT", "Ann", static_cast<int>(now.rank), "");
    gm->bGameEnded = false;
    gm->EndGame(true);
    // The slow motion (1.75 s of game time at half speed), the write, then the panel.
    for (int i = 0; i < 600 && gm->bGameEnded; ++i) Frame();
    Idle();
    const bool failed = !gm->lastSettlement.done || gm->lastSettlement.failed;
    const bool told = win->saveProblemText && win->saveProblemText->gameObject()->activeSelf();
    End(!failed, told);
    if (failed && !told)
      Say(std::string("D done=") + (gm->lastSettlement.done ? "1" : "0") +
          " shown=" + (win->gameObject()->activeSelf() ? "1" : "0"));
    win->gameObject()->SetActive(false);
  }
  void Purchase() {
    GoodsData pack;
    pack.goodsType = GoodsType::hero;
    pack.payType = CurrencyType::moonstone;
    pack.price = kPackPrice;
    pack.nHeroes = 1;
    State d;
    d.moonstone = -kPackPrice;
    d.copies = 1;
    Begin("buy", d);
    db_->BuyGoods(pack);
    EndByStore();
  }
  void Dice() {
    State d;
    d.coins = -4;
    d.copies = 1;
    Begin("dice", d);
    db_->RollDice();
    EndByStore();
  }
  void AdExtra() {
    State d;
    d.gold = 20;
    Begin("ad", d);
    auto w = db_->SettleAdReward(20, 0, false);
    Pump(w);
    End(!w.IsFaulted(), false);
  }
  bool MailListed() {
    auto l = db_->LoadMails();
    Pump(l);
    return !db_->mailEntriesKeys.empty();
  }
  void Claim() {
    const int attachment = db_->mailEntries[0].attachment;
    State d;
    d.moonstone = attachment;
    d.mails = -1;
    d.counter = -1;
    Begin("claim", d);
    auto c = db_->ClaimMail(db_->mailEntriesKeys[0]);
    Pump(c);
    End(c.IsCompletedSuccessfully() && c.Result(), false);
  }
  // Rules whose write is fire and forget: the outcome is what the store holds afterwards.
  void EndByStore() {
    Idle();
    const State mem = Memory();
    auto load = db_->LoadUserDB(kUid);
    Pump(load);
    End(load.IsCompletedSuccessfully() && Memory() == mem, false);
  }
  void Begin(const char* op, const State& d) { Say(std::string("B ") + op + " " + d.Text()); }
  void End(bool ok, bool told) { Say(std::string("E ") + (ok ? "ok" : "fail") + (told ? " told" : "")); }

  void BuildPanels() {
    GameObject* root = World::Create("ResultPanels");
    auto* panels = root->AddComponent<ResultPanelManager>();
    GameObject* w = World::Create("Win", root);
    w->SetActive(false);
    win = w->AddComponent<ResultWinPanel>();
    win->goldRewardText = Ref<Label>(World::Create("Gold", w)->AddComponent<Label>());
    win->adsRewardButton = Ref<Button>(World::Create("Ads", w)->AddComponent<Button>());
    win->saveProblemText = Ref<Label>(World::Create("Problem", w)->AddComponent<Label>());
    win->saveProblemText->gameObject()->SetActive(false);
    panels->WinPanel = Ref<ResultWinPanel>(win);
    app_.Frame();
  }
  void Frame() {
    database_->WaitIdle();
    app_.Frame();
  }
  void Idle() {
    for (int i = 0; i < 6; ++i) Frame();
  }
  template <class T>
  void Pump(const Async<T>& a) {
    for (int i = 0; i < 2000 && !a.IsCompleted(); ++i) Frame();
    if (!a.IsCompleted()) Say("X stuck"), ::_exit(6);
  }

  HeadlessApp app_;
  int fd_;
  std::mt19937_64 rng_;
  std::shared_ptr<Database> database_;
  DBManager* db_ = nullptr;
};

// ---- the parent: forks, kills, checks ----------------------------------------------------------------

struct Report {
  std::string last;  // the last operation begun ("" when none was running at the end)
  State effect;
  bool ended = true;
  std::vector<std::string> lines;
  std::optional<State> start;
  std::vector<std::pair<std::string, std::string>> outcomes;  // (op, "ok"/"fail"/"fail told")
};

void Parse(Report& r, const std::string& line) {
  r.lines.push_back(line);
  std::istringstream in(line);
  std::string tag;
  in >> tag;
  if (tag == "S") {
    r.start = State::Parse(in);
  } else if (tag == "B") {
    in >> r.last;
    r.effect = r.last == "first" ? State{} : State::Parse(in);
    r.ended = false;
  } else if (tag == "E") {
    std::string rest;
    std::getline(in, rest);
    r.outcomes.emplace_back(r.last, rest);
    r.ended = true;
  }
}

// Reads whole lines from `fd` into `r` until `until` holds or `ms` pass.
void ReadLines(int fd, Report& r, std::string& partial, int ms, const std::function<bool()>& until) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!until()) {
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count());
    if (left <= 0) return;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, left) <= 0) return;
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return;
    partial.append(buf, static_cast<size_t>(n));
    for (size_t nl; (nl = partial.find('\n')) != std::string::npos;) {
      Parse(r, partial.substr(0, nl));
      partial.erase(0, nl + 1);
    }
  }
}

struct ChildRun {
  pid_t pid;
  int fd;
};

ChildRun Fork(const std::string& file, std::uint64_t seed, std::function<void(Child&)> body) {
  int fds[2];
  if (::pipe(fds) != 0) return {-1, -1};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    Child c(file, fds[1], seed);
    body(c);
    ::_exit(0);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

// Operators' mails, written while no child runs, so that there is always something to claim.
void TopUpMails(const std::string& file, State& model) {
  if (model.mails >= 3) return;
  HeadlessApp app(1);
  Log::SetQuiet(true);
  auto db = OpenDatabase(file);
  ASSERT_TRUE(db->IsOpen()) << db->OpenError();
  for (; model.mails < 3; ++model.mails, ++model.counter) {
    auto w = WriteMail(db->Root(), kUid, Mail(MailType::Gift, "Gift", "For the trial", kMailAttachment));
    while (!w.IsCompleted()) PumpDatabase(*db);
    ASSERT_TRUE(w.IsCompletedSuccessfully()) << w.Error();
  }
  for (int i = 0; i < 5; ++i) PumpDatabase(*db);  // the counter transactions
}

bool Whole(const State& got, const State& model, const Report& r) {
  return got == model || (!r.ended && got == model + r.effect);
}

TEST(Trials, KillsAroundSettlementsPurchasesClaimsAndTheFirstStart) {
  dbtest::TempDir dir;
  std::mt19937_64 rng(20261225);
  int kills = 0, violations = 0, firstStartKills = 0, firstStartBroken = 0, firstStartNoMail = 0;
  std::map<std::string, std::pair<int, int>> inFlight;  // op -> (stored whole, absent)
  std::vector<std::string> problems;

  // The first start, killed at random moments: a record is there with its welcome mail, or nothing.
  for (int i = 0; i < 30; ++i) {
    const std::string file = dir.File("first" + std::to_string(i) + ".db");
    ChildRun run = Fork(file, 100 + i, [](Child& c) {
      c.Start();
      for (;;) ::pause();
    });
    ASSERT_GT(run.pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 25000)(rng)));
    ::kill(run.pid, SIGKILL);
    ::waitpid(run.pid, nullptr, 0);
    ::close(run.fd);
    ++kills;
    ++firstStartKills;
    ChildRun check = Fork(file, 900 + i, [](Child& c) { c.Start(); });
    Report r;
    std::string partial;
    ReadLines(check.fd, r, partial, 20000, [&] { return r.start.has_value(); });
    ::waitpid(check.pid, nullptr, 0);
    ::close(check.fd);
    ASSERT_TRUE(r.start) << "the restarted game did not start";
    // A record holds its welcome mail and a counter that counts it.
    const State& s = *r.start;
    if (s.mails == 0 && s.counter <= 0) {
      ++firstStartNoMail;
      problems.push_back("first start " + std::to_string(i) + ": a record without its welcome mail");
    } else if (s.mails != 1 || s.counter != 1 || s.Negative()) {
      ++firstStartBroken;
      problems.push_back("first start " + std::to_string(i) + ": " + s.Text());
    }
  }

  // Play on one record, killed at random moments, restarted, checked.
  const std::string file = dir.File("play.db");
  State model;
  Report last;
  bool haveModel = false;
  while (kills < 140) {
    if (haveModel) TopUpMails(file, model);
    ChildRun run = Fork(file, static_cast<std::uint64_t>(kills) * 7919, [](Child& c) {
      c.Start();
      for (;;) c.Step();
    });
    ASSERT_GT(run.pid, 0);
    Report r;
    std::string partial;
    ReadLines(run.fd, r, partial, 20000, [&] { return r.start.has_value(); });
    ASSERT_TRUE(r.start) << "the game did not start: " << (r.lines.empty() ? "" : r.lines.back());
    const State got = *r.start;
    if (!haveModel) {
      model = got;
      haveModel = true;
    } else {
      if (!last.ended && last.last != "") {
        auto& c = inFlight[last.last];
        (got == model ? c.second : c.first)++;
      }
      if (!Whole(got, model, last) || got.Negative() || got.counter != got.mails) {
        ++violations;
        problems.push_back("after kill " + std::to_string(kills) + " during " +
                           (last.ended ? "-" : last.last) + ": stored " + got.Text() + ", expected " +
                           model.Text() + (last.ended ? "" : " or " + (model + last.effect).Text()));
      }
      model = got;
    }
    // Let it play for a random moment (an operation takes a few milliseconds), then kill it.
    const int ms = std::uniform_int_distribution<int>(1, 40)(rng);
    ReadLines(run.fd, r, partial, ms, [] { return false; });
    ::kill(run.pid, SIGKILL);
    ::waitpid(run.pid, nullptr, 0);
    ReadLines(run.fd, r, partial, 50, [] { return false; });  // what it wrote before it died
    ::close(run.fd);
    ++kills;
    // The model follows every operation the child saw completed.
    for (auto& [op, outcome] : r.outcomes) {
      if (op == "first") continue;
      if (outcome.find("ok") == std::string::npos)
        problems.push_back("operation " + op + " failed without a disk problem");
    }
    State replay = model;
    {
      Report walk;
      for (const std::string& line : r.lines) {
        Parse(walk, line);
        if (line.rfind("E ok", 0) == 0 && walk.last != "first") replay = replay + walk.effect;
      }
    }
    model = replay;
    last = r;
  }
  std::cout << "kill trial: " << kills << " SIGKILLs (" << firstStartKills
            << " in the first start: " << firstStartNoMail << " left a record without its welcome mail, "
            << firstStartBroken << " a mail without its count)\n";
  for (auto& [op, c] : inFlight)
    std::cout << "  killed during " << op << ": " << c.first << " stored whole, " << c.second << " absent\n";
  std::cout << "  violations (half-applied, doubled or negative): " << violations << "\n";
  for (auto& p : problems) std::cout << "  " << p << "\n";
  EXPECT_GE(kills, 100);
  EXPECT_EQ(violations, 0);
  EXPECT_EQ(firstStartBroken, 0);
  EXPECT_EQ(firstStartNoMail, 0);
}

TEST(Trials, AFullDiskFailsWritesTellsThePlayerAndKeepsTheData) {
  dbtest::TempDir dir;
  const std::string file = dir.File("full.db");
  // A record to play on, written without a limit.
  {
    ChildRun run = Fork(file, 5, [](Child& c) { c.Start(); });
    Report r;
    std::string partial;
    ReadLines(run.fd, r, partial, 20000, [&] { return r.start.has_value(); });
    ::waitpid(run.pid, nullptr, 0);
    ::close(run.fd);
    ASSERT_TRUE(r.start);
  }
  Report before;
  {
    ChildRun run = Fork(file, 6, [](Child& c) { c.Start(); });
    std::string partial;
    ReadLines(run.fd, before, partial, 20000, [&] { return before.start.has_value(); });
    ::waitpid(run.pid, nullptr, 0);
    ::close(run.fd);
    ASSERT_TRUE(before.start);
  }
  // The same under a file-size limit a little above what the files hold now.
  std::uintmax_t biggest = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path()))
    biggest = std::max<std::uintmax_t>(biggest, std::filesystem::file_size(e.path()));
  const rlim_t limit = static_cast<rlim_t>(biggest + 256 * 1024);
  ChildRun run = Fork(file, 7, [limit](Child& c) {
    c.Start();
    struct rlimit lim {
      limit, limit
    };
    ::setrlimit(RLIMIT_FSIZE, &lim);
    for (int i = 0; i < 60; ++i) c.Step();
    c.Say("S " + c.Read().Text());
  });
  Report r;
  std::string partial;
  ReadLines(run.fd, r, partial, 60000, [&] {
    return std::count_if(r.lines.begin(), r.lines.end(), [](auto& l) { return l.rfind("S ", 0) == 0; }) >= 2;
  });
  int status = 0;
  ::waitpid(run.pid, &status, 0);
  ::close(run.fd);
  ASSERT_TRUE(WIFEXITED(status)) << "the game was ended by signal "
                                 << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  int ok = 0, failed = 0, winsFailed = 0, winsTold = 0;
  State expected;
  bool first = true;
  {
    Report walk;
    for (const std::string& line : r.lines) {
      Parse(walk, line);
      if (line.rfind("S ", 0) == 0 && first) {
        expected = *walk.start;
        first = false;
      }
      if (line.rfind("E ", 0) != 0) continue;
      if (line.rfind("E ok", 0) == 0) {
        ++ok;
        expected = expected + walk.effect;
      } else {
        ++failed;
        if (walk.last == "win") {
          ++winsFailed;
          winsTold += line.find("told") != std::string::npos;
        }
      }
    }
  }
  // Reopened without the limit: sound, and holding exactly what succeeded.
  Report after;
  {
    ChildRun check = Fork(file, 8, [](Child& c) { c.Start(); });
    std::string p2;
    ReadLines(check.fd, after, p2, 20000, [&] { return after.start.has_value(); });
    ::waitpid(check.pid, nullptr, 0);
    ::close(check.fd);
  }
  for (auto& l : r.lines)
    if (l.rfind("D ", 0) == 0) std::cout << l << "\n";
  std::cout << "disk-full trial: limit " << limit << " bytes; " << ok << " operations stored, " << failed
            << " refused (" << winsFailed << " battle results, the player told of " << winsTold << ")\n";
  ASSERT_TRUE(after.start) << "the store could not be reopened: "
                           << (after.lines.empty() ? "" : after.lines.back());
  EXPECT_GT(failed, 0) << "the limit was never reached";
  EXPECT_EQ(winsTold, winsFailed);
  EXPECT_EQ(after.start->Text(), expected.Text()) << "only what succeeded is stored";
  EXPECT_FALSE(after.start->Negative());
}

}  // namespace
}  // namespace qv::test
