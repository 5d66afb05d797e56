/*
 * Lets a test run collection code against a store it can break at will. CollectionTest shares one
 * flag with the store behind its database: while the flag is set, multi-path updates fail before
 * they reach the inner memory store, but reads, queries and compare-and-set still work. SetUp
 * redirects the settings, clock and timers, opens the player and then creates the managers, since
 * the battle deck is taken from the player's loaded decks. The wallet and hero helpers change
 * memory only, so a test that checks storage has to commit first and then read the record.
 */
#pragma once
// Surroundings of the collection screens: a player on an in-memory store whose writes can be made to
// fail, an open server, a hand-moved clock with private device settings for the timers, and the battle
// and synergy managers the deck screens talk to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "data/EmbeddedStore.h"
#include "heroes/SynergyActivator.h"
#include "platform/db/Database.h"
#include "platform/db/MemoryStore.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "services/DailyRewardsSettings.h"
#include "services/TimerClock.h"
#include "tests/support/PlayerFixture.h"

namespace qv::test {

// A memory store whose multi-path writes fail while `failUpdates` is set (a full disk, a lost link).
class SwitchableStore final : public Store {
 public:
  explicit SwitchableStore(std::shared_ptr<std::atomic<bool>> fail) : fail_(std::move(fail)) {}
  StoreStatus Get(const std::string& path, nlohmann::json& out) override { return inner_.Get(path, out); }
  StoreStatus Update(const std::vector<StoreWrite>& writes) override {
    // Returns before the inner store is touched, so a failed update leaves none of its paths
    // written.
    if (*fail_) return StoreStatus::Fail("disk full");
    return inner_.Update(writes);
  }
  StoreStatus CompareAndSet(const std::string& path, const nlohmann::json& expected,
                            const nlohmann::json& value, bool& swapped) override {
    // Not affected by the switch: a compare-and-set goes through even while updates are failing.
    return inner_.CompareAndSet(path, expected, value, swapped);
  }
  StoreStatus Query(const std::string& path, const QuerySpec& query, StoreChildren& out) override {
    return inner_.Query(path, query, out);
  }

 private:
  MemoryStore inner_;
  // Owned jointly with the fixture, so the flag stays valid whichever of the two is destroyed
  // first. Being atomic, it may be flipped by the test while another thread reads it.
  std::shared_ptr<std::atomic<bool>> fail_;
};

class CollectionTest : public PlayerFixture {
 protected:
  // Member initialisers run before the constructor body, so the flag exists by the time the body
  // hands it to the store.
  std::shared_ptr<std::atomic<bool>> failWrites = std::make_shared<std::atomic<bool>>(false);
  // The process id and test name keep test processes running side by side out of each other's
  // directory, which SetUp and TearDown delete whole.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("qv-collection-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // A fixed starting moment in ticks, which only moves when a test calls Advance, so timer results
  // do not depend on the real time.
  std::int64_t now = TicksFromUtc(2026, 3, 14, 10, 0, 0);
  GameManager* gm = nullptr;
  GameObject* root = nullptr;  // a page root under a screen canvas

  CollectionTest() {
    settleFrames = 20;
    store =
        std::make_shared<Database>(std::make_unique<SwitchableStore>(failWrites), "", "switchable memory");
  }

  void SetUp() override {
    Log::SetQuiet(true);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DeviceSettings::UseFile(dir / "settings.json");
    // The clock reads this fixture's member through the captured pointer, so TearDown has to clear
    // the override before the fixture is gone.
    TimerClock::SetOverride([this] { return now; });
    DailyRewardsSettings::SetDefault(std::make_unique<DailyRewardsSettings>(
        DailyRewardsSettings::FromJson(nlohmann::json::parse(R"({"allTimerButtons": [
      {"buttonID": "Dice1", "hours": 1, "availableAtStart": true},
      {"buttonID": "Dice2", "hours": 2, "availableAtStart": true},
      {"buttonID": "Dice3", "hours": 3, "availableAtStart": true},
      {"buttonID": "LeagueReward", "hours": 24, "availableAtStart": true},
      {"buttonID": "MineReward", "hours": 1, "availableAtStart": false},
      {"buttonID": "TopSpeicalPackage", "hours": 24, "availableAtStart": true},
      {"buttonID": "BotSpeicalPackage", "hours": 24, "availableAtStart": true},
      {"buttonID": "TimeNoble", "hours": 12, "availableAtStart": false},
      {"buttonID": "TimeMoonstone", "hours": 6, "availableAtStart": false},
      {"buttonID": "TimeGold", "hours": 2, "availableAtStart": false}
    ]})"),
                                       "inline")));
    // A fatal failure inside OpenPlayer would otherwise only leave that function. This ends SetUp
    // too, before the lines below use the player's decks.
    ASSERT_NO_FATAL_FAILURE(OpenPlayer());
    gm = World::Create("GameManager")->AddComponent<GameManager>();
    World::Create("SynergyActivator")->AddComponent<SynergyActivator>();
    gm->selectedPlayerDeck = db->playerDecks[0];
    GameObject* canvas = ui::CreateCanvas("Test Canvas");
    ui::CreateEventSystem();
    root = World::Create("PageRoot", canvas);
    RectOf(root)->Stretch(0, 150, 0, 150);
  }
  void TearDown() override {
    // Pending writes are waited for first, while the world's objects still exist.
    store->WaitIdle();
    World::Reset();
    TimerClock::SetOverride(nullptr);
    DailyRewardsSettings::SetDefault(nullptr);
    std::filesystem::remove_all(dir);
    Log::SetQuiet(false);
  }

  // The cast comes before the multiplication, so the product is computed in at least 64 bits and a
  // long wait does not overflow an int.
  void Advance(int seconds) { now += static_cast<std::int64_t>(seconds) * kTicksPerSecond; }
  void SetWallet(int gold, int moonstone) {
    db->PlayerInfo.gold = gold;
    db->PlayerInfo.moonstone = moonstone;
  }
  HeroData& Hero(int idx) { return *db->totalHeroes.At(idx); }
  // Sets the hero directly, with no payment and no stored write. Decks hold pointers to these same
  // heroes, so they see the new level as well.
  void SetHero(int idx, int level, int quantity) {
    Hero(idx).quantity = quantity;
    Hero(idx).SetLevel(level);
  }
  // The stored record, as a restarted game would read it.
  nlohmann::json Record() { return Get("users/me"); }
};

}  // namespace qv::test
