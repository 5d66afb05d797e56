// Currencies, copies and counters stay inside 32 bits: sums saturate, outside grants below zero are
// refused, stored values beyond the range load as the nearest bound (logged) and are never zeroed.
#include <limits>

#include "DataTestSupport.h"
#include "data/Amounts.h"

namespace qv::test {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

class Amounts : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    NewPlayer("me");
    OpenServer();
  }
  // Loads the player again, so that PlayerInfo is filled from whatever the test has just put in
  // the store. A failed ASSERT here ends only this helper, not the test that called it.
  void Reload() {
    auto load = m->LoadUserDB("me");
    Settle();
    ASSERT_TRUE(load.IsCompletedSuccessfully());
  }
};

// The second operand is 64 bits wide, so 2^40 reaches the function intact and 5 + 2^40 is cut to
// kMax. Adding 5 to kMax - 5 lands exactly on the bound, while adding 4 stays one below it.
TEST(AmountRule, SaturatesAtBothEnds) {
  struct Case {
    std::int32_t a;
    std::int64_t b;
    std::int32_t want;
  } cases[] = {{kMax, 10, kMax},        {kMax - 5, 5, kMax}, {kMax - 5, 4, kMax - 1},
               {-kMax, -10, -kMax - 1}, {0, -1, -1},         {5, std::int64_t{1} << 40, kMax}};
  for (auto c : cases) EXPECT_EQ(SaturatingAdd(c.a, c.b), c.want) << c.a << " + " << c.b;
}

TEST_F(Amounts, GainsSaturateInMemoryAndInTheStore) {
  struct Case {
    const char* what;
    std::function<void()> gain;
    std::function<std::int32_t()> memory;
    const char* path;
  } cases[] = {
      {"win reward", [&] { m->GetWinReward(10, 0); }, [&] { return m->PlayerInfo.gold; }, "users/me/gold"},
      {"exchange", [&] { m->GetExchanged(kMax, CurrencyType::moonstone); },
       [&] { return m->PlayerInfo.moonstone; }, "users/me/moonstone"},
  };
  m->PlayerInfo.gold = kMax;
  m->PlayerInfo.moonstone = kMax - 1;
  for (auto& c : cases) {
    c.gain();
    Settle();
    EXPECT_EQ(c.memory(), kMax) << c.what;
    EXPECT_EQ(Get(c.path), kMax) << c.what;
  }
  // Level 1 is set first because a hero at level 0 spends its first copy on being unlocked. From
  // kMax - 1 the package of five reaches the bound, and the single copy after it must leave the
  // count there.
  HeroData* h = m->totalHeroes.At(7);
  h->level = 1;
  h->quantity = kMax - 1;
  m->AddHeroByPackage(7, 5);
  m->AddHeroCollection(7);
  EXPECT_EQ(h->quantity, kMax) << "hero copies saturate too";
}

TEST_F(Amounts, NegativeGrantsFromOutsideAreRefused) {
  const int ms = m->PlayerInfo.moonstone;
  const int gold = m->PlayerInfo.gold;
  Put("users/me/inbox/mails/-Mneg",
      {{"type", 2}, {"titleText", "t"}, {"mainText", "x"}, {"attachment", -500}});
  m->LoadMails();
  Settle();
  for (const auto& k : m->mailEntriesKeys) EXPECT_NE(k, "-Mneg") << "a mail that takes is not offered";
  m->GetExchanged(-100, CurrencyType::gold);
  EXPECT_TRUE(m->GetWinReward(-5, 0).IsFaulted());
  EXPECT_FALSE(m->PurchasePack(-50, CurrencyType::gold)) << "a negative price would pay the player";
  Settle();
  EXPECT_EQ(m->PlayerInfo.moonstone, ms);
  EXPECT_EQ(m->PlayerInfo.gold, gold);
  EXPECT_EQ(Get("users/me/gold"), gold);
}

TEST_F(Amounts, StoredValuesBeyondTheRangeLoadAsTheNearestBound) {
  struct Case {
    const char* field;
    nlohmann::json stored;
    std::int32_t want;
  } cases[] = {{"gold", 3e9, kMax},
               {"gold", std::int64_t{5'000'000'000}, kMax},
               {"moonstone", -3e9, std::numeric_limits<std::int32_t>::min()},
               {"stage", 12, 12}};
  for (auto& c : cases) {
    Put(std::string("users/me/") + c.field, c.stored);
    // Without this, an error line from an earlier case could satisfy the log check below.
    logs.errors.clear();
    Reload();
    const std::int32_t got = std::string(c.field) == "gold"        ? m->PlayerInfo.gold
                             : std::string(c.field) == "moonstone" ? m->PlayerInfo.moonstone
                                                                   : m->PlayerInfo.stage;
    EXPECT_EQ(got, c.want) << c.field << " " << c.stored.dump();
    // An error line is expected exactly when the loaded number differs from the stored one: 3e9
    // loads as kMax and logs, while stage 12 loads unchanged and does not.
    EXPECT_EQ(logs.Has("outside the 32-bit range"), got != c.stored) << c.stored.dump();
    // Back to 0, or the oversized gold would log again during the stage case, which expects no
    // error.
    Put(std::string("users/me/") + c.field, 0);
  }
  // 3e9 loads as kMax and adding 1 saturates there. Had the load fallen back to 0, the save would
  // write 1.
  Put("users/me/gold", 3e9);
  Reload();
  m->GetExchanged(1, CurrencyType::gold);
  Settle();
  EXPECT_EQ(Get("users/me/gold"), kMax) << "the next save keeps the bound, not 0";
}

TEST_F(Amounts, CountersAtTheTopDoNotWrap) {
  // Saving a mail raises this counter by one, so a plain increment from kMax would overflow.
  Put("users/me/inbox/cnt", kMax);
  m->SaveMails(MailType::Letter, "t", "x", 0);
  Settle();
  EXPECT_EQ(Get("users/me/inbox/cnt"), kMax);
}

}  // namespace
}  // namespace qv::test
