// The scene "Menu": the player panel, the registered pages with their bottom toggles, and the overlays
// (settings, inbox). A battle asked for on the command line starts from here once the player is loaded.
#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "menus/MenuFrame.h"
#include "menus/MenuPages.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Camera.h"
#include "platform/ui/UiFactory.h"
#include "scenes/Scenes.h"
#include "shell/AudioMixerCtrl.h"
#include "shell/InterfaceUtilities.h"
#include "shell/SettingsController.h"
#include "tutorial/InGameTutorial.h"

namespace qv {
namespace {

// Hands the loaded player to the battle manager and starts a battle asked for on the command line. A
// menu opened before anybody signed in (--scene Menu, --battle) sends the player to "Login" first.
class MenuStart : public Component {
 public:
  QV_CLONEABLE(MenuStart)
  void Start() override {
    auto* db = DBManager::Instance();
    if (!db || db->SignedInUser().empty() || db->PlayerInfo.userID != db->SignedInUser()) {
      Log::Info("menu: nobody is signed in yet; signing in first");
      SceneManager::LoadScene("Login");
      return;
    }
    SyncBattleManagerWithPlayer();
    static bool first = true;
    if (first) {
      first = false;
      Log::Step("menu: ready ", MillisecondsSinceStart(), " ms after start");
    }
    if (HasPendingQuickBattle()) LaunchBattle(TakePendingQuickBattle(), *this);
  }
  void OnEnable() override {
    DBManager::OnPlayerLoaded.Add(this, [] { SyncBattleManagerWithPlayer(); });
  }
  void OnDisable() override { DBManager::OnPlayerLoaded.Remove(this); }
};

}  // namespace

void BuildMusic(bool withPanel) {
  GameObject* host = World::Create("BGMPlayer");
  host->SetActive(false);
  auto* player = host->AddComponent<BGMPlayer>();
  player->startDelay = 0.3f;  // after the screen's first frames: it takes input before the track is made
  if (withPanel) {
    GameObject* canvas = ui::CreateCanvas("Music Canvas", 10);
    Image* strip = ui::CreatePanel(canvas, "PanelDark", Color::White().WithAlpha(0.9f), "BGMPanel");
    RectOf(strip->gameObject())->Place({0.5f, 0}, {0, kMenuBottomBarHeight + 16}, {440, 56});
    strip->raycastTarget = false;
    Label* title = ui::CreateLabel(strip->gameObject(), "", 24, Color::FromRGBA8(255, 224, 140),
                                   TextAnchor::MiddleCenter, "BGMtext");
    title->shrinkToFit = true;
    title->wrap = false;
    RectOf(title->gameObject())->Stretch(16, 4, 16, 4);
    strip->gameObject()->AddComponent<Animator>();
    strip->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    strip->gameObject()->AddComponent<BGMPanelView>();
    player->BGMPanel = Ref<GameObject>(strip->gameObject());
    player->BGMtext = Ref<Label>(title);
  }
  host->SetActive(true);
}

void BuildMenuScene() {
  EnsureBattleManagers();
  GameObject* camObj = World::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->AddComponent<Camera>()->backgroundColor = Color::FromRGBA8(34, 42, 70);
  InstallSettingsScreen();
  RegisterAllMenuPages();
  BuildMenuFrame();
  BuildMenuGuide();
  World::Create("MenuStart")->AddComponent<MenuStart>();
  BuildMusic(true);
  if (TakeSettingsReopen()) OpenSettingsOverlay();
}

}  // namespace qv
