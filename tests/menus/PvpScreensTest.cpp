// The PvP pages as a player uses them: the search with its two cards and the ranked start, the defence
// log with revenge, the reminder, the ranking, the league slider and the battle's boss matchup.
#include "MenuTestSupport.h"
#include "enemies/LaneHooks.h"
#include "heroes/HeroData.h"
#include "menus/pvp/DeckIconRow.h"
#include "menus/pvp/DefenseLogPanel.h"
#include "menus/pvp/HeroMatchPanel.h"
#include "menus/pvp/LeagueSlider.h"
#include "menus/pvp/MatchButton.h"
#include "menus/pvp/PvpPages.h"
#include "menus/pvp/Ranker.h"
#include "menus/pvp/RankingPanel.h"
#include "menus/pvp/RevengeButton.h"
#include "menus/pvp/SearchPanel.h"
#include "menus/pvp/SetDefenseAlert.h"
#include "platform/engine/Animator.h"
#include "platform/ui/Controls.h"
#include "scenes/Scenes.h"

namespace qv::test {
namespace {

using PvpScreens = MenuTest;

// A rank record as it is stored. The id is a field of its own beside the key the record is put
// under, so a test can make the two disagree.
nlohmann::json Entry(const std::string& id, const std::string& name, int rp, const std::string& deck) {
  return {{"playerID", id}, {"playerName", name}, {"rankPoint", rp}, {"deckInfo", deck}};
}

TEST_F(PvpScreens, SearchShowsOneCardPerOpponentSkippingUnreadableRecords) {
  // One good record and two bad ones: "bad" has a deck that cannot be read, and "liar" names
  // another player than its key. Both must be dropped, leaving one real opponent for two places.
  Put("rank/p1", Entry("p1", "Ruby", 1005, kDeck));
  Put("rank/bad", Entry("bad", "Broken", 1008, "not a deck"));
  Put("rank/liar", Entry("someone-else", "Liar", 1003, kDeck));
  SearchPanel* search = BuildSearchPanel(canvas);
  GameObject* panel = search->gameObject();
  // Activating the panel starts the search, so the records have to be in the store before this.
  panel->SetActive(true);
  EXPECT_TRUE(search->LoadingUI->activeSelf()) << "waiting for matchmaking";
  Settle(60);
  EXPECT_FALSE(search->LoadingUI->activeSelf());
  auto cards = search->Entries();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0]->opInfo.playerID, "p1");
  EXPECT_EQ(cards[0]->opID->text, "Ruby");
  // 1005 is 5 above a thousand, and half of that is 2.5. This text keeps the half that the player
  // panel's rank line cuts off.
  EXPECT_NE(cards[0]->opRank->text.find("Beginner (2.5 lp)"), std::string::npos) << cards[0]->opRank->text;
  EXPECT_FALSE(cards[0]->botTag->gameObject()->activeSelf());
  EXPECT_EQ(cards[0]->opDeckTrans->ShownCount(), 6);
  EXPECT_TRUE(cards[1]->opInfo.IsBot()) << "the malformed records were skipped; a bot fills the second place";
  EXPECT_TRUE(cards[1]->botTag->gameObject()->activeSelf());
  EXPECT_EQ(cards[1]->opDeckTrans->ShownCount(), 6);
  EXPECT_TRUE(search->storeNote->gameObject()->activeSelf()) << "the embedded store says so";

  // Shown again: the same two cards, no new search.
  panel->SetActive(false);
  panel->SetActive(true);
  Settle(5);
  EXPECT_EQ(search->Entries().size(), 2u);
  EXPECT_EQ(db->opList.size(), 2u);

  // A closed server: nothing starts, the button stays disabled.
  SetServer("off");
  cards[0]->button->Press();
  Settle(10);
  EXPECT_FALSE(cards[0]->button->interactable);
  // A refused start must leave the found opponents in place, so that the search is not lost with
  // it.
  EXPECT_EQ(db->opList.size(), 2u);
  EXPECT_TRUE(gm->opEntry.playerID.empty());

  // Open: the ranked battle starts against the chosen card and the search starts over next time.
  SetServer("on");
  // Set by the test itself, so this press does not depend on what the refused one did to the
  // second card's button.
  cards[1]->button->interactable = true;
  cards[1]->button->Press();
  Settle(10);
  EXPECT_EQ(gm->opEntry.playerID, "BOT");
  EXPECT_EQ(gm->currentGameInfo.gameType, GameType::Ranked);
  EXPECT_EQ(gm->currentGameInfo.playType, PlayType::PVP);
  // The number 2 makes the menu open on the ranking page after the battle.
  EXPECT_EQ(gm->sceneNumber, 2);
  // An empty list is what sends the next opening into a new search; with two opponents in it,
  // reopening kept the old cards.
  EXPECT_TRUE(db->opList.empty());
  EXPECT_EQ(search->Entries().size(), 1u) << "the used card is gone";
}

TEST_F(PvpScreens, RevengeRemovesTheLogThenFightsTheAttacker) {
  // A log is offered only for an attacker whose published record stands behind it.
  Put("rank/p1", Entry("p1", "Ruby", 1425, kDeck));
  Put("rank/p2", Entry("p2", "Sam", 1210, "7,11|1,1|2,1|3,1|4,1|5,1|"));
  Put("rank/p3", Entry("p3", "Odd", 1000, kDeck));
  Put("defenseLog/me/cnt", 3);
  Put("defenseLog/me/logs/-K1", {{"bWin", true},
                                 {"playerID", "p1"},
                                 {"playerName", "Ruby"},
                                 {"rankPoint", 1425},
                                 {"rankPointChanged", 15},
                                 {"deckInfo", kDeck}});
  Put("defenseLog/me/logs/-K2", {{"bWin", false},
                                 {"playerID", "p2"},
                                 {"playerName", "Sam"},
                                 {"rankPoint", 1210},
                                 {"rankPointChanged", -15},
                                 {"deckInfo", "7,11|1,1|2,1|3,1|4,1|5,1|"}});
  // This attacker's rank record is readable, so it is the log's own deck that rules the entry out.
  // It is also a lost defence, and the breached count of 1 below shows that a dropped log is not
  // counted.
  Put("defenseLog/me/logs/-K3", {{"bWin", false},
                                 {"playerID", "p3"},
                                 {"playerName", "Odd"},
                                 {"rankPoint", 1000},
                                 {"deckInfo", "junk"}});
  GameObject* page = Page("defense");
  BuildDefensePage(*page);
  Settle(20);
  auto* panel = page->GetComponentsInChildren<DefenseLogPanel>()[0];
  auto logs = panel->Entries();
  ASSERT_EQ(logs.size(), 2u) << "the log with an unplayable deck is left out";
  EXPECT_EQ(panel->winText->text, "Defended: 1");
  EXPECT_EQ(panel->loseText->text, "Breached: 1");
  EXPECT_TRUE(logs[0]->WinFlag->activeSelf());
  EXPECT_FALSE(logs[0]->LoseFlag->activeSelf());
  // Points are halved and cut towards zero in both directions: 15 gives 7 and -15 gives -7, where
  // rounding down would give -8.
  EXPECT_EQ(logs[0]->myRankChanged->text, "+7 LP");
  EXPECT_EQ(logs[0]->opRank->text, "Bronze");
  EXPECT_EQ(logs[1]->myRankChanged->text, "-7 LP");
  // The first hero of this deck has level 11, which the icon shows as "M" instead of the number.
  EXPECT_EQ(logs[1]->opDeckTrans->levels[0]->text, "M");

  // The second entry goes first on purpose: removing its log shortens the list, which would
  // mislead an entry that remembered just a position.
  logs[1]->StartButton->Press();
  Settle(20);
  EXPECT_TRUE(Get("defenseLog/me/logs/-K2").is_null()) << "the log goes before the battle";
  EXPECT_FALSE(Get("defenseLog/me/logs/-K1").is_null());
  EXPECT_EQ(Get("defenseLog/me/cnt"), 2);
  EXPECT_EQ(gm->opEntry, MatchEntry("p2", "Sam", 1210, "7,11|1,1|2,1|3,1|4,1|5,1|"));
  EXPECT_EQ(gm->sceneNumber, 1) << "back to the defence page afterwards";
  EXPECT_EQ(gm->currentGameInfo.gameType, GameType::Ranked);

  // The other entry still finds its own log, though the positions moved.
  ASSERT_EQ(db->reMatchEntries.size(), 1u);
  // Emptied so that the check after the next press cannot pass on the opponent left from the first
  // battle.
  gm->opEntry = {};
  logs[0]->StartButton->Press();
  Settle(20);
  EXPECT_TRUE(Get("defenseLog/me/logs/-K1").is_null());
  EXPECT_EQ(gm->opEntry.playerID, "p1");
}

TEST_F(PvpScreens, RevengeWhoseLogCannotBeRemovedStartsNothing) {
  Put("rank/p1", Entry("p1", "Ruby", 1100, kDeck));
  Put("defenseLog/me/cnt", 1);
  Put("defenseLog/me/logs/-K1", {{"bWin", false},
                                 {"playerID", "p1"},
                                 {"playerName", "Ruby"},
                                 {"rankPoint", 1100},
                                 {"rankPointChanged", -10},
                                 {"deckInfo", kDeck}});
  GameObject* page = Page("defense");
  BuildDefensePage(*page);
  Settle(20);
  auto logs = page->GetComponentsInChildren<DefenseLogPanel>()[0]->Entries();
  ASSERT_EQ(logs.size(), 1u);
  // Refuses the log's removal and the counter's change, both below this path, while the rank
  // records and the player's own data stay writable. The battle is therefore stopped by the failed
  // removal and nothing else.
  raw->refusedPrefix = "defenseLog";
  logs[0]->StartButton->Press();
  Settle(20);
  raw->refusedPrefix.clear();
  EXPECT_TRUE(gm->opEntry.playerID.empty()) << "no battle: a log that stays would allow endless revenges";
  // Unlike a refused mail claim, whose button stays off until the inbox is shown again, a refused
  // revenge can be tried again right away.
  EXPECT_TRUE(logs[0]->StartButton->interactable) << "pressable again";
  EXPECT_FALSE(Get("defenseLog/me/logs/-K1").is_null());
}

TEST_F(PvpScreens, RefreshReloadsAndComesBackUsable) {
  GameObject* page = Page("defense");
  BuildDefensePage(*page);
  Settle(10);
  auto* panel = page->GetComponentsInChildren<DefenseLogPanel>()[0];
  EXPECT_TRUE(panel->Entries().empty());
  EXPECT_TRUE(panel->emptyText->gameObject()->activeSelf());
  // Stored while the page is already open and empty, so the entry can only come from the refresh.
  Put("rank/p1", Entry("p1", "Ruby", 1100, kDeck));
  Put("defenseLog/me/cnt", 1);
  Put("defenseLog/me/logs/-K1", {{"bWin", true},
                                 {"playerID", "p1"},
                                 {"playerName", "Ruby"},
                                 {"rankPoint", 1100},
                                 {"rankPointChanged", 8},
                                 {"deckInfo", kDeck}});
  Button* refresh = ButtonOf(page, "RefreshButton");
  refresh->Press();
  // Checked before the store has answered: the button is off while the load runs, which keeps a
  // second press from starting another, and it must come back once the load has landed.
  EXPECT_FALSE(refresh->interactable);
  EXPECT_EQ(panel->winText->text, "Defended: 0") << "rebuilt at once, before the load lands";
  Settle(20);
  EXPECT_EQ(panel->Entries().size(), 1u);
  EXPECT_EQ(panel->winText->text, "Defended: 1");
  EXPECT_TRUE(refresh->interactable);
}

TEST_F(PvpScreens, ReminderWhileTheDefenceDeckIsTheStartingDeck) {
  // The three decks hold the same six heroes and differ just in levels. One hero raised to level 2
  // still brings the reminder, while six heroes at level 3 do not.
  const struct {
    const char* deck;
    bool remind;
  } cases[] = {{"0,1|1,1|2,1|3,1|4,1|5,1|", true}, {"0,2|1,1|2,1|3,1|4,1|5,1|", true}, {kDeck, false}};
  for (const auto& c : cases) {
    db->PlayerInfo.deck[kDefenseDeckSlot] = c.deck;
    GameObject* go = World::Create("Alert", canvas);
    // Inactive while its parts are put together, because the alert makes its decision on being
    // activated and needs the deck, the animator and the reminder by then.
    go->SetActive(false);
    auto* anim = go->AddComponent<Animator>();
    GameObject* reminder = World::Create("Reminder", go);
    auto* alert = go->AddComponent<SetDefenseAlert>();
    alert->reminder = Ref<GameObject>(reminder);
    go->SetActive(true);
    EXPECT_EQ(reminder->activeSelf(), c.remind) << c.deck;
    EXPECT_EQ(anim->TriggerCount("alert"), c.remind ? 1 : 0) << c.deck;
    // Removed at once, so the next case starts with a new animator whose trigger count is 0.
    World::DestroyImmediate(go);
  }
}

TEST_F(PvpScreens, RankingWithFewerThanTenPlayers) {
  Put("rank/p1", Entry("p1", "Ruby", 2600, kDeck));
  Put("rank/p2", Entry("p2", "Sam", 1450, kDeck));
  // With 1800 points this record would take second place. Its deck cannot be read, so Sam moves up
  // and no gap is left.
  Put("rank/p3", Entry("p3", "Broken", 1800, "x"));
  RankingPanel* ranking = BuildRankingPanel(canvas);
  ranking->gameObject()->SetActive(true);
  EXPECT_TRUE(ranking->LoadingPrefab->activeSelf());
  Settle(5);
  EXPECT_FALSE(ranking->LoadingPrefab->activeSelf());
  EXPECT_EQ(ranking->ShownRows(), 1) << "revealed one by one";
  // Rows appear with time, not with store answers, so the clock has to run before all three can be
  // counted.
  app.Seconds(1.0);
  ASSERT_EQ(ranking->ShownRows(), 3) << "the unreadable record is left out; the player's own record is in";
  auto row = [&](int i) { return ranking->Rankers[static_cast<std::size_t>(i)].get(); };
  EXPECT_EQ(row(0)->rankerName->text, "Ruby");
  // (2600 - 1000) / 2 = 800.
  EXPECT_EQ(row(0)->rankerRankPoint->text, "800 LP");
  EXPECT_EQ(row(1)->rankerName->text, "Sam");
  EXPECT_EQ(row(2)->rankerName->text, "Tester");
  EXPECT_FALSE(row(0)->Outline->activeSelf());
  EXPECT_TRUE(row(2)->Outline->activeSelf()) << "the player's own row is marked";
  // The rows exist from the start and are switched on as needed, so unused ones must stay hidden
  // and not show blank text.
  for (int i = 3; i < kRankersShown; ++i) EXPECT_FALSE(row(i)->gameObject()->activeSelf()) << i;
  auto* own = ranking->gameObject()->GetComponentsInChildren<PlayerInRanking>()[0];
  EXPECT_EQ(own->rankerName->text, "Tester");
  EXPECT_EQ(own->rankerRankPoint->text, "0");

  // Reopened: the list is read again and revealed again.
  ranking->gameObject()->SetActive(false);
  Put("rank/p4", Entry("p4", "Zed", 1300, kDeck));
  ranking->gameObject()->SetActive(true);
  // Reopening must hide the three old rows at once, or the former ranking would stand there until
  // the new one has loaded.
  EXPECT_EQ(ranking->ShownRows(), 0);
  Settle(5);
  app.Seconds(1.5);
  EXPECT_EQ(ranking->ShownRows(), 4);
}

TEST_F(PvpScreens, LeagueSliderOnTheRankPage) {
  GameObject* page = Page("rank");
  page->SetActive(false);
  BuildRankPage(*page);
  // The page is inactive here, so the lookup has to be told to include inactive objects.
  auto* slider = page->GetComponentsInChildren<LeagueSlider>(true)[0];
  const struct {
    int rp;
    const char* lp;
    const char* from;
    const char* to;
    const char* next;
    // The pairs 1199 and 1200 and 2599 and 2600 sit on either side of a step. 1199 gives 99.5, cut
    // to 99, and is still in the range 0 to 100; one point more gives 100 and opens the next
    // range. At 2600 there is no next league, so the slider makes way for the other display.
    bool top;
  } cases[] = {{1199, "99 LP", "0", "100", "Iron", false},
               {1200, "100 LP", "100", "200", "Bronze", false},
               {1450, "225 LP", "200", "300", "Silver", false},
               {2599, "799 LP", "700", "800", "Heroes", false},
               {2600, "", "", "", "", true}};
  for (const auto& c : cases) {
    db->PlayerInfo.rankPoint = c.rp;
    // The rank is kept beside the points and does not follow from setting them, so both are set
    // before the page is activated and reads them.
    db->userRank = DBManager::ComputeRank(c.rp);
    page->SetActive(true);
    EXPECT_EQ(slider->slider->gameObject()->activeSelf(), !c.top) << c.rp;
    EXPECT_EQ(slider->HeroesLeagueUIRef->gameObject()->activeSelf(), c.top) << c.rp;
    if (c.top) {
      // The top league shows the plain rank points, not the halved value used below it.
      EXPECT_EQ(slider->HeroesLeagueUIRef->playerRankPoint->text, "2600");
      EXPECT_TRUE(slider->HeroesLeagueUIRef->UnderHeroesSlider->activeSelf());
    } else {
      EXPECT_EQ(slider->currentLP->text, c.lp) << c.rp;
      EXPECT_EQ(slider->currentGradeLP->text, c.from) << c.rp;
      EXPECT_EQ(slider->nextGradeLP->text, c.to) << c.rp;
      EXPECT_NE(slider->nextGrade->text.find(c.next), std::string::npos) << slider->nextGrade->text;
    }
    page->SetActive(false);
  }
  db->PlayerInfo.rankPoint = 1450;
  db->userRank = DBManager::ComputeRank(1450);
  page->SetActive(true);
  // 1450 gives 225, which is a quarter of the way from 200 to 300.
  EXPECT_FLOAT_EQ(slider->slider->value(), 0.25f);
}

TEST_F(PvpScreens, BossMatchupShowsTheFacingHeroes) {
  gm->selectedPlayerDeck = db->playerDecks[0];
  ASSERT_EQ(gm->selectedPlayerDeck.Count(), 6);
  // The opponent's deck uses other heroes than the player's, so a panel that mixed up the two
  // sides would show a wrong name.
  ASSERT_TRUE(db->ApplyOPDeck("12,1|13,1|14,1|15,1|16,1|17,1|"));
  gm->opDeck = db->opDeck;
  GameObject* hud = Page("hud");
  BuildHeroMatchPanel(hud);
  auto* panel = hud->GetComponentsInChildren<HeroMatchPanel>(true)[0];
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  LaneHooks::ShowHeroMatchPanel(30);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->waveText->text, "WAVE 30");
  // Each fifth wave moves one place along the six deck slots: wave 30 is the sixth such wave and
  // faces slot 5, and wave 35 starts over at slot 0.
  const HeroData* mine = gm->selectedPlayerDeck.At(5);
  const HeroData* theirs = gm->opDeck.At(5);
  EXPECT_EQ(panel->playerHeroImage->sprite, mine->heroSprite);
  EXPECT_EQ(panel->playerHeroName->text, Localization::Instance().Text("HERO", mine->heroName));
  EXPECT_EQ(panel->opHeroName->text, Localization::Instance().Text("HERO", theirs->heroName));
  EXPECT_EQ(panel->opHeroRune->text, HeroMatchPanel::RuneText(*theirs));
  LaneHooks::ShowHeroMatchPanel(35);
  EXPECT_EQ(panel->opHeroName->text, Localization::Instance().Text("HERO", gm->opDeck.At(0)->heroName));
  // Runs a little past the panel's own display time, so the check does not fall on the very frame
  // that hides it.
  app.Seconds(panel->showSeconds + 0.2);
  EXPECT_FALSE(panel->gameObject()->activeSelf()) << "an announcement, not a screen";
  // The hooks are reached through static calls and outlive this test's world, so they are cleared
  // before the panel is destroyed.
  LaneHooks::Reset();
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST_F(PvpScreens, TheBattleSceneShowsBothPlayersAndAnnouncesTheFifthWave) {
  gm->selectedPlayerDeck = db->playerDecks[0];
  // The battle is set up before the scene is built, since the header takes the opponent's name and
  // rank from it.
  gm->StartGame(MatchEntry("p1", "Ruby", 1425, kDeck),
                GameInfo(GameType::Ranked, PlayType::PVP, GameMode::Standard), 2);
  BuildBattleScene(false);
  Settle(2);
  auto* header = World::FindObjectOfType<MatchInfo>();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->opName->text, "Ruby");
  EXPECT_EQ(header->playerName->text, "Tester");
  EXPECT_EQ(header->oRank, UserRank::Bronze);
  EXPECT_EQ(header->pRank, UserRank::Beginner);
  // This lookup passes over inactive objects, so null here means hidden, not absent. The same call
  // finds the panel once the hook has shown it.
  EXPECT_EQ(World::FindObjectOfType<HeroMatchPanel>(), nullptr) << "hidden until a fifth wave";
  LaneHooks::ShowHeroMatchPanel(5);
  auto* panel = World::FindObjectOfType<HeroMatchPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->waveText->text, "WAVE 5");
  // Wave 5 is the first of the fifth waves and faces slot 0.
  EXPECT_EQ(panel->opHeroName->text, Localization::Instance().Text("HERO", gm->opDeck.At(0)->heroName));
  LaneHooks::Reset();
}

}  // namespace
}  // namespace qv::test
