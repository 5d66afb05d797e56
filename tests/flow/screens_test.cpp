// The battle scenes' small parts: camera fit, pause panel, surrender control, stage map and panels.
#include "FlowTestSupport.h"
#include "battle/ExploreButton.h"
#include "battle/ExplorePanel.h"
#include "battle/GameModePanel.h"
#include "battle/GameSceneCam.h"
#include "battle/SceneChanger.h"
#include "battle/SceneLoading.h"
#include "battle/StageCatalogue.h"
#include "battle/StageController.h"
#include "battle/SurrenderButton.h"
#include "battle/UIDelayedActivator.h"
#include "data/ListFormats.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace qv::test {
namespace {

// Down to a width-to-height ratio of 0.45 the angle stays at 60. At 0.4 it widens to 67.5, which
// is 60 * 0.45 / 0.4, so a narrow screen does not lose the sides of the board.
TEST(BattleCamera, NarrowScreensSeeMore) {
  EXPECT_FLOAT_EQ(GameSceneCam::FieldOfViewFor(9.0f / 16.0f), 60.0f);
  EXPECT_FLOAT_EQ(GameSceneCam::FieldOfViewFor(0.45f), 60.0f);
  EXPECT_FLOAT_EQ(GameSceneCam::FieldOfViewFor(0.4f), 67.5f);
}

// Follows the panel through its steps: the content appears after a delay, the freeze comes after a
// second one, and closing undoes the freeze first and hides the panel later.
TEST(PausePanel, ShowsThenFreezesAndUnfreezesAtOnce) {
  HeadlessApp app(1);
  SceneManager::Register("Game", [] {});
  SceneManager::LoadScene("Game");
  GameObject* panel = World::Create("Pause");
  panel->SetActive(false);
  GameObject* content = World::Create("Content", panel);
  auto* p = panel->AddComponent<UIDelayedActivator>();
  // Assigned while the panel is inactive, because activation starts the delayed steps that use it.
  p->content = Ref<GameObject>(content);
  panel->SetActive(true);
  EXPECT_FALSE(content->activeSelf()) << "appears after the delay";
  // Each wait of 0.12 passes one step and stops short of the next: after the first the content is
  // visible but time still runs, after the second time stands still.
  app.Seconds(0.12);
  EXPECT_TRUE(content->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  app.Seconds(0.12);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "the battle freezes";
  // Time runs again within this call, while the panel itself stays up for the 0.1 passed in.
  p->UIDeactivate(0.1f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "at once";
  EXPECT_TRUE(panel->activeSelf());
  app.Seconds(0.12);
  EXPECT_FALSE(panel->activeSelf());

  // Hidden before the freeze: the pending freeze never comes.
  panel->SetActive(true);
  app.Seconds(0.12);
  // Hidden after about 0.12, between the two steps. If the freeze still came during the next 0.3,
  // the battle would stand still with no panel on screen to release it.
  panel->SetActive(false);
  app.Seconds(0.3);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  SceneManager::Register("Game", [] {});
}

using Screens = FlowTest;

TEST_F(Screens, SurrenderEndsTheBattleOnceAsALoss) {
  Boards();
  gm->opEntry = MatchEntry("BOT", "Botty", 1000, "");
  GameObject* go = World::Create("Surrender");
  // Kept inactive until the Button is there too, so the surrender control finds it when it is
  // first activated.
  go->SetActive(false);
  auto* b = go->AddComponent<Button>();
  go->AddComponent<SurrenderButton>();
  go->SetActive(true);
  go->SetActive(false);
  go->SetActive(true);  // shown twice: still one binding
  EXPECT_EQ(b->onClick.Count(), 1u);
  b->Press();
  EXPECT_TRUE(gm->bGameEnded);
  EXPECT_FALSE(gm->lastWinner);
  // The end of the battle slows time to half speed; unlike the pause panel, it does not stop it.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  go->SetActive(false);
  // Hiding takes the binding away, which is why showing the control again does not add a second
  // one.
  EXPECT_EQ(b->onClick.Count(), 0u);
}

TEST_F(Screens, LoadingShowsTheNextSceneOnlyWhenTheServerIsOpen) {
  // Counts how often the next scene is really built, so a load that was merely requested does not
  // pass for a finished one.
  int built = 0;
  SceneManager::Register("Next", [&] { ++built; });
  SceneManager::Register("Loading", [] {
    GameObject* go = World::Create("Loader");
    go->AddComponent<SceneLoading>();
  });
  // The target has to be set before the loading scene starts, since that scene itself is given no
  // name to go to.
  SceneChanger::Ensure()->nextScene = "Next";
  SetServer("off");
  SceneManager::LoadScene("Loading");
  // Nothing signals that a load will never happen, so the test lets 400 short rounds pass before
  // it concludes that the screen stays.
  for (int i = 0; i < 400; ++i) Settle(1);
  EXPECT_EQ(built, 0) << "closed: the loading screen stays";
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading");

  SetServer("on");
  ASSERT_NE(SceneChanger::Instance(), nullptr);
  // Opening the server is followed by a new request; the test does not rely on the waiting screen
  // to go on by itself.
  SceneChanger::Instance()->LoadSceneAsyncByName("Next");

  // Stops as soon as the scene is built; 400 rounds are only the limit after which the test fails
  // instead of hanging.
  for (int i = 0; i < 400 && built == 0; ++i) Settle(1);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Next");
  EXPECT_EQ(db->PlayerInfo.userID, "me") << "the record was reloaded on the way";
  // The registered builder refers to the local counter, so it is replaced before that counter goes
  // out of scope.
  SceneManager::Register("Next", [] {});
}

TEST_F(Screens, MapShowsStagesUpToTheProgress) {
  StageCatalogue stages = StageCatalogue::LoadDefault();
  ASSERT_EQ(stages.stages.size(), 41u);
  GameObject* map = World::Create("Map");
  // The controller gets its buttons, clouds and last marker while inactive, so they are all there
  // when activation draws the map for the first time.
  map->SetActive(false);
  auto* sc = map->AddComponent<StageController>();
  GameObject* content = World::Create("Content", map);
  sc->contentPanel = Ref<RectTransform>(RectOf(content));
  std::vector<GameObject*> buttons;
  for (const auto& s : stages.stages) {
    GameObject* b = World::Create("Stage" + std::to_string(s.stage), content);
    auto* e = b->AddComponent<ExploreButton>();
    e->Configure(s);
    e->FlagOBJ = Ref<Image>(World::Create("Flag", b)->AddComponent<Image>());
    sc->stages.push_back(Ref<ExploreButton>(e));
    buttons.push_back(b);
  }
  for (int i = 0; i < 7; ++i) sc->stageClouds.push_back(Ref<GameObject>(World::Create("Cloud", map)));
  GameObject* last = World::Create("Last", map);
  World::Create("MaxStage", last);
  sc->groupLastStages = Ref<GameObject>(last);

  // Progress 13 shows stages 1 to 13, which are indexes 0 to 12. Stage 13 is the one to play and
  // has the focused flag; stage 12 is behind the player and has the normal flag at three quarters
  // of the size.
  sc->progressOverride = 13;
  map->SetActive(true);
  for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->activeSelf(), i < 13) << i + 1;
  EXPECT_EQ(sc->stages[12]->FlagOBJ->sprite, "focusedFlag");
  EXPECT_EQ(sc->stages[11]->FlagOBJ->sprite, "normalFlag");
  EXPECT_FLOAT_EQ(sc->stages[11]->FlagOBJ->gameObject()->transform.localScale.x, 0.75f);
  EXPECT_FALSE(sc->stageClouds[0]->activeSelf());
  EXPECT_FALSE(sc->stageClouds[1]->activeSelf());
  // At this progress two clouds have lifted and the third still covers its part of the map.
  EXPECT_TRUE(sc->stageClouds[2]->activeSelf());
  EXPECT_FALSE(last->activeSelf());

  // One past the 41 stages, meaning that all are won; now the last marker shows as well. The map
  // is already active, so it has to be refreshed by hand.
  sc->progressOverride = 42;
  sc->Refresh();
  EXPECT_TRUE(last->activeSelf());
  EXPECT_TRUE(buttons[40]->activeSelf());

  // The stage button's battle, and the panel's reading of its deck.
  auto* b5 = sc->stages[4].get();
  EXPECT_EQ(b5->gameInfo.gameType, GameType::Exploration);
  EXPECT_EQ(b5->gameInfo.stage, 5);
  EXPECT_EQ(b5->gameInfo.difficulty, stages.stages[4].stageDifficulty);
  GameObject* panelObj = World::Create("Panel");
  panelObj->SetActive(false);
  auto* panel = panelObj->AddComponent<ExplorePanel>();
  for (int i = 0; i < 6; ++i) {
    panel->opTeamHeroes[static_cast<size_t>(i)] =
        Ref<Image>(World::Create("H", panelObj)->AddComponent<Image>());
    panel->opHeroesLV[static_cast<size_t>(i)] =
        Ref<Label>(World::Create("L", panelObj)->AddComponent<Label>());
  }
  // Six entries of hero and level, each closed by a bar. The first is hero 5 at level 11, which
  // the panel writes as "M"; the second has level 3 and shows the plain number.
  b5->opTeam = "5,11|1,3|2,3|3,3|4,3|0,3|";
  panel->UpdatePanel(*b5);
  EXPECT_EQ(panel->opHeroesLV[0]->text, "M");
  EXPECT_EQ(panel->opHeroesLV[1]->text, "3");
  EXPECT_EQ(panel->opTeamHeroes[0]->sprite, db->totalHeroes.At(5)->heroSprite);
}

TEST_F(Screens, ModeBannerOnlyForSpecialModes) {
  // Answers at once with the table and key joined, so the test sees which text was looked up
  // without depending on any translation.
  GameModePanel::Localize = [](const std::string& table, const std::string& key,
                               GameModePanel::LookupDone done) { done(table + ":" + key); };
  for (GameMode m : {GameMode::Standard, GameMode::Survive, GameMode::HackAndSlash}) {
    gm->currentGameInfo.gameMode = m;
    GameObject* go = World::Create("Banner");
    go->SetActive(false);
    auto* p = go->AddComponent<GameModePanel>();
    p->gameModeText = Ref<Label>(World::Create("T", go)->AddComponent<Label>());
    go->SetActive(true);
    // In the standard mode the banner switches its own object off again during activation.
    EXPECT_EQ(go->activeSelf(), m != GameMode::Standard);
    if (m != GameMode::Standard) EXPECT_EQ(p->gameModeText->text, "Game:" + std::string(EnumName(m)));
  }
  // The hook is static and would otherwise stay in place for the tests that follow.
  GameModePanel::Localize = nullptr;
}

TEST(StageData, EveryRegularStageIsPlayableAndHarder) {
  std::vector<std::string> errors;
  StageCatalogue s = StageCatalogue::LoadDefault(&errors);
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(s.stages.size(), 41u);
  // Later stages are harder: the bot decks' levels never fall. The difficulty evens out the strength of
  // each group's heroes (tuned with quorvane-sim progression), so it stays in a narrow band instead of
  // rising with every stage.
  auto levelSum = [](const StageEntry& e) {
    int sum = 0;
    for (const auto& item : ParseDeck(e.opTeam)) sum += item.value ? item.value->level : 0;
    return sum;
  };
  for (size_t i = 0; i < s.stages.size(); ++i) {
    // Numbers run from 1 without gaps, so a stage is found at its number minus one.
    EXPECT_EQ(s.stages[i].stage, static_cast<int>(i) + 1);
    EXPECT_GE(s.stages[i].stageDifficulty, 0.3f) << "stage " << i + 1;
    EXPECT_LE(s.stages[i].stageDifficulty, 1.5f) << "stage " << i + 1;
    // Neighbouring stages may have equal sums. The strict comparison after the loop makes sure
    // that the levels rise at all between the first and the last.
    if (i > 0) EXPECT_GE(levelSum(s.stages[i]), levelSum(s.stages[i - 1])) << "stage " << i + 1;
  }
  EXPECT_GT(levelSum(s.stages.back()), levelSum(s.stages.front()));
  // The errors provoked below are expected, so they are kept out of the log until the sink is
  // reset.
  Log::SetSink([](LogLevel, const std::string&) {});
  errors.clear();
  // Three stages have one mistake each: a deck of a single hero, an unknown group, and a hero at
  // level 12. The fourth has a hero at level 11, the highest allowed, and is kept. Each bad stage
  // is left out by itself with one error and does not spoil the rest of the file.
  auto bad = StageCatalogue::FromJson(nlohmann::json::parse(R"({"stages": [
      {"stage": 1, "title": "A", "stageGroup": "Kingdom", "opTeam": "1,1|"},
      {"stage": 2, "title": "B", "stageGroup": "Nowhere", "opTeam": "1,1|1,1|1,1|1,1|1,1|1,1|"},
      {"stage": 3, "title": "C", "stageGroup": "Wild", "opTeam": "1,1|1,1|1,1|1,1|1,1|1,12|"},
      {"stage": 4, "title": "D", "stageGroup": "Wild", "opTeam": "1,1|1,1|1,1|1,1|1,1|1,11|"}]})"),
                                      "s.json", &errors);
  Log::SetSink(nullptr);
  ASSERT_EQ(bad.stages.size(), 1u);
  // The surviving stage keeps its own number 4 although it is now first in the list.
  EXPECT_EQ(bad.stages[0].stage, 4);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("s.json: stage 1: field opTeam"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("field stageGroup"), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace qv::test
