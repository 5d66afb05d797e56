// The scene "Loading": every scene change passes here (SceneChanger). It reloads the player record,
// checks the server and shows the next scene (battle/SceneLoading.h).
#include "battle/SceneLoading.h"
#include "platform/engine/World.h"
#include "platform/ui/Camera.h"
#include "platform/ui/UiFactory.h"
#include "scenes/Scenes.h"
#include "shell/SettingsController.h"

namespace qv {

void BuildLoadingScene() {
  EnsureBattleManagers();
  GameObject* camObj = World::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->AddComponent<Camera>()->backgroundColor = Color::FromRGBA8(24, 28, 44);
  GameObject* canvas = ui::CreateCanvas("Loading Canvas");
  auto* title = ui::CreateLabel(canvas, "<b>QUORVANE</b>", 72, Color::FromRGBA8(255, 220, 120));
  RectOf(title->gameObject())->Place({0.5f, 0.5f}, {0, 200}, {640, 120});
  auto* progress = ui::CreateLabel(canvas, "Loading", 34);
  RectOf(progress->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {500, 60});
  ui::CreateEventSystem();  // the notices shown here (a closed server) need their buttons
  auto* tipLabel = ui::CreateLabel(canvas, "", 26, Color::FromRGBA8(200, 200, 220));
  tipLabel->shrinkToFit = true;
  RectOf(tipLabel->gameObject())->Place({0.5f, 0}, {0, 160}, {620, 120});
  GameObject* tips = World::Create("TipsLoader", canvas);
  tips->SetActive(false);
  tips->AddComponent<TipsLoader>()->tipsText = Ref<Label>(tipLabel);
  tips->SetActive(true);
  GameObject* loader = World::Create("SceneLoading");
  loader->SetActive(false);
  auto* l = loader->AddComponent<SceneLoading>();
  l->tipText = Ref<Label>(tipLabel);
  l->progressText = Ref<Label>(progress);
  loader->SetActive(true);
}

}  // namespace qv
