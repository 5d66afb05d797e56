// Rules that pay and grant store both in one update: a stop after the first write of the rule leaves
// all of it or none after a reload (the store fails every later write, as a killed process would).
#include "DataTestSupport.h"
#include "tests/db/FaultyStore.h"

namespace qv::test {
namespace {

class OneWriteRules : public DataTest {
 protected:
  std::shared_ptr<dbtest::FaultyStore::Control> control = std::make_shared<dbtest::FaultyStore::Control>();
  OneWriteRules() { db = dbtest::OpenFaultyDatabase(control); }
  void SetUp() override {
    DataTest::SetUp();
    NewPlayer("me");
    OpenServer();
  }
  void CrashAfterFirstWrite() {
    auto first = std::make_shared<int>(0);
    control->Set([first](int op, const std::string& path, const nlohmann::json&) {
      if (path.rfind("users/me", 0) != 0) return false;
      if (*first == 0) *first = op;
      return op > *first;
    });
  }
  struct State {
    int gold, moonstone, copies;
    std::string coins;
    bool operator==(const State&) const = default;
  };
  State Stored() {
    control->Set(nullptr);
    auto load = m->LoadUserDB("me");
    Settle();
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    int copies = 0;
    for (HeroData* h : m->totalHeroes) copies += h->level > 0 ? 1 + h->quantity : 0;
    return {m->PlayerInfo.gold, m->PlayerInfo.moonstone, copies, m->PlayerInfo.coins};
  }
};

TEST_F(OneWriteRules, PaymentAndGrantAreStoredTogether) {
  GoodsData pack;
  pack.goodsType = GoodsType::hero;
  pack.payType = CurrencyType::gold;
  pack.price = 20;
  pack.nHeroes = 1;
  struct Case {
    const char* what;
    std::function<void()> rule;
    std::function<State(State)> whole;  // the state when the rule is stored whole
  } cases[] = {
      {"hero pack", [&] { m->BuyGoods(pack); },
       [](State s) {
         return State{s.gold - 20, s.moonstone, s.copies + 1, s.coins};
       }},
      {"dice roll", [&] { m->RollDice(); },
       [](State s) {
         return State{s.gold, s.moonstone, s.copies + 1, ""};
       }},
      {"decompose", [&] { m->DecomposeHero(*m->totalHeroes.At(0), 7); },
       [](State s) {
         return State{s.gold, s.moonstone + 7, s.copies - 2, s.coins};
       }},
  };
  for (auto& c : cases) {
    const State before = Stored();
    CrashAfterFirstWrite();
    c.rule();
    Settle();
    const State after = Stored();
    EXPECT_TRUE(after == before || after == c.whole(before))
        << c.what << ": gold " << before.gold << "->" << after.gold << ", moonstones " << before.moonstone
        << "->" << after.moonstone << ", copies " << before.copies << "->" << after.copies << ", coins "
        << before.coins << "->" << after.coins;
    EXPECT_EQ(after, c.whole(before)) << c.what << ": its one write went through";
  }
}

}  // namespace
}  // namespace qv::test
