// A battle's result is stored whole or not at all, and a result that could not be stored is never shown
// as won. The store here fails on demand: "crash after the first write" fails every write that follows
// the first one of the result, as a killed process or a disk that just filled up would.
#include "FlowTestSupport.h"
#include "battle/ResultLosePanel.h"
#include "battle/ResultPanelManager.h"
#include "battle/ResultWinPanel.h"
#include "platform/services/Localization.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "tests/db/FaultyStore.h"

namespace qv::test {
namespace {

// The player's amounts as the store has them at one moment. Tests compare two of these, so the
// absolute values do not matter.
struct Snapshot {
  int gold, moonstone, stage, rank;
  size_t coins;
};

class Settlement : public FlowTest {
 protected:
  // Shared with the store, so a test can change which writes fail while the database is open.
  std::shared_ptr<dbtest::FaultyStore::Control> control = std::make_shared<dbtest::FaultyStore::Control>();
  ResultPanelManager* panels = nullptr;
  ResultWinPanel* win = nullptr;

  // The faulty store is put in place in the constructor, which runs before SetUp, so everything
  // the base fixture sets up already works on it.
  Settlement() { store = dbtest::OpenFaultyDatabase(control); }
  void SetUp() override {
    FlowTest::SetUp();
    Boards();
    GameObject* root = World::Create("ResultPanels");
    panels = root->AddComponent<ResultPanelManager>();
    GameObject* w = World::Create("Win", root);
    w->SetActive(false);
    win = w->AddComponent<ResultWinPanel>();
    win->goldRewardText = Ref<Label>(World::Create("Gold", w)->AddComponent<Label>());
    win->adsRewardButton = Ref<Button>(World::Create("Ads", w)->AddComponent<Button>());
    win->saveProblemText = Ref<Label>(World::Create("Problem", w)->AddComponent<Label>());
    // Hidden at the start, so finding it visible later proves that the panel reported a problem.
    win->saveProblemText->gameObject()->SetActive(false);
    panels->WinPanel = Ref<ResultWinPanel>(win);
    app.Frame();
  }
  // Reads the store and not the memory. Each coin ends with a bar, so "1,0|1,1|" counts as two; a
  // missing coin list or stage counts as 0.
  Snapshot Stored() {
    const auto stored = Get("users/me/coins");
    const std::string coins = stored.is_string() ? stored.get<std::string>() : "";
    return {Get("users/me/gold").get<int>(), Get("users/me/moonstone").get<int>(),
            Get("users/me/stage").is_null() ? 0 : Get("users/me/stage").get<int>(),
            Get("rank/me/rankPoint").get<int>(),
            static_cast<size_t>(std::count(coins.begin(), coins.end(), '|'))};
  }
  // Every write of the player's records after the first one fails.
  void CrashAfterFirstWrite() {
    // Holds the number of the first write to the player's records, with 0 for none so far. If that
    // write is number 7, it passes and 8 and later fail, whatever their path; writes to other
    // records before it pass too. It is shared because the callback outlives this function.
    auto first = std::make_shared<int>(0);
    control->Set([first](int op, const std::string& path, const nlohmann::json&) {
      const bool ours = path.rfind("users/me", 0) == 0 || path.rfind("rank/me", 0) == 0;
      if (ours && *first == 0) *first = op;
      return *first != 0 && op > *first;
    });
  }
  void DiskFull() {
    control->Set([](int, const std::string&, const nlohmann::json&) { return true; });
  }
  // Stands for a new start of the program: the failures are lifted first, then the player is
  // loaded again, so what memory holds afterwards comes from the store.
  void Restart() {
    control->Set(nullptr);
    auto load = db->LoadUserDB("me");
    Settle();
    ASSERT_TRUE(load.IsCompletedSuccessfully());
  }
  void EndBattle(GameInfo info, bool bWinner) {
    gm->currentGameInfo = std::move(info);
    gm->opEntry = MatchEntry("BOT", "Botty", 1000, "");
    // A battle may already have ended in this test, so the mark is cleared before the next end.
    gm->bGameEnded = false;
    gm->EndGame(bWinner);
    Finish();
  }
};

GameInfo Ranked() {
  return GameInfo(GameType::Ranked, PlayType::PVP, GameMode::Standard);
}
GameInfo Stage(int n) {
  return GameInfo(GameType::Exploration, PlayType::PVP, GameMode::Standard, n, "S", ExploreGroup::Kingdom,
                  1.0f);
}

TEST_F(Settlement, AResultInterruptedAfterItsFirstWriteIsWholeAfterTheRestart) {
  struct Case {
    const char* what;
    GameInfo info;
  } cases[] = {{"ranked win", Ranked()}, {"new exploration stage", Stage(3)}};
  for (auto& c : cases) {
    // Progress is set to 3 in memory and in the store, which makes winning stage 3 a first win
    // that moves the stored stage to 4.
    db->PlayerInfo.stage = 3;
    Put("users/me/stage", 3);
    db->enchantCoinsList.coinsList.clear();  // room for the coin of the result
    db->SaveCoins();
    Settle();
    const Snapshot before = Stored();
    // Set up only after the preparations have settled and been read; otherwise one of their writes
    // could be taken for the first one of the result.
    CrashAfterFirstWrite();
    EndBattle(c.info, true);
    Restart();
    const Snapshot after = Stored();
    // The coin serves as the marker for the whole result. With it, everything else must have
    // arrived as well; without it, nothing may have changed.
    const bool rewards = after.coins == before.coins + 1;
    if (c.info.gameType == GameType::Ranked) {
      EXPECT_EQ(after.gold - before.gold, rewards ? 10 : 0) << c.what;
      // Rank points live under a different path than gold and coins, so they can only be complete
      // here if the same write carried both.
      EXPECT_EQ(after.rank - before.rank, rewards ? 16 : 0) << c.what << ": rank points with the rewards";
    } else {
      EXPECT_EQ(after.stage - before.stage, rewards ? 1 : 0) << c.what;
      EXPECT_EQ(after.moonstone - before.moonstone, rewards ? 10 : 0)
          << c.what << ": the stage with its bonus";
    }
    EXPECT_TRUE(rewards) << c.what << ": the result's one write went through before the crash";
    // After the reload memory must agree with the store.
    EXPECT_EQ(db->PlayerInfo.gold, after.gold) << c.what;
  }
}

TEST_F(Settlement, AResultThatCannotBeStoredIsNotShownAsWon) {
  const Snapshot before = Stored();
  const int goldInMemory = db->PlayerInfo.gold;
  const size_t coinsInMemory = db->enchantCoinsList.coinsList.size();
  // From here on every write is refused, so not even the first one of the result gets through.
  DiskFull();
  EndBattle(Ranked(), true);
  ASSERT_TRUE(win->gameObject()->activeSelf()) << "the panel tells the player";
  EXPECT_TRUE(win->saveProblemText->gameObject()->activeSelf());
  EXPECT_EQ(win->saveProblemText->text, Localization::Instance().Text("Game", "ResultNotSaved"));
  // The reward that would have been 10 is shown as 0, because none was paid.
  EXPECT_EQ(win->goldRewardText->text, "0");
  EXPECT_FALSE(win->adsRewardButton->interactable) << "no extra for a result that was not stored";
  // The game manager must not keep a change of rank that the store never took.
  EXPECT_EQ(gm->rankPointChanged, 0);
  EXPECT_EQ(db->PlayerInfo.gold, goldInMemory) << "nothing half-applied in memory";
  EXPECT_EQ(db->enchantCoinsList.coinsList.size(), coinsInMemory);
  control->Set(nullptr);
  const Snapshot after = Stored();
  EXPECT_EQ(after.gold, before.gold);
  EXPECT_EQ(after.rank, before.rank);
  EXPECT_EQ(after.coins, before.coins);

  // A loss that cannot be stored says so too, and shows no change.
  GameObject* l = World::Create("Lose", panels->gameObject());
  l->SetActive(false);
  auto* lose = l->AddComponent<ResultLosePanel>();
  lose->league.rankChangedText = Ref<Label>(World::Create("Change", l)->AddComponent<Label>());
  lose->saveProblemText = Ref<Label>(World::Create("Problem", l)->AddComponent<Label>());
  panels->LosePanel = Ref<ResultLosePanel>(lose);
  DiskFull();
  EndBattle(Ranked(), false);
  ASSERT_TRUE(lose->gameObject()->activeSelf());
  EXPECT_TRUE(lose->saveProblemText->gameObject()->activeSelf());
  EXPECT_EQ(lose->league.rankChangedText->text, "0 LP");
  control->Set(nullptr);
  EXPECT_EQ(Stored().rank, before.rank);
}

TEST_F(Settlement, AnAdvertisementExtraIsStoredWholeOrNotAtAll) {
  // After a new stage the extra is 20 moonstones and a grade on the coin just won.
  db->enchantCoinsList.coinsList = {EnchantCoin(1, 0)};
  db->SaveCoins();
  Settle();
  gm->currentGameInfo = Stage(3);
  gm->newStage = true;
  // The panel was never opened by a battle, so the facts it would have kept from one are set
  // directly, and the claim is made without an advertisement.
  win->gameInfo = Stage(3);
  win->bCoinAdded = true;
  const Snapshot before = Stored();
  CrashAfterFirstWrite();
  win->ClaimAdsReward();
  Settle();
  Restart();
  const Snapshot after = Stored();
  const std::string coins = Get("users/me/coins").get<std::string>();
  // The upgraded coin is stored as "1,1|". It is the marker here: the 20 moonstones must be there
  // exactly when the new grade is.
  const bool upgraded = coins == "1,1|";
  EXPECT_EQ(after.moonstone - before.moonstone, upgraded ? 20 : 0) << coins;
  EXPECT_TRUE(upgraded) << "its one write went through: " << coins;
}

}  // namespace
}  // namespace qv::test
