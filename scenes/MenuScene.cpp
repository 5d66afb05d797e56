// The scene "Menu": the player panel, the registered pages with their bottom toggles, and the overlays
// (settings, inbox). A battle asked for on the command line starts from here once the player is loaded.
#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "menus/MenuFrame.h"
#include "platform/engine/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Camera.h"
#include "scenes/Scenes.h"

namespace qv {
namespace {

constexpr const char* kLocalPlayer = "local-player";

// Makes sure the menu has a player: normally "Login" has signed in and loaded one already; a menu opened
// directly (--scene Menu, --battle) signs in on its own.
class MenuStart : public Component {
 public:
  QV_CLONEABLE(MenuStart)
  void Start() override { StartTask(Prepare()); }
  void OnEnable() override {
    DBManager::OnPlayerLoaded.Add(this, [] { SyncBattleManagerWithPlayer(); });
  }
  void OnDisable() override { DBManager::OnPlayerLoaded.Remove(this); }

 private:
  Task Prepare() {
    auto* db = DBManager::Instance();
    if (!db) co_return;
    if (db->SignedInUser().empty() && !db->SetSignedInUser(kLocalPlayer)) co_return;
    const std::string uid = db->SignedInUser();
    if (db->PlayerInfo.userID != uid) {
      auto exists = co_await WaitFor(db->CheckUserDB(uid));
      if (!DBManager::Instance()) co_return;
      if (exists.Result() == UserRecordState::Missing) {
        db->CreateNewUserDB("Player");
        for (int i = 0; i < 5; ++i) co_await NextFrame();
      }
      auto load = co_await WaitFor(db->LoadUserDB(uid));
      if (load.IsFaulted()) {
        Log::Error("menu: the player record cannot be read");
        co_return;
      }
      DBManager::OnPlayerLoaded.Invoke();
    }
    SyncBattleManagerWithPlayer();
    if (HasPendingQuickBattle()) LaunchBattle(TakePendingQuickBattle(), *this);
  }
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
