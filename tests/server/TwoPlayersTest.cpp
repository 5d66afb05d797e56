// Two players on one server through the game's own player-data code, headless: B publishes a defence
// deck; A finds it by matchmaking, plays a ranked battle against it and settles it as the battle does;
// both rank points change and B finds A's entry in the defence log.
#include <gtest/gtest.h>

#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/services/Log.h"
#include "tests/server/ServerHarness.h"

namespace qv::servertest {
namespace {

// One player's session: a device signed in, the player-data manager on a database through the server.
class Session {
 public:
  Session(const std::string& url, const std::string& device) : app_(7) {
    auto signIn = SignInDevice(url, device, std::string(40, 'k') + device);
    EXPECT_TRUE(signIn.ok) << signIn.error;
    uid = signIn.uid;
    db_ = std::make_shared<Database>(std::make_unique<RemoteStore>(url, signIn.token), "", url);
    DBManagerSetup s;
    s.database = db_;
    s.botNamesText = "Ann\nBo\n";
    s.runNetworkCheck = false;
    s.bEmbeddedStore = false;
    m = DBManager::Create(std::move(s));
  }
  ~Session() { db_->WaitIdle(); }
  void Settle(int frames = 30) {
    for (int i = 0; i < frames; ++i) {
      db_->WaitIdle();
      app_.Frame();
    }
  }
  template <class T>
  const Async<T>& Wait(const Async<T>& a) {
    for (int i = 0; i < 400 && !a.IsCompleted(); ++i) Settle(1);
    return a;
  }
  void NewPlayer(const std::string& name) {
    ASSERT_TRUE(m->SetSignedInUser(uid));
    m->CreateNewUserDB(name);
    Settle();
    ASSERT_TRUE(Wait(m->LoadUserDB(uid)).IsCompletedSuccessfully());
  }
  void Load() {
    ASSERT_TRUE(m->SetSignedInUser(uid));
    ASSERT_TRUE(Wait(m->LoadUserDB(uid)).IsCompletedSuccessfully());
  }

  std::string uid;
  DBManager* m = nullptr;

 private:
  HeadlessApp app_;
  std::shared_ptr<Database> db_;
};

class TwoPlayers : public ::testing::TestWithParam<std::string> {};

TEST_P(TwoPlayers, RankedBattleAgainstAPublishedDeck) {
  std::string why;
  if (!Available(GetParam(), why)) GTEST_SKIP() << why;
  Log::SetQuiet(true);
  Harness h(GetParam());
  ASSERT_TRUE(h.ok()) << h.error();
  ASSERT_TRUE(Call(h.Url(), "PUT", RemoteStore::UrlFor("admin"), kOperatorToken,
                   nlohmann::json{{"serverStatus", "on"}, {"appVersion", QUORVANE_VERSION}}.dump()));
  std::string b;
  int bPoints = 0;
  {
    Session s(h.Url(), "device-bbbb-0001");
    s.NewPlayer("Bee");
    s.m->UpdateMatchEntry();  // publishes the defence deck
    s.Settle();
    b = s.uid;
    bPoints = s.m->PlayerInfo.rankPoint;
  }
  std::string a;
  int aChange = 0, bChange = 0;
  {
    Session s(h.Url(), "device-aaaa-0001");
    s.NewPlayer("Ace");
    a = s.uid;
    s.m->UpdateMatchEntry();
    s.Settle();
    s.m->SearchMatch();
    s.Settle(60);
    const MatchEntry* op = nullptr;
    for (auto& e : s.m->opList)
      if (e.playerID == b) op = &e;
    ASSERT_NE(op, nullptr) << "matchmaking did not find the other player's published record";
    ASSERT_TRUE(s.m->ApplyOPDeck(op->deckInfo));
    // The battle's own steps: recorded at the start, settled as GameManager::FinishGame settles.
    ASSERT_TRUE(s.Wait(s.m->RecordRankedBattle(*op)).IsCompletedSuccessfully());
    const bool aWins = true;
    aChange = GameManager::EloChange(s.m->PlayerInfo.rankPoint, op->rankPoint, aWins, true);
    bChange = GameManager::EloChange(s.m->PlayerInfo.rankPoint, op->rankPoint, !aWins, false);
    auto log = s.m->SaveDefenseLog(*op, aWins, bChange);
    auto mine = s.m->UpdateRankPoint(a, aChange);
    auto theirs = s.m->UpdateRankPoint(b, bChange);
    ASSERT_TRUE(s.Wait(log).IsCompletedSuccessfully());
    EXPECT_TRUE(log.Result()) << "the defence log was not written";
    ASSERT_TRUE(s.Wait(mine).IsCompletedSuccessfully()) << mine.Error();
    ASSERT_TRUE(s.Wait(theirs).IsCompletedSuccessfully()) << theirs.Error();
    EXPECT_TRUE(theirs.Result().committed);
    s.Settle();
    // A second settlement of the same battle is refused by the server.
    auto again = s.m->UpdateRankPoint(b, bChange);
    EXPECT_TRUE(s.Wait(again).IsFaulted());
  }
  EXPECT_GT(aChange, 0);
  EXPECT_LT(bChange, 0);
  {
    Session s(h.Url(), "device-bbbb-0001");
    EXPECT_EQ(s.uid, b) << "the same device signs in as the same player";
    s.Load();
    s.Settle();
    s.m->LoadDefenseLog();
    s.Settle(60);
    ASSERT_EQ(s.m->reMatchEntries.size(), 1u);
    EXPECT_EQ(s.m->reMatchEntries[0].playerID, a);
    EXPECT_EQ(s.m->reMatchEntries[0].rankPointChanged, bChange);
    EXPECT_FALSE(s.m->reMatchEntries[0].bWin);
    EXPECT_EQ(s.m->PlayerInfo.rankPoint, std::max(1000, bPoints + bChange));
  }
  auto rank = Call(h.Url(), "GET", RemoteStore::UrlFor("rank/" + a + "/rankPoint"), kOperatorToken);
  ASSERT_TRUE(rank);
  EXPECT_EQ(nlohmann::json::parse(rank->body), 1000 + aChange);
  Log::SetQuiet(false);
}

INSTANTIATE_TEST_SUITE_P(Backends, TwoPlayers, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace qv::servertest
