// The scene "Menu": the player panel, the registered pages with their bottom toggles, and the overlays
// (settings, inbox). A battle asked for on the command line starts from here once the player is loaded.
#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "menus/MenuFrame.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Camera.h"
#include "scenes/Scenes.h"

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
    if (HasPendingQuickBattle()) LaunchBattle(TakePendingQuickBattle(), *this);
  }
  void OnEnable() override {
    DBManager::OnPlayerLoaded.Add(this, [] { SyncBattleManagerWithPlayer(); });
  }
  void OnDisable() override { DBManager::OnPlayerLoaded.Remove(this); }
};

}  // namespace

void BuildMenuScene() {
  EnsureBattleManagers();
  GameObject* camObj = World::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->AddComponent<Camera>()->backgroundColor = Color::FromRGBA8(34, 42, 70);
  BuildMenuFrame();
  World::Create("MenuStart")->AddComponent<MenuStart>();
}

}  // namespace qv
