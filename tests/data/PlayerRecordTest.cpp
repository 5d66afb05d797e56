/*
 * Follows a player's record from its creation under the signed-in user, through loading, to the
 * saves of single fields. A load keeps the stored texts in PlayerInfo and decodes them into the
 * hero catalogue, the decks and the coins; decks point at the catalogue's own heroes, so a level
 * changed on a hero shows in each deck that holds it. The published rank record is a separate
 * node: SaveALLDecks refreshes its deck, SaveUserDeck does not. The last test needs no database
 * and checks the readers of remote JSON.
 */
#include "DataTestSupport.h"
#include "data/RecordJson.h"

namespace qv::test {
namespace {

using PlayerRecord = DataTest;

TEST_F(PlayerRecord, FreshPlayerNodeFieldByField) {
  // Signing in sets the id that CreateNewUserDB writes under, so it has to come first.
  ASSERT_TRUE(m->SetSignedInUser("u1"));
  m->CreateNewUserDB("Tester");
  Settle();
  nlohmann::json node = Get("users/u1");
  EXPECT_EQ(node["userID"], "u1");
  EXPECT_EQ(node["playerName"], "Tester");
  EXPECT_EQ(node["rankPoint"], 1000);
  EXPECT_EQ(node["gold"], 50);
  EXPECT_EQ(node["moonstone"], 0);
  EXPECT_EQ(node["stage"], 0);
  EXPECT_EQ(node["leagueReward"], "1, 50, 0");
  EXPECT_EQ(node["specialPackage"], "0, 0, 0, 1, 0");
  EXPECT_EQ(node["coins"], "1,0|2,1|-1,2|-1,3|");
  for (const char* slot : {"0", "1", "2", "3"})
    EXPECT_EQ(node["deck"][slot], "0,1|1,1|2,1|3,1|4,1|5,1|") << slot;
  std::string collections = node["collections"];
  // Each item is level,copies at its hero's index: hero 0 starts at level 1 with 2 copies, heroes
  // 1 to 5 at level 1 with none, and the loop adds the 42 heroes not owned yet, 48 in all.
  std::string want = "1,2|1,0|1,0|1,0|1,0|1,0|";
  for (int i = 6; i < 48; ++i) want += "0,0|";
  EXPECT_EQ(collections, want);

  ASSERT_EQ(node["inbox"]["mails"].size(), 1u);
  // The mail sits under a generated key, so it is reached as the first child and not by name.
  const nlohmann::json& mail = node["inbox"]["mails"].begin().value();
  EXPECT_EQ(mail, (nlohmann::json{{"type", 3},
                                  {"titleText", "Welcome Reward"},
                                  {"mainText", "Thank you for download Quorvane."},
                                  {"attachment", 500}}));
  EXPECT_EQ(node["inbox"]["cnt"], 1);

  // Memory keeps the creation values until the next load.
  EXPECT_EQ(m->PlayerInfo.gold, 0);
  EXPECT_EQ(m->PlayerInfo.leagueReward, "");
  EXPECT_FALSE(logs.Has("SaveUserDB.IsFaulted"));
}

TEST_F(PlayerRecord, CreationNeedsAValidSignedInUser) {
  // A slash would turn the id into a deeper path and an empty id would name the users node itself.
  // Both are refused, which leaves CreateNewUserDB with no user to write for.
  EXPECT_FALSE(m->SetSignedInUser("a/b"));
  EXPECT_FALSE(m->SetSignedInUser(""));
  m->CreateNewUserDB("Tester");
  Settle();
  EXPECT_FALSE(Get("users").is_object()) << "nothing may be written without a player";
}

TEST_F(PlayerRecord, LoadTakesTheNodeAndTheLiveRankPoints) {
  NewPlayer("u1");
  // Changes the rank record alone, so the 1234 expected in memory cannot come from the user's own
  // node, which was created with 1000.
  Put("rank/u1/rankPoint", 1234);
  auto load = m->LoadUserDB("u1");
  Settle();
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  EXPECT_EQ(m->PlayerInfo.gold, 50);
  EXPECT_EQ(m->PlayerInfo.coins, "1,0|2,1|-1,2|-1,3|");
  EXPECT_EQ(m->PlayerInfo.rankPoint, 1234);
  EXPECT_EQ(m->userRank, UserRank::Iron);
  ASSERT_EQ(m->enchantCoinsList.Count(), 4);
  EXPECT_EQ(m->enchantCoinsList.coinsList[2], EnchantCoin(-1, 2));
  for (auto& deck : m->playerDecks) EXPECT_EQ(deck.Count(), 6);
  EXPECT_EQ(m->playerDecks[0].At(0), m->totalHeroes.At(0)) << "decks hold the catalogue records themselves";
  EXPECT_EQ(m->totalHeroes.At(0)->Quantity(), 2);
  EXPECT_EQ(m->totalHeroes.At(6)->Level(), 0);
  nlohmann::json rank = Get("rank/u1");
  EXPECT_EQ(rank, (nlohmann::json{{"playerID", "u1"},
                                  {"playerName", "Tester"},
                                  {"rankPoint", 1234},
                                  {"deckInfo", "0,1|1,1|2,1|3,1|4,1|5,1|"}}));
  EXPECT_GE(playerLoaded, 1);

  playerLoaded = 0;
  // One save has to bring one notice; a load that added a listener without dropping the earlier
  // one would bring more.
  m->PlayerInfo.gold = 70;
  m->SaveUserGold();
  Settle();
  EXPECT_EQ(playerLoaded, 1) << "one listener per load, however many loads ran";
}

TEST_F(PlayerRecord, MissingRecordLeavesMemoryAlone) {
  // A load that cleared or filled PlayerInfo before it knew the record exists would lose this
  // name.
  m->PlayerInfo.playerName = "Kept";
  auto load = m->LoadUserDB("nobody");
  Settle();
  EXPECT_TRUE(load.IsFaulted());
  EXPECT_EQ(m->PlayerInfo.playerName, "Kept");
  EXPECT_FALSE(Get("rank/nobody").is_object()) << "no empty rank record may be published";
}

TEST_F(PlayerRecord, CheckUserDB) {
  NewPlayer("u1");
  // A node whose userID differs is still that player's record (the loader keeps the key).
  Put("users/odd", {{"userID", "other"}, {"gold", 1}});
  struct Case {
    const char* uid;
    // Refused is kept apart from Missing, so an id that cannot be a path is not mistaken for a new
    // player.
    UserRecordState exists;
  } cases[] = {{"u1", UserRecordState::Exists},
               {"ghost", UserRecordState::Missing},
               {"odd", UserRecordState::Exists},
               {"a/b", UserRecordState::Refused}};
  for (const Case& c : cases) {
    auto r = m->CheckUserDB(c.uid);
    Settle();
    ASSERT_TRUE(r.IsCompleted());
    EXPECT_EQ(r.Result(), c.exists) << c.uid;
  }
}

TEST_F(PlayerRecord, BrokenOwnStringsLoadWhatTheyCan) {
  NewPlayer("u1");
  // An item's position is its hero's index, so the unreadable zz costs hero 1 its update, but 2,1
  // still goes to hero 2.
  std::string collections = "3,7|zz|2,1|1,-4|";
  // Here the index is in the item itself, so dropped items leave no gap: x is not a number, 99 is
  // outside the catalogue, and hero 2 moves up to position 1.
  Put("users/u1/deck/1", "0,1|x|2,1|99,1|");
  Put("users/u1/collections", collections);
  Put("users/u1/coins", "1,0|9,9,9|-1,2|");
  Put("users/u1/gold", "not a number");
  m->totalHeroes.At(1)->level = 4;  // what hero 1 held before this load
  auto load = m->LoadUserDB("u1");
  Settle();
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  ASSERT_EQ(m->playerDecks[1].Count(), 2);
  EXPECT_EQ(m->playerDecks[1].At(1)->Index(), 2);
  EXPECT_EQ(m->playerDecks[0].Count(), 6);
  EXPECT_EQ(m->totalHeroes.At(0)->Level(), 3);
  EXPECT_EQ(m->totalHeroes.At(0)->Quantity(), 7);
  EXPECT_EQ(m->totalHeroes.At(1)->Level(), 4) << "a broken item keeps the hero as it was";
  EXPECT_EQ(m->totalHeroes.At(2)->Level(), 2);
  EXPECT_EQ(m->totalHeroes.At(3)->Quantity(), 0) << "a negative card count is refused";
  ASSERT_EQ(m->enchantCoinsList.Count(), 2);
  EXPECT_EQ(m->PlayerInfo.gold, 0);
  EXPECT_EQ(m->PlayerInfo.moonstone, 0);
  EXPECT_EQ(m->PlayerInfo.playerName, "Tester");
  EXPECT_EQ(m->PlayerInfo.collections, collections) << "the stored text itself is kept as read";
  EXPECT_TRUE(logs.Has("field gold"));
  EXPECT_TRUE(logs.Has("player deck"));
  EXPECT_TRUE(logs.Has("collections: hero 1"));
  // Coins are counted from one in the log, 9,9,9 being the second item, while the heroes above are
  // named by their index from zero.
  EXPECT_TRUE(logs.Has("coins: coin 2"));
}

TEST_F(PlayerRecord, DeckDecodingVersusOpponentDeck) {
  NewPlayer("u1");
  HeroData* seven = m->totalHeroes.At(7);
  seven->SetLevel(5);

  HeroesListData deck;
  // The 3 in the text is not applied: hero 7 keeps the level 5 it has in the catalogue.
  m->DecryptDeck(deck, "7,3|");
  ASSERT_EQ(deck.Count(), 1);
  EXPECT_EQ(deck.At(0), seven);
  EXPECT_EQ(deck.At(0)->Level(), 5) << "own decks carry the player's own levels";
  // Each call replaces the list, so an empty text empties it.
  m->DecryptDeck(deck, "");
  EXPECT_TRUE(deck.Empty());
  // ParseDeck would refuse all three items, for a missing, an unreadable and an extra field;
  // decoding the player's own deck needs only a valid index.
  m->DecryptDeck(deck, "7|8,x|9,2,5|");
  ASSERT_EQ(deck.Count(), 3) << "only the index field is read";
  EXPECT_EQ(deck.At(1), m->totalHeroes.At(8));
  EXPECT_EQ(deck.At(2), m->totalHeroes.At(9));

  ASSERT_TRUE(m->ApplyOPDeck("0,2|1,2|2,2|3,2|4,2|5,2|"));
  // Taken as a copy, because a pointer into opDeck would show whatever the next call writes there.
  const HeroData before = *m->opDeck.At(1);
  // A text with one item is accepted and rewrites slot 0 alone; slot 1 keeps hero 1 at level 2
  // from the call before.
  ASSERT_TRUE(m->ApplyOPDeck("7,3|"));
  EXPECT_EQ(m->opDeck.At(0)->Index(), 7);
  EXPECT_EQ(m->opDeck.At(0)->Level(), 3);
  EXPECT_EQ(m->opDeck.At(0)->HeroName(), seven->HeroName());
  EXPECT_NE(m->opDeck.At(0), seven) << "the opponent's records are its own";
  EXPECT_EQ(seven->Level(), 5);
  EXPECT_EQ(m->opDeck.At(1)->Index(), before.Index());
  EXPECT_EQ(m->opDeck.At(1)->Level(), 2);
}

TEST_F(PlayerRecord, BadOpponentDecksAreRefusedBeforeBattle) {
  NewPlayer("u1");
  ASSERT_TRUE(m->ApplyOPDeck("0,2|1,2|2,2|3,2|4,2|5,2|"));
  // One bad item refuses the whole text, even between sound ones as with junk, so every item has
  // to be checked before the first is written. 48 and level 12 each lie one past the end of their
  // range, and seven heroes are one too many.
  for (const char* bad : {"", "x,1|", "1|", "48,1|", "-3,1|", "7,0|", "7,12|", "0,1|1,1|2,1|3,1|4,1|5,1|6,1|",
                          "0,1|1,1|junk|3,1|"}) {
    EXPECT_FALSE(m->ApplyOPDeck(bad)) << bad;
    EXPECT_EQ(m->opDeck.At(0)->Index(), 0) << bad;
    EXPECT_EQ(m->opDeck.At(0)->Level(), 2) << "a refused deck leaves opDeck as it was: " << bad;
  }
}

TEST_F(PlayerRecord, SaveUserDeckRefusals) {
  NewPlayer("u1");
  // No save would produce this text, so finding it again proves that nothing was written.
  const std::string sentinel = "stored-by-test";
  Put("users/u1/deck/0", sentinel);

  m->playerDecks[0].heroesList.pop_back();  // five heroes
  m->SaveUserDeck(0);
  Settle();
  EXPECT_EQ(Get("users/u1/deck/0"), sentinel);

  // The deck is back to the six heroes it was loaded with. The save is skipped although the store
  // holds the sentinel, so the comparison is with memory and not with the store.
  m->playerDecks[0].Add(m->totalHeroes.At(5));  // unchanged six
  m->SaveUserDeck(0);
  Settle();
  EXPECT_EQ(Get("users/u1/deck/0"), sentinel);

  m->playerDecks[0].heroesList[5] = m->totalHeroes.At(6);
  auto w = m->SaveUserDeck(0);
  Settle();
  EXPECT_TRUE(w.IsCompletedSuccessfully());
  // Hero 6 is at level 0, not owned, and the deck is stored all the same: this save asks for six
  // heroes and a change, not for a playable deck.
  EXPECT_EQ(Get("users/u1/deck/0"), "0,1|1,1|2,1|3,1|4,1|6,0|");
  EXPECT_EQ(m->PlayerInfo.deck[0], "0,1|1,1|2,1|3,1|4,1|6,0|");
  EXPECT_TRUE(Get("rank/u1/deckInfo") == "0,1|1,1|2,1|3,1|4,1|5,1|") << "the published deck follows later";
  // The slots run from 0 to 3.
  EXPECT_TRUE(m->SaveUserDeck(4).IsFaulted());
}

TEST_F(PlayerRecord, SaveAllDecksPublishesTheDefenceDeck) {
  NewPlayer("u1");
  m->totalHeroes.At(9)->level = 2;  // owned: only playable decks are published
  // Slot 3 is the defence deck, so this one change has to reach both the player's node and the
  // rank record.
  m->playerDecks[3].heroesList[0] = m->totalHeroes.At(9);
  m->SaveALLDecks();
  Settle();
  EXPECT_EQ(Get("users/u1/deck/3"), "9,2|1,1|2,1|3,1|4,1|5,1|");
  EXPECT_EQ(Get("rank/u1/deckInfo"), "9,2|1,1|2,1|3,1|4,1|5,1|");
  // SaveUserDeck differs here: it also updates the text in memory for the slot it saves.
  EXPECT_EQ(m->PlayerInfo.deck[3], "0,1|1,1|2,1|3,1|4,1|5,1|") << "memory keeps the texts of the last load";
}

TEST_F(PlayerRecord, SingleFieldSaves) {
  NewPlayer("u1");
  m->SaveUserStage(4);
  m->SaveLeagueReward(2, 10, -1);
  m->SaveSpecialPackage(3, 1, 0, 2, 1);
  // The list is changed and PlayerInfo.coins is not, so the stored text shows that SaveCoins
  // writes from the list.
  m->enchantCoinsList.coinsList = {{-1, 2}};
  m->SaveCoins();
  Settle();
  EXPECT_EQ(Get("users/u1/stage"), 4);
  EXPECT_EQ(m->PlayerInfo.stage, 0) << "the caller updates the stage in memory";
  EXPECT_EQ(Get("users/u1/leagueReward"), "2,10,-1");
  EXPECT_EQ(Get("users/u1/specialPackage"), "3,1,0,2,1");
  EXPECT_EQ(Get("users/u1/coins"), "-1,2|");

  m->DecryptCoins("");
  EXPECT_EQ(m->enchantCoinsList.Count(), 1) << "an empty coins text leaves the list";
  // Decoding replaces the list and does not append: the same coin read again leaves one, not two.
  // An empty text is the exception, unlike in DecryptDeck, where it clears the deck.
  m->DecryptCoins("-1,2|");
  ASSERT_EQ(m->enchantCoinsList.Count(), 1);
  EXPECT_EQ(m->enchantCoinsList.coinsList[0], EnchantCoin(-1, 2));
}

TEST_F(PlayerRecord, ShortCollectionsLeaveTheRestUntouched) {
  NewPlayer("u1");
  m->totalHeroes.At(10)->level = 7;
  // The text covers hero 0 alone. Heroes beyond its end are not reset, so hero 10 keeps level 7.
  m->PlayerInfo.collections = "2,1|";
  m->ApplyHeroesCollections();
  EXPECT_EQ(m->totalHeroes.At(0)->Level(), 2);
  EXPECT_EQ(m->totalHeroes.At(10)->Level(), 7);
}

TEST(RecordJson, RemoteRecordReaders) {
  std::string problem;
  // The deck has one hero and still passes: this reader checks that the fields are there and have
  // the right type, not that the deck can be played.
  auto e = ReadMatchEntry(
      {{"playerID", "a"}, {"playerName", "A"}, {"rankPoint", "1005"}, {"deckInfo", "0,1|"}}, problem);
  ASSERT_TRUE(e) << problem;
  EXPECT_EQ(e->rankPoint, 1005) << "integers may be stored as text";
  EXPECT_FALSE(ReadMatchEntry(
      {{"playerID", "a"}, {"playerName", "A"}, {"rankPoint", "lots"}, {"deckInfo", ""}}, problem));
  EXPECT_NE(problem.find("rankPoint"), std::string::npos);
  EXPECT_FALSE(ReadMatchEntry("just text", problem));
  // A fraction is refused, not cut down to 1.
  EXPECT_FALSE(ReadMatchEntry({{"playerID", "a"}, {"playerName", "A"}, {"rankPoint", 1.5}, {"deckInfo", ""}},
                              problem));

  // rankPointChanged is left out and reads as 0, so it is optional. bWin may be stored as text,
  // but an unknown word such as maybe refuses the record and does not count as false.
  auto log = ReadReMatchEntry(
      {{"playerID", "a"}, {"playerName", "A"}, {"rankPoint", 1}, {"deckInfo", ""}, {"bWin", "True"}},
      problem);
  ASSERT_TRUE(log) << problem;
  EXPECT_TRUE(log->bWin);
  EXPECT_EQ(log->rankPointChanged, 0);
  EXPECT_FALSE(ReadReMatchEntry(
      {{"playerID", "a"}, {"playerName", "A"}, {"rankPoint", 1}, {"deckInfo", ""}, {"bWin", "maybe"}},
      problem));

  EXPECT_FALSE(ReadMail({{"type", 7}, {"titleText", ""}, {"mainText", ""}, {"attachment", 0}}, problem));
  EXPECT_NE(problem.find("mail type"), std::string::npos);
}

}  // namespace
}  // namespace qv::test
