// Records written by other players: planted or broken ones are skipped and the window is read further;
// every field is bounded; a defence log must match the published record of the player it names.
#include "DataTestSupport.h"

namespace qv::test {
namespace {

class PeerRecords : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    NewPlayer("me");  // rank/me at 1000
  }
  void Search() {
    searched = 0;
    m->SearchMatch();
    Settle();
  }
  std::vector<std::string> RankerIDs() {
    // Cleared first, so the ids come from this read alone.
    m->rankers.clear();
    m->GetRankers();
    Settle();
    std::vector<std::string> ids;
    for (auto& e : m->rankers) ids.push_back(e.playerID);
    return ids;
  }
  // A sound record by default, so each test spoils one thing. rp is JSON and not an int, which
  // lets a test store the points as text.
  nlohmann::json Record(const std::string& id, nlohmann::json rp, const std::string& name = "Rival") {
    return {
        {"playerID", id}, {"playerName", name}, {"rankPoint", rp}, {"deckInfo", "0,1|1,1|2,1|3,1|4,1|5,1|"}};
  }
};

// Each kind of unusable record, three of them just above the player, in front of two real opponents.
TEST_F(PeerRecords, UnusableRecordsDoNotCrowdOutRealOpponents) {
  struct Case {
    const char* what;
    // make receives the key the record will be stored under, so a case can repeat it as the
    // playerID or contradict it, as "someone" does.
    std::function<nlohmann::json(const std::string& key, int rp)> make;
  } cases[] = {
      {"unplayable deck",
       [&](auto& k, int rp) {
         auto r = Record(k, rp);
         r["deckInfo"] = "0,1|";
         return r;
       }},
      {"names another player", [&](auto&, int rp) { return Record("someone", rp); }},
      {"10 MB name", [&](auto& k, int rp) { return Record(k, rp, std::string(10 << 20, 'x')); }},
      {"control characters in the name", [&](auto& k, int rp) { return Record(k, rp, "Ev\nil\x1b[2J"); }},
      {"rank points below the floor", [&](auto& k, int) { return Record(k, 999); }},
  };
  for (auto& c : cases) {
    // Storing null deletes the whole rank node. The offers, the queue and the gap are reset as
    // well, since they outlive a search: without the reset of the queue, real1 and real2 would
    // count as recent opponents in the second case and be skipped.
    Put("rank", nullptr);
    m->opList.clear();
    m->matchedUsers() = {"null"};
    m->searchGap = 10;
    PutRank("me", 1000);
    PutRank("real1", 1001);
    PutRank("real2", 1002);
    for (int i = 0; i < 3; ++i) {
      const std::string key = "plant" + std::to_string(i);
      // The points 1007 to 1009 fall in the same first window as the real players at 1001 and
      // 1002; the floor case ignores them and uses 999.
      Put("rank/" + key, c.make(key, 1007 + i));
    }
    Search();
    EXPECT_EQ(OpponentIDs(), (std::vector<std::string>{"real1", "real2"})) << c.what;
    EXPECT_EQ(searched, 1) << c.what;
  }
}

TEST_F(PeerRecords, RankingSkipsBadRecordsAndTextRankPoints) {
  PutRank("a", 1500);
  PutRank("b", 1700);
  // Twelve records with text points and twelve at 5000 to 5011 with an unplayable deck claim more
  // points than the real players. A ranking that read a fixed number from the top and then dropped
  // the bad ones could come out empty.
  for (int i = 0; i < 12; ++i) Put("rank/t" + std::to_string(i), Record("t" + std::to_string(i), "9999"));
  for (int i = 0; i < 12; ++i) {
    const std::string k = "bad" + std::to_string(i);
    auto r = Record(k, 5000 + i);
    r["deckInfo"] = "99,1|";
    Put("rank/" + k, r);
  }
  EXPECT_EQ(RankerIDs(), (std::vector<std::string>{"b", "a", "me"}));
  EXPECT_EQ(rankingLoaded, 1);
}

TEST_F(PeerRecords, ARecordKeyedBotIsNotOfferedAsABot) {
  // The record is sound apart from its id, which stands for a bot; accepted, it would be confused
  // with the bots that the search makes itself.
  Put("rank/BOT", Record("BOT", 1003));
  PutRank("r1", 1004);
  PutRank("r2", 1005);
  Search();
  EXPECT_EQ(OpponentIDs(), (std::vector<std::string>{"r1", "r2"}));
}

TEST_F(PeerRecords, OverlappingSearchesOfferTwo) {
  PutRank("r1", 1004);
  PutRank("r2", 1005);
  PutRank("r3", 1006);
  // The second search starts before the first has settled, so neither can rely on the other's
  // offers being there. r3 gives a second pass a third player to add, and the pair of calls still
  // has to end with two offers and one finished search.
  m->SearchMatch();
  m->SearchMatch();
  Settle();
  EXPECT_EQ(m->opList.size(), 2u);
  EXPECT_EQ(searched, 1);
}

class PlantedLogs : public PeerRecords {
 protected:
  // The defaults describe a believable lost defence: 16 points down and bWin false. Each case
  // changes one part of it.
  nlohmann::json Log(const std::string& who, const std::string& name, int rp = 1000, int change = -16) {
    return {{"playerID", who},
            {"playerName", name},
            {"rankPoint", rp},
            {"rankPointChanged", change},
            {"deckInfo", "0,1|1,1|2,1|3,1|4,1|5,1|"},
            {"bWin", false}};
  }
};

TEST_F(PlantedLogs, ALogIsOfferedOnlyWhenItMatchesThePublishedRecord) {
  // Published once for all the cases, at 2400, far from the 1000 the logs claim: a difference in
  // rank points alone does not refuse a log, but a different name does.
  Put("rank/champ", Record("champ", 2400, "Champion"));
  struct Case {
    const char* what;
    nlohmann::json log;
    bool offered;
  } cases[] = {
      {"a real attacker", Log("champ", "Champion"), true},
      {"names a player without a record", Log("ghost", "Ghost"), false},
      {"another name than the record's", Log("champ", "Imposter"), false},
      {"names the defender", Log("me", "Tester"), false},
      {"an impossible rank change", Log("champ", "Champion", 1000, -500), false},
      {"a 10 MB name", Log("champ", std::string(10 << 20, 'n')), false},
  };
  for (auto& c : cases) {
    // Each case starts from an empty node and reuses one key. The first case offers an entry and
    // the next expects none, so a load has to replace the entries of the load before.
    Put("defenseLog/me", nullptr);
    Put("defenseLog/me/logs/-Mlog", c.log);
    Put("defenseLog/me/cnt", 1);
    m->LoadDefenseLog();
    Settle();
    EXPECT_EQ(m->reMatchEntries.size(), c.offered ? 1u : 0u) << c.what;
  }
  // The revenge meets the attacker as published, whatever rank points the log claims.
  Put("defenseLog/me/logs/-Mlog", Log("champ", "Champion", 1000));
  m->LoadDefenseLog();
  Settle();
  ASSERT_EQ(m->reMatchEntries.size(), 1u);
  EXPECT_EQ(m->reMatchEntries[0].AsMatchEntry().rankPoint, 2400);
}

TEST_F(PeerRecords, ABadDefenceDeckIsNotPublishedShort) {
  // Slot 3 is the deck published for defence, and its fourth item cannot be read, which leaves
  // five usable heroes.
  Put("users/me/deck/3", "0,1|1,1|2,1|x,1|4,1|5,1|");
  auto load = m->LoadUserDB("me");
  Settle();
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  // Saving and publishing follow the load with no repair in between, so what reaches rank/me must
  // still be six sound heroes; a shorter deck would make other players' searches skip this record.
  m->SaveALLDecks();
  m->UpdateMatchEntry();
  Settle();
  EXPECT_EQ(CheckPlayableDeck(Get("rank/me/deckInfo").get<std::string>(), 48), "")
      << Get("rank/me/deckInfo").dump();
}

}  // namespace
}  // namespace qv::test
