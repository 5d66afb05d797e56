// The exploration page: the map opens up to the player's progress, a stage starts from its panel, the
// highest stage shows its random mode, and the mine starts from its panel.
#include "MenuTestSupport.h"
#include "battle/ExploreButton.h"
#include "battle/ExplorePanel.h"
#include "battle/MinePanel.h"
#include "battle/StageController.h"
#include "menus/ExplorePage.h"
#include "menus/pvp/PvpText.h"

namespace qv::test {
namespace {

using ExplorePage = MenuTest;

TEST_F(ExplorePage, MapShowsTheStagesUpToTheProgress) {
  // The progress is set before the page is built, so the map is laid out for stage 13 from the
  // start.
  db->PlayerInfo.stage = 13;
  GameObject* page = Page("explore");
  BuildExplorePage(*page);
  Settle(2);
  auto* sc = page->GetComponentsInChildren<StageController>()[0];
  ASSERT_EQ(sc->stages.size(), 41u);
  // The rule is that a stage shows when its number is not above the progress: at 13, stage 13 is
  // visible and stage 14 is hidden. Index and number differ by one, so stages[12] is the newest
  // open stage and carries the focused flag.
  for (const auto& b : sc->stages) EXPECT_EQ(b->gameObject()->activeSelf(), b->stage <= 13) << b->stage;
  EXPECT_EQ(sc->stages[12]->FlagOBJ->sprite, "focusedFlag");
  // At stage 13 the first two clouds have lifted and the third still covers its part of the map.
  EXPECT_FALSE(sc->stageClouds[0]->activeSelf());
  EXPECT_FALSE(sc->stageClouds[1]->activeSelf());
  EXPECT_TRUE(sc->stageClouds[2]->activeSelf());
  EXPECT_FALSE(sc->groupLastStages->activeSelf());
  auto* map = page->GetComponentsInChildren<ExploreMap>()[0];
  EXPECT_GT(map->content->anchoredPosition.y, 0) << "scrolled away from the top toward stage 13";
}

TEST_F(ExplorePage, StageOneStartsFromItsPanel) {
  ASSERT_EQ(db->PlayerInfo.stage, 0) << "a fresh record";
  GameObject* page = Page("explore");
  BuildExplorePage(*page);
  Settle(2);
  auto* sc = page->GetComponentsInChildren<StageController>()[0];
  // At progress 0 the plain comparison would hide stage 1 as well, so a fresh record is a special
  // case: stage 1 is open and stage 2 is not.
  ExploreButton* first = sc->stages[0].get();
  first->button->Press();
  // The panel sits under the canvas, not under the page, and is looked up after the press has
  // opened it.
  auto* panel = canvas->GetComponentsInChildren<ExplorePanel>()[0];
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->title->text, first->title);
  EXPECT_TRUE(panel->RewardMsOBJ->activeSelf()) << "stage 1's first win advances a fresh record and pays";
  EXPECT_EQ(sc->stages[0]->FlagOBJ->sprite, "focusedFlag") << "stage 1 is open at progress 0";
  EXPECT_FALSE(sc->stages[1]->gameObject()->activeSelf());
  EXPECT_FALSE(canvas->GetComponentsInChildren<StageModeBanner>()[0]->banner->activeSelf()) << "Standard";
  panel->StartButton->Press();
  // Starting the battle takes some frames, so the game info and the opponent are read only after
  // these have run.
  Settle(10);
  EXPECT_EQ(gm->currentGameInfo.gameType, GameType::Exploration);
  EXPECT_EQ(gm->currentGameInfo.stage, 1);
  // The opponent is a bot described by the stage button itself: its title becomes the name and its
  // opTeam the deck.
  EXPECT_EQ(gm->opEntry.playerID, "BOT");
  EXPECT_EQ(gm->opEntry.playerName, first->title);
  EXPECT_EQ(gm->opEntry.deckInfo, first->opTeam);
  EXPECT_EQ(gm->sceneNumber, 0);
}

TEST_F(ExplorePage, HighestStageShowsItsRandomMode) {
  // The map has 41 ordinary stage buttons, so a progress of 42 is past the last of them and brings
  // up the group of last stages.
  db->PlayerInfo.stage = 42;
  GameObject* page = Page("explore");
  BuildExplorePage(*page);
  Settle(2);
  auto* sc = page->GetComponentsInChildren<StageController>()[0];
  ASSERT_TRUE(sc->groupLastStages->activeSelf());
  auto* summit = sc->groupLastStages->GetComponentsInChildren<MaxExploreButton>()[0];
  // The panel has not been opened yet, so the lookup is told to include inactive objects.
  auto* banner = canvas->GetComponentsInChildren<StageModeBanner>(true)[0];
  auto* panel = canvas->GetComponentsInChildren<ExplorePanel>(true)[0];
  bool sawSpecial = false, sawStandard = false;
  // The mode is random, so one visit cannot show both outcomes. The loop ends once a special and a
  // standard mode have been seen; if the draw were stuck on one kind, it would end after 24 visits
  // and a check below would fail.
  for (int visit = 0; visit < 24 && !(sawSpecial && sawStandard); ++visit) {
    page->SetActive(false);
    page->SetActive(true);  // a new visit draws a new mode and deck
    summit->button->Press();
    // The mode is read from the panel after the press, and the banner has to agree with it: hidden
    // for Standard, shown with the translated mode name otherwise.
    const GameMode mode = panel->gameInfo.gameMode;
    EXPECT_EQ(banner->banner->activeSelf(), mode != GameMode::Standard);
    if (mode != GameMode::Standard) {
      sawSpecial = true;
      EXPECT_EQ(banner->modeName->text, pvp::Tr("EXPLORE", EnumName(mode)));
    } else {
      sawStandard = true;
    }
    // The panel must hold the same deck that the button drew on this visit, not one left from the
    // visit before.
    EXPECT_EQ(panel->opTeam, summit->opTeam);
    // The panel is hidden again so that the next visit's press has to open it anew.
    panel->gameObject()->SetActive(false);
  }
  EXPECT_TRUE(sawSpecial);
  EXPECT_TRUE(sawStandard);
}

TEST_F(ExplorePage, MineStartsFromItsPanel) {
  GameObject* page = Page("explore");
  BuildExplorePage(*page);
  Settle(2);
  // The cooldown label must have a text as soon as the page has settled, before the mine is
  // touched.
  EXPECT_FALSE(LabelOf(page, "MineCooldown")->text.empty());
  ButtonOf(page, "MineButton")->Press();
  auto* mine = canvas->GetComponentsInChildren<MinePanel>()[0];
  ASSERT_TRUE(mine->gameObject()->activeSelf());
  mine->StartButton->Press();
  Settle(10);
  // A mine run goes through the same game info as a stage, but as a solo game, and its opponent
  // entry carries the fixed name MINE instead of a stage title.
  EXPECT_EQ(gm->currentGameInfo.gameType, GameType::Mine);
  EXPECT_EQ(gm->currentGameInfo.playType, PlayType::Solo);
  EXPECT_EQ(gm->opEntry.playerName, "MINE");
  EXPECT_EQ(gm->sceneNumber, 0);
}

}  // namespace
}  // namespace qv::test
