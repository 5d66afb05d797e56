/*
 * Runs the opponent search, bot decks, rank point changes and the ranking against a rank node that
 * each test fills, with the player published at 1000. A search takes players whose points lie
 * within a widening gap, passes over recent opponents and unusable records, and falls back on
 * bots. opList, searchGap and the queue of matched users carry over from one search to the next,
 * so a test that wants new opponents clears opList first.
 */
#include <set>

#include "DataTestSupport.h"
#include "data/Leagues.h"

namespace qv::test {
namespace {

class Matchmaking : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    NewPlayer("me");  // publishes rank/me at 1000
  }
  void Search() {
    // Reset so that the count covers this search alone.
    searched = 0;
    m->SearchMatch();
    Settle();
  }
};

TEST_F(Matchmaking, FindsTheTwoPlayersOfTheFirstWindow) {
  PutRank("p1005", 1005);
  PutRank("p1008", 1008);
  PutRank("p1012", 1012);
  Search();
  EXPECT_EQ(OpponentIDs(), (std::vector<std::string>{"p1005", "p1008"}));
  EXPECT_EQ(searched, 1);
  // A gap of 10 reaches 1010, which takes in 1005 and 1008 and leaves 1012 out.
  EXPECT_EQ(m->searchGap, 10);
  EXPECT_EQ(m->opList[0].rankPoint, 1005);
  EXPECT_EQ(m->matchedUsers(), (std::deque<std::string>{"null", "p1005", "p1008"}));

  Search();  // two already offered: nothing new is read
  EXPECT_EQ(searched, 1);
  EXPECT_EQ(m->opList.size(), 2u);
}

TEST_F(Matchmaking, WidensTheWindowAndKeepsTheOneThatSucceeded) {
  PutRank("far1", 1035);
  PutRank("far2", 1040);
  PutRank("tooFar", 1041);
  Search();
  EXPECT_EQ(OpponentIDs(), (std::vector<std::string>{"far1", "far2"}));
  // A gap of 30 reaches 1030 and finds neither player; 40 reaches both, its end included, and 1041
  // stays outside.
  EXPECT_EQ(m->searchGap, 40);
}

TEST_F(Matchmaking, NobodyElseGivesTwoBots) {
  Search();
  ASSERT_EQ(m->opList.size(), 2u);
  EXPECT_EQ(searched, 1);
  // Ending with bots leaves the gap at 10, whereas a search that finds players keeps the gap it
  // needed.
  EXPECT_EQ(m->searchGap, 10);
  for (const MatchEntry& bot : m->opList) {
    EXPECT_TRUE(bot.IsBot());
    EXPECT_TRUE(bot.playerName == "Ann" || bot.playerName == "Bo" || bot.playerName == "Cyra")
        << bot.playerName;
    EXPECT_EQ(bot.rankPoint, 1000);
    EXPECT_EQ(CheckPlayableDeck(bot.deckInfo, 48), "");
  }
  EXPECT_EQ(m->matchedUsers().size(), 1u) << "bots are not remembered as recent opponents";
}

TEST_F(Matchmaking, OneOfferedPlayerIsNotAddedTwice) {
  PutRank("p1005", 1005);
  PutRank("p1008", 1008);
  // One of the two places is taken before the search. Both players lie in the first window, so
  // p1005 is met again and has to be passed over for p1008.
  m->opList.emplace_back("p1005", "n-p1005", 1005, "0,1|1,1|2,1|3,1|4,1|5,1|");
  Search();
  EXPECT_EQ(OpponentIDs(), (std::vector<std::string>{"p1005", "p1008"}));
}

TEST_F(Matchmaking, RecentOpponentsAreSkippedUntilFourNewerOnes) {
  PutRank("B", 1004);
  PutRank("C", 1006);
  PutRank("D", 1008);
  PutRank("E", 1030);
  Search();
  EXPECT_EQ(OpponentIDs(), (std::vector<std::string>{"B", "C"}));

  m->opList.clear();  // the match screen empties it when a battle starts
  // B and C are in the queue, so the first window holds only D and the gap grows to 30, where E at
  // 1030 fits. The queue keeps four ids, so adding D and E pushes out "null".
  Search();
  EXPECT_EQ(OpponentIDs(), (std::vector<std::string>{"D", "E"}));
  EXPECT_EQ(m->searchGap, 30);
  EXPECT_EQ(m->matchedUsers(), (std::deque<std::string>{"B", "C", "D", "E"}));

  m->opList.clear();
  // All four players are now recent, so both places go to bots.
  Search();
  ASSERT_EQ(m->opList.size(), 2u);
  EXPECT_TRUE(m->opList[0].IsBot() && m->opList[1].IsBot());

  std::deque<std::string> battleQueue{"null"};
  // From here on the search reads and extends the caller's own queue, which ends as null, B, C; it
  // has to stay alive as long as searches use it.
  m->BindRecentOpponents(&battleQueue);
  m->opList.clear();
  Search();
  EXPECT_EQ(OpponentIDs(), (std::vector<std::string>{"B", "C"})) << "a fresh queue forgets them";
  EXPECT_EQ(battleQueue.size(), 3u);
}

TEST_F(Matchmaking, MalformedRecordsAreSkippedAndTheSearchGoesOn) {
  PutRank("badLevel", 1007, "0,1|1,1|2,1|3,1|4,1|5,12|");
  PutRank("badIndex", 1008, "0,1|1,1|2,1|3,1|4,1|99,1|");
  PutRank("good1", 1009);
  PutRank("good2", 1015);
  // The key says spoof but the record names good1, so it is refused; taken at its word, it could
  // offer good1 twice.
  Put("rank/spoof", {{"playerID", "good1"},
                     {"playerName", "x"},
                     {"rankPoint", 1012},
                     {"deckInfo", "0,1|1,1|2,1|3,1|4,1|5,1|"}});
  Put("rank/broken", "not a record");
  Search();
  // good1 at 1009 is the only usable record within a gap of 10, so the search has to widen to
  // reach good2 at 1015.
  EXPECT_EQ(OpponentIDs(), (std::vector<std::string>{"good1", "good2"}));
  EXPECT_TRUE(logs.Has("badLevel"));
  EXPECT_TRUE(logs.Has("badIndex"));
  EXPECT_EQ(searched, 1);
}

TEST_F(Matchmaking, BotDecks) {
  // Group 2 yields indices 12 to 17, six heroes from 2 * 6. The second argument steers the levels:
  // 0 gives 1 or 2, and 8 gives 6 to 10.
  const std::string group = m->MakeBotDeckInfo(2, 0);
  std::vector<DeckItem> items;
  ASSERT_EQ(CheckPlayableDeck(group, 48, &items), "");
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(items[i].index, 12 + i);
    EXPECT_TRUE(items[i].level == 1 || items[i].level == 2) << items[i].level;
  }
  // Group -1 names no fixed row of heroes, so many decks are made to show that the six stay
  // distinct and the levels in range.
  for (int trial = 0; trial < 50; ++trial) {
    ASSERT_EQ(CheckPlayableDeck(m->MakeBotDeckInfo(-1, 8), 48, &items), "");
    std::set<int> distinct;
    for (auto& d : items) {
      distinct.insert(d.index);
      EXPECT_GE(d.level, 6);
      EXPECT_LE(d.level, 10);
    }
    EXPECT_EQ(distinct.size(), 6u);
  }
  // With six heroes per group, group 8 would start at index 48, one past the catalogue, yet a
  // playable deck still has to come back.
  EXPECT_EQ(CheckPlayableDeck(m->MakeBotDeckInfo(8, 13), 48, &items), "")
      << "a group outside the catalogue is refused";
  EXPECT_EQ(items[0].level, 11);
}

TEST_F(Matchmaking, RankPointTransactions) {
  struct Case {
    nlohmann::json stored;
    int change;
    int want;
  } cases[] = {
      {1020, -40, 1000}, {1100, -40, 1060}, {nullptr, 25, 1000}, {"1500", 20, 1520}, {1500, 30, 1530}};
  for (const Case& c : cases) {
    // 1020 - 40 is 980 and is lifted to the floor of 1000; a missing value becomes 1000 and not
    // 1025; the text "1500" counts as a number and gives 1520.
    Put("rank/other/rankPoint", c.stored);
    auto t = m->UpdateRankPoint("other", c.change);
    Settle();
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(Get("rank/other/rankPoint"), c.want) << c.stored.dump() << " " << c.change;
  }
  // A bot has no rank record, and a change to its points must not create one.
  auto bot = m->UpdateRankPoint("BOT", -40);
  Settle();
  EXPECT_FALSE(Get("rank").contains("BOT"));
  EXPECT_TRUE(m->UpdateRankPoint("../admin", 5).IsFaulted());
}

TEST_F(Matchmaking, RepublishingKeepsAnOpponentsChange) {
  // An opponent's transaction lands after our read of the rank points; the record we publish keeps it.
  Put("rank/me/rankPoint", 1100);
  m->UpdateMatchEntry();
  Settle();
  EXPECT_EQ(Get("rank/me/rankPoint"), 1100);
  EXPECT_EQ(Get("rank/me/playerName"), "Tester");
}

TEST_F(Matchmaking, Ranking) {
  PutRank("a", 1500);
  PutRank("b", 1700);
  PutRank("c", 1600, "0,1|1,1|2,1|3,1|4,1|");
  Put("rank/d/rankPoint", 1800);  // a record that holds only its rank points
  m->rankers.clear();
  m->GetRankers();
  Settle();
  std::vector<std::string> ids;
  for (auto& e : m->rankers) ids.push_back(e.playerID);
  // By points d would come first and c second, but d lacks the other fields and c has five heroes,
  // so both are left out.
  EXPECT_EQ(ids, (std::vector<std::string>{"b", "a", "me"}));
  EXPECT_EQ(rankingLoaded, 1);
  EXPECT_TRUE(logs.Has("bad rank writed"));
}

}  // namespace
}  // namespace qv::test
