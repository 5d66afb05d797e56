/*
 * Plays battles to their end and checks what the result panels show against what the store then
 * holds. The fixture wires a win, a lose and a mine panel by hand under one manager, with a clock
 * that stands still and an advertisement service with a short run time. Won takes the full path
 * through EndGame, while the loss and mine tests fill in the battle with Battle and call
 * GameFinished themselves. WatchAd then earns the extra, and Gold and Moonstones read the store
 * relative to amounts noted at the end of SetUp. The final test needs no fixture and checks the
 * text and reward functions alone.
 */
#include <unistd.h>

#include <filesystem>

#include "FlowTestSupport.h"
#include "battle/ResultLosePanel.h"
#include "battle/ResultMinePanel.h"
#include "battle/ResultPanelManager.h"
#include "battle/ResultWinPanel.h"
#include "platform/services/DeviceSettings.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/DailyRewardsSettings.h"
#include "services/RewardedAdManager.h"
#include "services/TimerClock.h"

namespace qv::test {
namespace {

template <class T>
T* Widget(GameObject* parent, const std::string& name) {
  return World::Create(name, parent)->AddComponent<T>();
}

struct Results : FlowTest {
  ResultPanelManager* panels = nullptr;
  ResultWinPanel* win = nullptr;
  ResultLosePanel* lose = nullptr;
  ResultMinePanel* mine = nullptr;
  std::shared_ptr<HouseAdService> house = std::make_shared<HouseAdService>(0.5f);
  // The process id keeps test processes running side by side from sharing this directory, which
  // TearDown deletes whole.
  std::filesystem::path settingsDir =
      std::filesystem::temp_directory_path() / ("qv-results-" + std::to_string(::getpid()));
  // The clock override returns this value, so time stands still unless a test changes it and a
  // cooldown cannot run out during the waits.
  std::int64_t now = TicksFromUtc(2026, 5, 1, 12, 0, 0);
  // Amounts held before the battle. A test that plays a second battle must take them again.
  int gold0 = 0, ms0 = 0;

  void SetUp() override {
    FlowTest::SetUp();
    std::filesystem::create_directories(settingsDir);
    // The file is switched before the wipe, so that DeleteAll clears the temporary settings and
    // not those in use before.
    DeviceSettings::UseFile(settingsDir / "settings.json");
    DeviceSettings::DeleteAll();
    // The lambda reads the fixture through its this pointer, so TearDown has to remove it before
    // the fixture is gone.
    TimerClock::SetOverride([this] { return now; });
    GameObject* adsObj = World::Create("Ads");
    // The object stays inactive until the service is assigned, so the manager is never active
    // without one.
    adsObj->SetActive(false);
    adsObj->AddComponent<RewardedAdManager>()->rewardedAd = house;
    adsObj->SetActive(true);

    GameObject* root = World::Create("ResultPanels");
    panels = root->AddComponent<ResultPanelManager>();
    GameObject* w = World::Create("Win", root);
    // Built inactive, like the other two panels: the widgets are in place before the first
    // activation, and a later activeSelf of true means that the result switched the panel on.
    w->SetActive(false);
    win = w->AddComponent<ResultWinPanel>();
    win->goldRewardText = Ref<Label>(Widget<Label>(w, "Gold"));
    win->adsRewardText = Ref<Label>(Widget<Label>(w, "AdsGold"));
    win->adsRewardButton = Ref<Button>(Widget<Button>(w, "AdsButton"));
    win->league.rankChangedText = Ref<Label>(Widget<Label>(w, "Change"));
    win->league.RankChangedPanel = Ref<GameObject>(World::Create("RankPanel", w));
    win->moonstoneReward = Ref<GameObject>(World::Create("Ms", w));
    win->goldReward = Ref<GameObject>(World::Create("GoldLine", w));
    GameObject* l = World::Create("Lose", root);
    l->SetActive(false);
    lose = l->AddComponent<ResultLosePanel>();
    lose->league.rankChangedText = Ref<Label>(Widget<Label>(l, "Change"));
    GameObject* m = World::Create("Mine", root);
    m->SetActive(false);
    mine = m->AddComponent<ResultMinePanel>();
    mine->highestText = Ref<Label>(Widget<Label>(m, "Highest"));
    mine->adsRewardText = Ref<Label>(Widget<Label>(m, "Reward"));
    mine->adsRewardButton = Ref<Button>(Widget<Button>(m, "AdsButton"));
    panels->WinPanel = Ref<ResultWinPanel>(win);
    panels->LosePanel = Ref<ResultLosePanel>(lose);
    panels->MinePanel = Ref<ResultMinePanel>(mine);
    app.Frame();
    SetCoins({});
    // Read after SetCoins has written and settled, so the starting amounts belong to the record
    // the tests begin with.
    gold0 = db->PlayerInfo.gold;
    ms0 = db->PlayerInfo.moonstone;
  }
  void TearDown() override {
    TimerClock::SetOverride(nullptr);
    DailyRewardsSettings::SetDefault(nullptr);
    FlowTest::TearDown();
    std::filesystem::remove_all(settingsDir);
  }
  // Only describes the battle to the game manager and ends nothing. The caller goes on with
  // GameFinished, or with EndGame as Won does.
  void Battle(GameInfo info, bool newStage, int highest) {
    gm->currentGameInfo = std::move(info);
    gm->opEntry = MatchEntry("BOT", "Botty", 1000, "");
    gm->newStage = newStage;
    gm->endGameHighest = highest;
  }
  // A battle that ends as a player's does: EndGame decides and stores the result, the panel shows it.
  void Won(GameInfo info, bool newStage, int highest) {
    // A test may win twice; the second time the boards already exist and are used again.
    if (!me.manager) Boards();
    // The highest number goes onto the board as well as into endGameHighest, so both tell the same
    // story when EndGame runs. An existing block in that cell is renumbered, since the cell is
    // taken.
    if (auto* b = me.manager->BlockAt(0, 3))
      b->SetNumberQuiet(highest);
    else
      me.manager->PlaceBlock(0, 3, highest);
    // Progress equal to the stage makes the win a first one. For a repeat it lies five further:
    // stage 20 is then played with progress 25.
    if (info.gameType == GameType::Exploration) db->PlayerInfo.stage = newStage ? info.stage : info.stage + 5;
    Battle(std::move(info), newStage, highest);
    // Clears the mark left by an earlier battle of the same test before a new end is requested.
    gm->bGameEnded = false;
    gm->EndGame(true);
    Finish();
  }
  void WatchAd(Button* b) {
    b->Press();
    // Slightly longer than the 0.5 given to the advertisement service, so the reward has been
    // earned before the store settles.
    app.Seconds(0.6);
    Settle();
  }
  // Taken from the store and not from PlayerInfo, so a reward that was only added in memory would
  // not count.
  int Gold() { return Get("users/me/gold").get<int>() - gold0; }
  int Moonstones() { return Get("users/me/moonstone").get<int>() - ms0; }
  std::vector<EnchantCoin>& Coins() { return db->enchantCoinsList.coinsList; }
  // Through the store, so the record listener does not bring old coins back.
  void SetCoins(std::vector<EnchantCoin> coins) {
    Coins() = std::move(coins);
    db->SaveCoins();
    Settle();
  }
};

TEST_F(Results, RankedWinPaysGoldAndCoinThenTheAdvertisementExtra) {
  Won(GameInfo(GameType::Ranked, PlayType::PVP, GameMode::Standard), false, 1024);
  EXPECT_TRUE(win->gameObject()->activeSelf());
  // The label shows half of the rank change: a change of 16 reads as 8.
  EXPECT_EQ(win->league.rankChangedText->text, "+8 LP");
  EXPECT_EQ(win->goldRewardText->text, "10");
  EXPECT_EQ(win->adsRewardText->text, "30") << "20 + 10 for a 1024 block";
  EXPECT_FALSE(win->moonstoneReward->activeSelf());
  EXPECT_TRUE(win->goldReward->activeSelf());
  EXPECT_EQ(Gold(), 10);
  ASSERT_EQ(Coins().size(), 1u);
  EXPECT_EQ(Coins()[0], EnchantCoin(-1, 0));

  WatchAd(win->adsRewardButton.get());
  EXPECT_FALSE(win->adsRewardButton->interactable);
  // The 10 paid with the win plus the 30 offered for the advertisement.
  EXPECT_EQ(Gold(), 40);
  EXPECT_EQ(Coins()[0].coinGrade, 1) << "the coin just added gains a grade";
  EXPECT_EQ(Moonstones(), 0);
  RewardedAdManager::OnAdsWatched.Invoke();  // a reward earned elsewhere pays this panel nothing more
  Settle();
  EXPECT_EQ(Gold(), 40);
}

TEST_F(Results, RankedLossShowsTheChangeAndPaysNothing) {
  Battle(GameInfo(GameType::Ranked, PlayType::PVP, GameMode::Standard), false, 64);
  // The change of -16 is handed straight to the panels without EndGame, so this covers the display
  // and the absence of rewards, not the storing of a loss.
  panels->GameFinished(false, -16);
  Settle();
  EXPECT_TRUE(lose->gameObject()->activeSelf());
  EXPECT_FALSE(win->gameObject()->activeSelf());
  EXPECT_EQ(lose->league.rankChangedText->text, "-8 LP");
  EXPECT_EQ(Gold(), 0);
  EXPECT_TRUE(Coins().empty());
}

TEST_F(Results, ExplorationFirstAndRepeatWins) {
  struct Case {
    bool newStage;
    // Moonstones gained since the start of the case: a new stage pays 10 at once and 20 more after
    // the advertisement, a repeat pays none at either point.
    int msAtOnce, msAfterAd;
  } cases[] = {{true, 10, 30}, {false, 0, 0}};
  for (const Case& c : cases) {
    // Both cases share one panel and one player, so the panel is hidden, its coin mark cleared,
    // the coin list emptied and the starting amounts taken again.
    win->gameObject()->SetActive(false);
    win->bCoinAdded = false;
    SetCoins({});
    ms0 = db->PlayerInfo.moonstone;
    gold0 = db->PlayerInfo.gold;
    // The stored record as it changes: stage, moonstones and coin arrive in one write.
    std::vector<std::string> writes;
    int changes = 0;
    // -1 and "?" mean that no event has arrived yet. The first event only fills in the values to
    // compare with and is not counted as a change.
    int lastMs = -1;
    std::string lastCoins = "?";
    auto listener = store->Root().Child("users/me").AddValueListener([&](const ValueEvent& e) {
      const auto& v = e.snapshot.Value();
      const int ms = v.value("moonstone", 0);
      const std::string coins = v.value("coins", std::string());
      // Moonstones are compared before coins, so one event that changes both always lists them in
      // this order. That it was a single write is shown by the count of changes, not by the list.
      if (lastMs >= 0 && ms != lastMs) writes.push_back("moonstone");
      if (lastCoins != "?" && coins != lastCoins) writes.push_back("coin");
      if (lastMs >= 0) ++changes;
      lastMs = ms;
      lastCoins = coins;
    });
    // Lets the listener receive the record as it stands before the battle. Otherwise the result
    // itself could become the first event and go uncounted.
    Settle();
    Won(GameInfo(GameType::Exploration, PlayType::PVP, GameMode::Standard, 20, "Old Quarry",
                 ExploreGroup::Kingdom, 1.1f),
        c.newStage, 256);
    // The callback refers to locals of this loop pass, so it is removed before they go out of
    // scope.
    listener.Remove();
    const std::vector<std::string> expected =
        c.newStage ? std::vector<std::string>{"moonstone", "coin"} : std::vector<std::string>{"coin"};
    EXPECT_EQ(changes, 1) << "one update";
    EXPECT_EQ(writes, expected);
    EXPECT_EQ(win->moonstoneReward->activeSelf(), c.newStage);
    EXPECT_FALSE(win->goldReward->activeSelf());
    EXPECT_EQ(Moonstones(), c.msAtOnce);
    ASSERT_EQ(Coins().size(), 1u);
    EXPECT_EQ(Coins()[0], EnchantCoin(1, 1)) << "Kingdom coin, grade 1 for stage 20";
    WatchAd(win->adsRewardButton.get());
    EXPECT_EQ(Moonstones(), c.msAfterAd);
    EXPECT_EQ(Coins()[0].coinGrade, 2);
    EXPECT_EQ(Gold(), 0) << "no gold lines in exploration";
  }
}

TEST_F(Results, AFullCoinListGetsNoCoinAndNoUpgrade) {
  // Four coins fill the list. With no coin added by this win, the advertisement has none to
  // upgrade and must leave the older ones at grade 0.
  SetCoins(std::vector<EnchantCoin>(4, EnchantCoin(2, 0)));
  Won(GameInfo(GameType::Ranked, PlayType::PVP, GameMode::Standard), false, 64);
  EXPECT_EQ(Coins().size(), 4u);
  EXPECT_FALSE(win->bCoinAdded);
  WatchAd(win->adsRewardButton.get());
  for (auto& coin : Coins()) EXPECT_EQ(coin.coinGrade, 0);
  // 10 for the win and 20 for the advertisement; a highest block of 64 earns no bonus on top.
  EXPECT_EQ(Gold(), 30);
}

TEST_F(Results, MineRewardFollowsTheHighestBlockBehindItsCooldown) {
  // The reward goes by thresholds: 127 still earns nothing and 128 is the first number that pays.
  EXPECT_EQ(ResultMinePanel::ComputeHighestReward(127), 0);
  EXPECT_EQ(ResultMinePanel::ComputeHighestReward(128), 2);
  EXPECT_EQ(ResultMinePanel::ComputeHighestReward(256), 5);
  EXPECT_EQ(ResultMinePanel::ComputeHighestReward(1024), 15);
  EXPECT_EQ(ResultMinePanel::ComputeHighestReward(4096), 30);

  Battle(GameInfo(GameType::Mine, PlayType::Solo, GameMode::Standard), false, 512);
  panels->GameFinished(false, 0);
  Settle();
  EXPECT_TRUE(mine->gameObject()->activeSelf());
  EXPECT_EQ(mine->highestText->text, "512");
  EXPECT_EQ(mine->adsRewardText->text, "10");
  ASSERT_TRUE(mine->adsRewardButton->interactable);
  WatchAd(mine->adsRewardButton.get());
  EXPECT_EQ(Moonstones(), 10);
  EXPECT_FALSE(mine->adsRewardButton->interactable) << "the cooldown now runs";

  // The next mine run within the hour: offered, but not pressable until the cooldown is over.
  mine->gameObject()->SetActive(false);
  panels->GameFinished(false, 0);
  EXPECT_FALSE(mine->adsRewardButton->interactable);
  // Calls the handler directly, past the disabled button, so the handler has to respect the
  // cooldown by itself.
  mine->AdsRewardButtonClicked();
  app.Seconds(0.6);
  Settle();
  EXPECT_EQ(Moonstones(), 10) << "no advertisement while cooling down";

  // Below 128 nothing is offered.
  mine->gameObject()->SetActive(false);
  gm->endGameHighest = 64;
  panels->GameFinished(false, 0);
  EXPECT_EQ(mine->adsRewardText->text, "0");
  EXPECT_FALSE(mine->adsRewardButton->interactable);
}

// Halving cuts towards zero on both sides: 17 gives 8, -29 gives -14, and 1 or -1 gives 0, which
// is written without a sign.
TEST(ResultTexts, RankChangeIsHalfTruncated) {
  struct Case {
    int change;
    const char* text;
  } cases[] = {{17, "+8 LP"}, {16, "+8 LP"},  {1, "0 LP"},    {0, "0 LP"},
               {-1, "0 LP"},  {-16, "-8 LP"}, {-29, "-14 LP"}};
  for (auto c : cases) EXPECT_EQ(RankChangeText(c.change), c.text) << c.change;
  EXPECT_EQ(ResultWinPanel::ComputeHighestReward(1023), 0);
  EXPECT_EQ(ResultWinPanel::ComputeHighestReward(1024), 10);
  EXPECT_EQ(ResultWinPanel::ComputeHighestReward(2048), 20);
}

}  // namespace
}  // namespace qv::test
