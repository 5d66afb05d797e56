/*
 * Lays a guide panel over the battle and runs its lines as a coroutine. The panel's button sets
 * touchInput, WaitForTap consumes it, and the coroutine then binds the next line. Time is slowed
 * while lines show and set back to 1 afterwards. The first sequence then destroys the guide's
 * objects, while the second only hides the panel.
 */
#include "tutorial/FirstGame.h"

#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/services/Log.h"
#include "platform/ui/UiFactory.h"
#include "tutorial/TutorialManager.h"

namespace qv {

bool FirstGame::ShouldShow() {
  const auto* gm = GameManager::Instance();
  const auto* db = DBManager::Instance();
  // With either manager absent there is no guide, so a battle scene can be built without them.
  return gm && db && db->PlayerInfo.stage == 0 && gm->firstTutoiral &&
         gm->currentGameInfo.gameType == GameType::Exploration;
}

void FirstGame::Start() {
  if (!ShouldShow()) {
    // The canvas is built before this decision, so it has to go together with the guide.
    if (GameObject* c = guidePanelCanvas.get()) World::Destroy(c);
    World::Destroy(gameObject());
    return;
  }
  StartTask(Guide(true));
}

void FirstGame::ShowSecondGuide() {
  StartTask(Guide(false));
}

Task FirstGame::Guide(bool first) {
  if (GameObject* p = guidePanel.get()) p->SetActive(true);
  if (GameObject* t = Talk.get()) t->SetActive(true);
  // WaitForTap counts frames, not game time, so the lines still advance while the battle is held.
  Time::SetTimeScale(kTutorialStillTimeScale);
  const int count = first ? 4 : 3;
  const std::string prefix = first ? "GameStep0-" : "GameStep8-";
  for (int i = 0; i < count; ++i) {
    localizedGuideText.Bind(kGameTutorialTable, prefix + std::to_string(i));
    co_await WaitForTap(touchInput);
  }
  // A tap still pending here would answer the first line of a later sequence.
  touchInput = false;
  if (GameObject* p = guidePanel.get()) p->SetActive(false);
  Time::SetTimeScale(1);
  if (!first) co_return;
  // Cleared only after the last line was tapped, so a battle left midway keeps the flag set.
  if (auto* gm = GameManager::Instance()) gm->firstTutoiral = false;
  Log::Info("first battle guide: done");
  if (GameObject* p = guidePanel.get()) World::Destroy(p);
  if (GameObject* c = guidePanelCanvas.get()) World::Destroy(c);
  World::Destroy(gameObject());
}

FirstGame* BuildFirstGameGuide() {
  GameObject* canvas = ui::CreateCanvas("FirstGame Canvas", 30);
  GameObject* host = World::Create("FirstGame", canvas);
  // The host stays inactive until its references are filled in, so the guide does not run with an
  // empty panel or label.
  host->SetActive(false);
  auto* guide = host->AddComponent<FirstGame>();
  GameObject* shade = ui::CreateImage(canvas, "White", Color{0, 0, 0, 0.35f}, "Shade")->gameObject();
  RectOf(shade)->Stretch();
  Button* panel = ui::CreateButton(shade, "", "Panel", "GuidePanel");
  RectOf(panel->gameObject())->Place({0.5f, 0.5f}, {0, 60}, {660, 320});
  Label* text = StyleGuideLabel(panel, 32, 36, 28, 36, 60);
  auto* talk = ui::CreateImage(panel->gameObject(), "Star", Color::FromRGBA8(255, 210, 90), "Talk");
  // Taps on the star pass through to the panel beneath it.
  talk->raycastTarget = false;
  RectOf(talk->gameObject())->Place({1, 0}, {-24, 20}, {48, 48});
  guide->guidePanelCanvas = Ref<GameObject>(canvas);
  // guidePanel is the full-screen shade, the parent of the button, so hiding it hides both.
  guide->guidePanel = Ref<GameObject>(shade);
  guide->Talk = Ref<GameObject>(talk->gameObject());
  guide->localizedGuideText.label = Ref<Label>(text);
  shade->SetActive(false);
  // The handler holds a Ref, so a tap that comes after the guide is gone does nothing.
  Ref<FirstGame> self(guide);
  panel->onClick.Add(guide, [self] {
    if (self) self->SetReadyToNext();
  });
  host->SetActive(true);
  return guide;
}

}  // namespace qv
