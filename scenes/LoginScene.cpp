// The scene "Login": the sign-in (LoginManager), then the menu for a known player or the name entry for
// a new one. A battle asked for on the command line skips the name entry: a new player is made with the
// default name and the menu starts the battle.
#include "battle/SceneChanger.h"
#include "data/DBManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/World.h"
#include "platform/services/Localization.h"
#include "platform/ui/Camera.h"
#include "platform/ui/UiFactory.h"
#include "scenes/Scenes.h"
#include "services/LoginManager.h"
#include "services/LoginPanel.h"
#include "services/PlayerName.h"

namespace qv {
namespace {

constexpr const char* kQuickBattleName = "Player";

std::string Text(const char* key) {
  return Localization::Instance().Text("Login", key);
}

// Listens for new players only while it is enabled, and acts only when a command-line battle is
// waiting. It looks at the request without taking it, so the request is still pending when the
// menu scene's start component asks for it.
class QuickBattleSignUp : public Component {
 public:
  QV_CLONEABLE(QuickBattleSignUp)
  void OnEnable() override {
    // The callback holds a Ref and tests it before use, so a call that arrives after this
    // component is gone does nothing.
    Ref<QuickBattleSignUp> self(this);
    LoginManager::OnNewPlayerJoined.Add(this, [self] {
      if (self && HasPendingQuickBattle()) self->StartTask(self->SignUp());
    });
  }
  void OnDisable() override { LoginManager::OnNewPlayerJoined.Remove(this); }
  Task SignUp() {
    DBManager* db = DBManager::Instance();
    if (!db) co_return;
    // The coroutine is suspended here until the record has been created. Nothing below touches
    // `db` again, so the pointer need not outlive the wait.
    auto r = co_await WaitFor(db->CreateNewUserDB(kQuickBattleName));
    // Only Failed keeps the player on this screen; every other result moves on to the menu.
    if (r.Result() != NewUserResult::Failed) SceneChanger::Ensure()->LoadSceneAsyncByName("Menu");
  }
};

// Adds one centred line of text to a panel. `y` is measured from the parent's middle and grows
// upwards, so the debug line at -110 sits 70 below the sign-in line at -40. Long text shrinks to
// stay within the 640 width.
Label* Line(GameObject* parent, const std::string& text, float size, Color colour, float y, float h,
            const char* name) {
  Label* l = ui::CreateLabel(parent, text, size, colour, TextAnchor::MiddleCenter, name);
  l->shrinkToFit = true;
  RectOf(l->gameObject())->Place({0.5f, 0.5f}, {0, y}, {640, h});
  return l;
}

}  // namespace

void BuildLoginScene() {
  EnsureBattleManagers();
  GameObject* camObj = World::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->AddComponent<Camera>()->backgroundColor = Color::FromRGBA8(30, 40, 70);
  GameObject* canvas = ui::CreateCanvas("Login Canvas");
  ui::CreateEventSystem();
  // The canvas stays inactive while it is filled, so the components added to it are not enabled
  // until SetActive(true) below, when their references are set.
  canvas->SetActive(false);
  // With broken designer files the canvas is switched on just to show the problem. The early
  // return means no panels, no music and no LoginManager, so sign-in never begins from here.
  if (ShowDesignerDataProblems(canvas)) {
    canvas->SetActive(true);
    return;
  }
  auto* title = ui::CreateLabel(canvas, "<b>QUORVANE</b>", 84, Color::FromRGBA8(255, 214, 90));
  title->shadow = true;
  RectOf(title->gameObject())->Place({0.5f, 1}, {0, -220}, {660, 130});
  auto* sub = ui::CreateLabel(canvas, Text("Tagline"), 30, Color::FromRGBA8(210, 220, 255));
  sub->shrinkToFit = true;
  RectOf(sub->gameObject())->Place({0.5f, 1}, {0, -340}, {640, 50});

  GameObject* checking = World::Create("UserCheckingPanel", canvas);
  RectOf(checking)->Stretch();
  Line(checking, Text("SigningIn"), 34, Color::White(), -40, 60, "SigningIn");
  Label* debug = Line(checking, "", 24, Color::FromRGBA8(170, 180, 205), -110, 40, "DebugText");

  GameObject* entry = World::Create("NewPlayerPanel", canvas);
  RectOf(entry)->Stretch();
  Image* box = ui::CreatePanel(entry, "PanelDark", Color::White(), "NameBox");
  RectOf(box->gameObject())->Place({0.5f, 0.5f}, {0, -60}, {640, 520});
  GameObject* b = box->gameObject();
  Label* heading =
      ui::CreateLabel(b, Text("ChooseName"), 40, Color::White(), TextAnchor::MiddleCenter, "Heading");
  heading->bold = true;
  heading->shrinkToFit = true;
  RectOf(heading->gameObject())->Place({0.5f, 1}, {0, -30}, {580, 64});
  Label* rules = ui::CreateLabel(b, Text("NameRules"), 26, Color::FromRGBA8(200, 210, 235),
                                 TextAnchor::MiddleCenter, "NameRules");
  rules->shrinkToFit = true;
  RectOf(rules->gameObject())->Place({0.5f, 1}, {0, -100}, {580, 44});
  InputField* field = ui::CreateInputField(b, Text("NamePlaceholder"), "PlayerNameField");
  field->characterLimit = 24;
  RectOf(field->gameObject())->Place({0.5f, 1}, {0, -170}, {500, 80});
  Label* alert =
      ui::CreateLabel(b, "", 26, Color::FromRGBA8(255, 120, 110), TextAnchor::MiddleCenter, "Alert");
  alert->shrinkToFit = true;
  RectOf(alert->gameObject())->Place({0.5f, 1}, {0, -270}, {580, 50});
  auto* shake = alert->gameObject()->AddComponent<Animator>();
  Button* start = ui::CreateButton(b, Text("Start"), "ButtonGreen", "BeginningButton");
  RectOf(start->gameObject())->Place({0.5f, 0}, {0, 50}, {360, 100});
  auto* beginning = start->gameObject()->AddComponent<BeginningButton>();
  beginning->playerName = Ref<InputField>(field);
  beginning->alertAnim = Ref<Animator>(shake);
  beginning->alertText = Ref<Label>(alert);
  beginning->button = Ref<Button>(start);
  // The name entry starts hidden; LoginPanel receives it together with the checking panel, which
  // is left active.
  entry->SetActive(false);

  auto* panel = canvas->AddComponent<LoginPanel>();
  panel->UserCheckingPanel = Ref<GameObject>(checking);
  panel->NewPlayerPanel = Ref<GameObject>(entry);
  // Must be in place before the LoginManager below is resumed or created, because a new-player
  // event raised earlier would find no listener.
  canvas->AddComponent<QuickBattleSignUp>();
  canvas->SetActive(true);
  BuildMusic(false);

  // A manager that already exists is reused, not doubled. Its DebugText is pointed at this scene's
  // label before Resume, so that its messages have somewhere to appear.
  if (LoginManager* lm = LoginManager::Instance()) {
    // Back at the sign-in screen (after a sign-out, or a screen that sends the player here).
    lm->DebugText = Ref<Label>(debug);
    lm->Resume();
  } else {
    // The host is inactive while the component is added, so DebugText is already set when the
    // manager is enabled.
    GameObject* host = World::Create("LoginManager");
    host->SetActive(false);
    host->AddComponent<LoginManager>()->DebugText = Ref<Label>(debug);
    host->SetActive(true);
  }
}

}  // namespace qv
