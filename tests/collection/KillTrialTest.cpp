// Purchases and upgrades stored as one write survive a game killed at any moment: a child process buys
// packs and exchanges and upgrades the Civilian on a SQLite store until it is killed with SIGKILL at a
// random moment; after every kill the stored record must show gold and moonstones spent for exactly the
// goods and levels it holds, never a payment without its goods nor goods without their payment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "data/DBManager.h"
#include "data/EmbeddedStore.h"
#include "platform/db/Database.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/services/Log.h"
#include "tests/support/Goods.h"

namespace qv::test {
namespace {

constexpr int kStartMoonstones = 1'000'000;
constexpr int kPackPrice = 30, kExchangePrice = 50, kExchangeGold = 500;

GoodsData Pack() {
  return OneHeroPack(kPackPrice);
}
GoodsData Exchange() {
  GoodsData g;
  g.goodsType = GoodsType::exchange;
  g.payType = CurrencyType::moonstone;
  g.price = kExchangePrice;
  g.exchanged = {kExchangeGold};
  g.exchangedType = {CurrencyType::gold};
  return g;
}

// The game side, in the child: loads (or first creates) the player and buys until killed.
[[noreturn]] void Shopper(const std::string& file, bool create, int seed) {
  Log::SetQuiet(true);
  HeadlessApp app(static_cast<std::uint64_t>(seed));
  std::shared_ptr<Database> store = OpenDatabase(file);
  DBManagerSetup s;
  s.database = store;
  s.botNamesText = "Ann\n";
  s.runNetworkCheck = false;
  DBManager* db = DBManager::Create(std::move(s));
  db->SetSignedInUser("me");
  auto settle = [&] {
    store->WaitIdle();
    app.Frame();
  };
  if (create) {
    db->CreateNewUserDB("Killed");
    for (int i = 0; i < 5; ++i) settle();
    store->Root().Child("users/me/moonstone").SetValue(kStartMoonstones);
    store->Root().Child("users/me/gold").SetValue(0);
    store->WaitIdle();
    _exit(0);
  }
  auto load = db->LoadUserDB("me");
  while (!load.IsCompleted()) settle();
  if (load.IsFaulted()) _exit(2);
  for (int n = 0;; ++n) {
    HeroData* civilian = db->totalHeroes.At(0);
    const bool canUpgrade = civilian->Level() < kMaxHeroLevel &&
                            civilian->Quantity() >= DBManager::GetRequiredCollections(civilian->Level()) &&
                            db->PlayerInfo.gold >= DBManager::GetRequiredGolds(civilian->Level());
    auto a = canUpgrade ? db->CommitUpgrade(0, civilian->Level())
                        : db->CommitPurchase(n % 3 == 2 ? Exchange() : Pack());
    while (!a.IsCompleted()) settle();
  }
}

struct Stored {
  int moonstone = 0, gold = 0, copies = 0, civilianLevel = 0;
};

// Gold and cards the Civilian's upgrades from level 1 to `level` took.
int UpgradeGold(int level) {
  int g = 0;
  for (int l = 1; l < level; ++l) g += DBManager::GetRequiredGolds(l);
  return g;
}
int UpgradeCards(int level) {
  int c = 0;
  for (int l = 1; l < level; ++l) c += DBManager::GetRequiredCollections(l);
  return c;
}

Stored ReadStored(const std::string& file) {
  Stored out;
  std::shared_ptr<Database> store = OpenDatabase(file);
  auto r = store->Root().Child("users/me").GetValue();
  store->WaitIdle();
  for (int i = 0; i < 100 && !r.IsCompleted(); ++i) Dispatcher::Drain();
  EXPECT_TRUE(r.IsCompletedSuccessfully());
  const nlohmann::json& v = r.Result().Value();
  out.moonstone = v.value("moonstone", -1);
  out.gold = v.value("gold", -1);
  bool first = true;
  for (const auto& item : ParseCollections(v.value("collections", std::string()))) {
    EXPECT_TRUE(item.value.has_value()) << item.problem;
    if (item.value && item.value->level > 0) out.copies += item.value->quantity + 1;
    if (first && item.value) out.civilianLevel = item.value->level;
    first = false;
  }
  return out;
}

pid_t Spawn(const std::string& file, bool create, int seed) {
  pid_t pid = fork();
  if (pid == 0) Shopper(file, create, seed);
  return pid;
}

TEST(KillTrials, APurchaseOrUpgradeKilledAtAnyMomentIsWhollyStoredOrNotAtAll) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qv-kill-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "player.db").string();

  int status = 0;
  pid_t setup = Spawn(file, true, 1);
  ASSERT_GT(setup, 0);
  waitpid(setup, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  HeadlessApp app(1);
  const Stored start = ReadStored(file);
  ASSERT_EQ(start.moonstone, kStartMoonstones);

  std::mt19937 rng(20261225);
  std::uniform_int_distribution<int> delayMs(5, 120);
  Stored last = start;
  int grew = 0;
  for (int trial = 0; trial < 100; ++trial) {
    pid_t pid = Spawn(file, false, trial + 2);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    const Stored now = ReadStored(file);
    SCOPED_TRACE("trial " + std::to_string(trial));
    ASSERT_GE(now.moonstone, 0);
    ASSERT_GE(now.gold, 0);
    // Gold comes only from exchanges and goes only to upgrades; cards come from packs and go to upgrades.
    const int goldIn =
        now.gold - start.gold + UpgradeGold(now.civilianLevel) - UpgradeGold(start.civilianLevel);
    ASSERT_EQ(goldIn % kExchangeGold, 0) << "an upgrade stored without its gold, or the other way round";
    const int exchanges = goldIn / kExchangeGold;
    const int packs =
        now.copies - start.copies + UpgradeCards(now.civilianLevel) - UpgradeCards(start.civilianLevel);
    ASSERT_GE(packs, 0);
    ASSERT_EQ(start.moonstone - now.moonstone, packs * kPackPrice + exchanges * kExchangePrice)
        << "every payment is stored with its goods";
    ASSERT_GE(now.civilianLevel, last.civilianLevel) << "nothing stored is lost";
    if (now.copies != last.copies || now.gold != last.gold || now.civilianLevel != last.civilianLevel) ++grew;
    last = now;
  }
  EXPECT_GT(grew, 10) << "the children got far enough to buy";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv::test
