/*
 * Checks how a battle result travels between two players: the attacker's side writes a log under
 * the defender's node and raises a counter there, and the defender later loads those logs and can
 * remove them. The fixture signs in one player, "me", who is the attacker in the write tests and
 * the defender in the read tests. Database work finishes over several frames, so the tests call
 * Settle before they look at a result, the store or the loaded lists.
 */
#include "DataTestSupport.h"

namespace qv::test {
namespace {

class DefenseLogs : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    NewPlayer("me");
  }
  // Heroes 6 to 11 at level 2 differ from the signed-in player's deck, so a log holding the wrong
  // side's deck would show up in the comparison.
  MatchEntry Defender() const { return MatchEntry("def", "Defender", 1100, "6,2|7,2|8,2|9,2|10,2|11,2|"); }
  nlohmann::json Log(const std::string& who, bool bWin, int change = 0) {
    return {{"playerID", who},
            {"playerName", "n-" + who},
            {"rankPoint", 1000},
            {"rankPointChanged", change},
            {"deckInfo", "0,1|1,1|2,1|3,1|4,1|5,1|"},
            {"bWin", bWin}};
  }
};

TEST_F(DefenseLogs, TheAttackerWritesTheDefendersLog) {
  // The flag is seen from the attacker's side and is stored inverted, as bWin false for the
  // defender. The point change of -12 is stored as passed.
  auto w = m->SaveDefenseLog(Defender(), /*bWinner=*/true, -12);
  Settle();
  ASSERT_TRUE(w.Result());
  nlohmann::json node = Get("defenseLog/def");
  EXPECT_EQ(node["cnt"], 1);
  ASSERT_EQ(node["logs"].size(), 1u);
  EXPECT_EQ(node["logs"].begin().value(), (nlohmann::json{{"playerID", "me"},
                                                          {"playerName", "Tester"},
                                                          {"rankPoint", 1000},
                                                          {"rankPointChanged", -12},
                                                          {"deckInfo", "0,1|1,1|2,1|3,1|4,1|5,1|"},
                                                          {"bWin", false}}))
      << "the attacker won, so the defender lost";

  MatchEntry bot("BOT", "Ann", 1000, "");
  auto b = m->SaveDefenseLog(bot, false, 5);
  Settle();
  EXPECT_FALSE(b.Result());
  EXPECT_FALSE(Get("defenseLog").contains("BOT"));
}

// A log is still written at a counter of 20 and refused from 21 on. A missing counter counts as
// empty, and the text "7" is read as a number.
TEST_F(DefenseLogs, CounterLimit) {
  struct Case {
    nlohmann::json cnt;
    bool written;
  } cases[] = {{nullptr, true}, {0, true}, {20, true}, {21, false}, {40, false}, {"7", true}};
  for (const Case& c : cases) {
    // Putting null removes the node with its logs, so the size checked below is 1 or 0 for this
    // case alone.
    Put("defenseLog/def", nullptr);
    if (!c.cnt.is_null()) Put("defenseLog/def/cnt", c.cnt);
    auto w = m->SaveDefenseLog(Defender(), false, 8);
    Settle();
    EXPECT_EQ(w.Result(), c.written) << c.cnt.dump();
    EXPECT_EQ(Get("defenseLog/def/logs").size(), c.written ? 1u : 0u) << c.cnt.dump();
  }
}

TEST_F(DefenseLogs, TheDefenderReadsTheTenOldest) {
  int64_t clock = 1'700'000'000'000;
  // Push keys sort by time. Moving the clock on by one second per key makes key order equal age
  // order, so the ten oldest are att0 to att9.
  db->SetPushKeyClock([&clock] { return clock += 1000; }, 5);
  std::vector<std::string> keys;
  for (int i = 0; i < 15; ++i) PutRank("att" + std::to_string(i), 1000);
  for (int i = 0; i < 15; ++i) {
    DatabaseReference slot = db->Root().Child("defenseLog/me/logs").Push();
    keys.push_back(slot.Key());
    slot.SetValue(Log("att" + std::to_string(i), i % 2 == 0, i));
  }
  Put("defenseLog/me/cnt", 15);
  m->LoadDefenseLog();
  Settle();
  ASSERT_EQ(m->reMatchEntries.size(), 10u);
  ASSERT_EQ(m->reMatchEntiresKeys.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(m->reMatchEntiresKeys[i], keys[i]);
    EXPECT_EQ(m->reMatchEntries[i].playerID, "att" + std::to_string(i));
    EXPECT_EQ(m->reMatchEntries[i].rankPointChanged, i);
    EXPECT_EQ(m->reMatchEntries[i].bWin, i % 2 == 0);
  }
  EXPECT_EQ(defenseLoaded, 1);

  // The argument is a position in the loaded list, not a key. Removing 2 deletes that log from the
  // store, lowers the counter from 15 to 14 and moves att3 into position 2 of both lists. Nine
  // entries remain, so position 9 is now one past the end and faults.
  auto rm = m->RemoveDefenseLog(2);
  Settle();
  ASSERT_TRUE(rm.IsCompletedSuccessfully());
  EXPECT_FALSE(Get("defenseLog/me/logs").contains(keys[2]));
  EXPECT_EQ(Get("defenseLog/me/cnt"), 14);
  ASSERT_EQ(m->reMatchEntries.size(), 9u);
  EXPECT_EQ(m->reMatchEntries[2].playerID, "att3");
  EXPECT_EQ(m->reMatchEntiresKeys[2], keys[3]);
  EXPECT_TRUE(m->RemoveDefenseLog(9).IsFaulted());
}

// The loaded event must fire even when there is nothing to show, since a listener waiting for it
// would otherwise never continue.
TEST_F(DefenseLogs, EmptyOrZeroCounterStillAnswers) {
  m->LoadDefenseLog();
  Settle();
  EXPECT_EQ(defenseLoaded, 1);
  EXPECT_TRUE(m->reMatchEntries.empty());
  Put("defenseLog/me/cnt", 3);  // counter says 3, nothing stored
  m->LoadDefenseLog();
  Settle();
  EXPECT_EQ(defenseLoaded, 2);
}

// The entries a2, a3 and a4 are dropped for a hero level of 99, a bWin that is not a boolean and a
// player id containing a slash. A log without rankPointChanged is kept and reads as 0. Entries and
// keys must be dropped together, because the two lists are matched by position.
TEST_F(DefenseLogs, MalformedLogsAreSkippedWithTheirKeys) {
  for (const char* who : {"good", "x", "older"}) PutRank(who, 1000);
  Put("defenseLog/me/logs/a1", Log("good", true));
  nlohmann::json badDeck = Log("x", false);
  badDeck["deckInfo"] = "0,1|1,1|2,1|3,1|4,1|5,99|";
  Put("defenseLog/me/logs/a2", badDeck);
  Put("defenseLog/me/logs/a3", {{"playerID", "y"}, {"bWin", "perhaps"}});
  nlohmann::json badId = Log("a/b", false);
  Put("defenseLog/me/logs/a4", badId);
  nlohmann::json old = Log("older", true);
  old.erase("rankPointChanged");
  Put("defenseLog/me/logs/a5", old);
  Put("defenseLog/me/cnt", 5);
  m->LoadDefenseLog();
  Settle();
  ASSERT_EQ(m->reMatchEntries.size(), 2u);
  EXPECT_EQ(m->reMatchEntiresKeys, (std::vector<std::string>{"a1", "a5"}));
  EXPECT_EQ(m->reMatchEntries[1].rankPointChanged, 0);
  EXPECT_EQ(defenseLoaded, 1);
  EXPECT_TRUE(logs.Has("a2"));
  EXPECT_TRUE(logs.Has("a3"));
  EXPECT_TRUE(logs.Has("a4"));
}

}  // namespace
}  // namespace qv::test
