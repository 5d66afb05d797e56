/*
 * Runs the board tutorial as one long coroutine that alternates between explaining and letting the
 * player act. Awake claims the single instance and installs hooks through which battle and lane
 * code ask about the tutorial's state; Start launches the script, and OnDestroy takes the hooks
 * away again. The script drives the scene through small helpers that tolerate missing references,
 * and moves on when a tap, a block value, the energy or the wave count allows it.
 */
#include "tutorial/TutorialManager.h"

#include "battle/BattleHooks.h"
#include "battle/BoardController.h"
#include "battle/HeroesManager.h"
#include "battle/SceneChanger.h"
#include "enemies/EnemySpawner.h"
#include "enemies/HealthSystem.h"
#include "enemies/LaneHooks.h"
#include "heroes/SynergyActivator.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/services/Log.h"
#include "platform/ui/SpriteRenderer.h"

namespace qv {

void TutorialManager::Awake() {
  if (instance_ && instance_.get() != this) {
    Log::Info("tutorial: a second tutorial manager removes itself");
    World::Destroy(gameObject());
    return;
  }
  instance_ = Ref<TutorialManager>(this);
  // The hooks capture nothing and look up Instance() on each call, so a changed flag, such as
  // noHeroes turning false in step 5, shows at once and no pointer to the manager is kept.
  BattleHooks::Get().tutorialRunning = [] { return Instance() != nullptr; };
  BattleHooks::Get().tutorialNoHeroes = [] { return Instance() && Instance()->noHeroes; };
  LaneHooks::Get().tutorialFirstWave = [] { return Instance() && Instance()->firstWave; };
}

void TutorialManager::OnDestroy() {
  // A duplicate that removed itself in Awake also ends up here; without this check it would tear
  // down the hooks of the manager still running.
  if (instance_.get() != this) return;
  instance_.reset();
  BattleHooks::Get().tutorialRunning = nullptr;
  BattleHooks::Get().tutorialNoHeroes = nullptr;
  LaneHooks::Get().tutorialFirstWave = nullptr;
  // Leaving the scene in the middle of a held step must not leave the next scene standing still.
  if (Time::timeScale() < 1) Time::SetTimeScale(1);
}

void TutorialManager::Start() {
  // Keeps a rejected duplicate from running a second script over the same board.
  if (instance_.get() != this) return;
  touchInput = false;
  tutorialStep = 0;
  StartTask(Script());
}

// The board controller is looked up on the same object as the heroes manager; null when either is
// missing, which turns PauseInput into a no-op.
BoardController* TutorialManager::Controller() const {
  HeroesManager* m = playerHeroManager.get();
  return m ? m->gameObject()->GetComponent<BoardController>() : nullptr;
}

void TutorialManager::ShowGuidePanel(bool shown) {
  if (GameObject* p = guidePanel.get()) p->SetActive(shown);
}

void TutorialManager::PauseInput(bool paused) {
  if (BoardController* c = Controller()) c->bPaused = paused;
}

void TutorialManager::SetEnergy(int energy, bool withLabel) {
  HeroesManager* m = playerHeroManager.get();
  if (!m) return;
  m->nEnergy = energy;
  // Step 1 passes false, so the 999 is set without being written to the label; the later grants of
  // 10 do update it.
  if (withLabel && m->energyUI) m->energyUI->text = std::to_string(energy);
}

void TutorialManager::ClearBoard() {
  HeroesManager* m = playerHeroManager.get();
  if (!m) return;
  // Iterates by reference to the pointer, so the slot itself is emptied; otherwise the board would
  // keep pointing at destroyed blocks.
  for (auto& row : m->BlocksOnBoard)
    for (NumBlock*& b : row) {
      if (b) World::Destroy(b->gameObject());
      b = nullptr;
    }
  m->bHeroMove = false;
}

void TutorialManager::NextStep() {
  ++tutorialStep;
  Log::Info("tutorial: step ", tutorialStep);
}

// The strings are taken by value so that they live in the coroutine frame across the waits. A call
// such as ShowText("5", "6") waits for two taps, as the empty third entry is skipped.
Task TutorialManager::ShowText(std::string first, std::string second, std::string third) {
  for (int i = 0; i < 3; ++i) {
    const std::string& e = i == 0 ? first : i == 1 ? second : third;
    if (e.empty()) continue;
    localizedGuideText.Bind(kTutorialTable, e);
    co_await WaitForTap(touchInput);
  }
  // Ends the standstill that steps 8 and 10 set before calling. NextStep is called here too, so
  // steps ending in ShowText must not call it again; the counter goes from 1 to 2 after line "1".
  Time::SetTimeScale(1);
  NextStep();
}

Task TutorialManager::BaseAlert() {
  SpriteRenderer* base = playerBase.get();
  if (!base) co_return;
  base->color = Color{0.75f, 0.42f, 0.42f, 1};
  // Fetches both renderers anew on each call, since either may be gone after a wait.
  auto show = [this](bool shown) {
    if (SpriteRenderer* b = playerBase.get()) b->gameObject()->SetActive(shown);
    if (SpriteRenderer* h = playerBaseHighLight.get()) h->gameObject()->SetActive(shown);
  };
  // Eight rounds of two 0.2 s waits make 3.2 s of waiting; each round ends shown, so the base
  // stays visible and only the highlight is switched off afterwards.
  for (int i = 0; i < 8; ++i) {
    co_await WaitForSeconds(0.2f);
    show(false);
    co_await WaitForSeconds(0.2f);
    show(true);
  }
  if (SpriteRenderer* b = playerBase.get()) b->color = Color::White();
  if (SpriteRenderer* h = playerBaseHighLight.get()) h->gameObject()->SetActive(false);
}

Task TutorialManager::Script() {
  // Yields 0 without a heroes manager, which never meets the target of 64.
  auto highest = [this] { return playerHeroManager ? playerHeroManager->FindHighestNumber() : 0; };

  // 0: the player wins the tutorial's waves.
  if (auto* syn = SynergyActivator::Instance()) {
    syn->waveLoseEnergy = 2;
    syn->waveWinEnergy = 2;
    syn->opNormalEnemyHPRatio = 5;
  }
  co_await WaitForSeconds(0);
  NextStep();

  // 1: the board.
  ShowGuidePanel(true);
  PauseInput(true);
  if (GameObject* v = playerBoardView.get()) v->SetActive(true);
  SetEnergy(999, false);
  co_await ShowText("1");

  // 2: what swiping does.
  ShowGuidePanel(true);
  PauseInput(true);
  co_await ShowText("2", "3", "4");

  // 3: swipe until 64.
  ShowGuidePanel(false);
  if (GameObject* s = swipeGuide.get()) s->SetActive(true);
  PauseInput(false);
  co_await WaitUntil([highest] { return highest() >= kTutorialTargetNumber; });
  if (GameObject* s = swipeGuide.get()) s->SetActive(false);
  PauseInput(true);
  SetEnergy(10, true);
  NextStep();

  // 4: energy and heroes.
  ShowGuidePanel(true);
  PauseInput(true);
  co_await ShowText("5", "6");

  // 5: heroes come with new blocks; spend the energy.
  ShowGuidePanel(false);
  if (GameObject* ui = myUI.get()) ui->SetActive(true);
  // Must come before the two SpawnBlock calls, so that the fresh blocks are already allowed to
  // bring heroes.
  noHeroes = false;
  ClearBoard();
  if (HeroesManager* m = playerHeroManager.get()) {
    m->SpawnBlock();
    m->SpawnBlock();
  }
  PauseInput(false);
  // Waits for the 10 energy granted at the end of step 3 to be used up; a missing heroes manager
  // lets the step pass.
  co_await WaitUntil([this] { return !playerHeroManager || playerHeroManager->nEnergy <= 0; });
  PauseInput(true);
  NextStep();

  // 6: enemies and waves.
  ShowGuidePanel(true);
  co_await ShowText("7", "8", "9");

  // 7: the battle.
  ShowGuidePanel(false);
  PauseInput(false);
  if (GameObject* g = opHeroManager.get()) g->SetActive(true);
  if (GameObject* g = opEnemyManager.get()) g->SetActive(true);
  if (GameObject* g = playerEnemyManager.get()) g->SetActive(true);
  co_await WaitUntil([this] { return !playerSpawner || playerSpawner->wave >= 2; });
  NextStep();

  // 8: the base; the battle stands still while the lines show.
  ShowGuidePanel(true);
  Time::SetTimeScale(kTutorialStillTimeScale);
  // Started without co_await, so the alert runs beside the lines instead of delaying them.
  StartTask(BaseAlert());
  co_await ShowText("10", "11", "12");

  // 9: 64 again, with the energy the waves bring.
  ShowGuidePanel(false);
  co_await WaitUntil([highest] { return highest() >= kTutorialTargetNumber; });
  PauseInput(true);
  SetEnergy(10, true);
  NextStep();

  // 10: the last word depends on how the base fared.
  ShowGuidePanel(true);
  Time::SetTimeScale(kTutorialStillTimeScale);
  // Read before the line is shown. Only a value of exactly 1 selects "14"; a missing health
  // component selects "13".
  const bool baseDown = playerBaseHealth && playerBaseHealth->baseHP == 1;
  co_await ShowText(baseDown ? "14" : "13");

  // 11: back to the menu.
  for (HeroData* h : tutorialDeck)
    if (h) h->SetAbility();
  Log::Info("tutorial: finished; back to the menu");
  SceneChanger::Ensure()->LoadSceneAsyncByName("Menu");
}

}  // namespace qv
