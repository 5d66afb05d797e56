// The scene "Tutorial": the board tutorial. The same battle parts as "Game" (both sides, both lanes),
// shown by the battle display, with the tutorial deck on both boards, a fixed opening on the player's
// board, the guide panel over the top of the screen and the swipe hint over the board. The opponent's
// side and both lanes wait inactive until the tutorial brings them in (TutorialManager).
#include <array>
#include <cmath>

#include "battle/BattleAssembly.h"
#include "battle/BattleHooks.h"
#include "battle/BattleLayout.h"
#include "battle/GameSceneCam.h"
#include "battle/HeroesManager.h"
#include "data/DBManager.h"
#include "enemies/EnemySpawner.h"
#include "enemies/HealthSystem.h"
#include "enemies/LaneHooks.h"
#include "heroes/skills/HeroTemplates.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Camera.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiFactory.h"
#include "scenes/Scenes.h"
#include "tutorial/TutorialDeck.h"
#include "tutorial/TutorialManager.h"

namespace qv {
namespace {

// Slides the hint left and right over the board, in real time (it shows while the player swipes).
class SwipeHint : public Component {
 public:
  QV_CLONEABLE(SwipeHint)
  float baseX = 0;
  void Start() override { baseX = RectOf(gameObject())->anchoredPosition.x; }
  void Update() override {
    auto* rt = RectOf(gameObject());
    rt->anchoredPosition.x = baseX + 120.0f * static_cast<float>(std::sin(Time::unscaledTime() * 2.5));
  }
};

// The board's opening: the same two blocks every time.
constexpr std::array<std::array<int, 3>, 2> kOpening{{{0, 0, 2}, {1, 0, 2}}};

}  // namespace

void BuildTutorialScene() {
  EnsureBattleManagers();
  GameObject* camObj = World::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform.localPosition = {0, 0, -10};
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 16;
  cam->backgroundColor = Color::FromRGBA8(36, 44, 66);
  camObj->AddComponent<GameSceneCam>();
  LaneHooks::Get().playerStage = [] { return 0; };

  // The manager first: the boards ask it for their decks while they are built.
  GameObject* managerObj = World::Create("TutorialManager");
  auto* tm = managerObj->AddComponent<TutorialManager>();
  tm->tutorialDeck = TutorialDeck::List();

  BattleAssembly battle = BattleAssembly::Build({.tutorialDeck = &tm->tutorialDeck});
  GameObject* holder = World::Create("TutorialHeroTemplateRoot");
  holder->SetActive(false);
  const GameObject* templates = BuildHeroTemplates(tm->tutorialDeck, holder);
  Ref<GameObject> keep(holder);
  auto catalogueTemplate = BattleHooks::Get().heroTemplate;
  BattleHooks::Get().heroTemplate = [keep, templates,
                                     catalogueTemplate](const HeroData& d) -> const GameObject* {
    if (const GameObject* t = keep ? FindHeroTemplate(templates, d) : nullptr) return t;
    return catalogueTemplate ? catalogueTemplate(d) : nullptr;
  };
  battle.me.manager->bStarted = true;
  for (const auto& [x, y, n] : kOpening) battle.me.manager->PlaceBlock(x, y, n);

  // Waiting for their step: the opponent's side and the player's lane.
  battle.op.root->SetActive(false);
  GameObject* myLane = battle.myLane.spawner ? battle.myLane.spawner->gameObject() : nullptr;
  if (myLane) myLane->SetActive(false);

  GameObject* display = BuildBattleDisplay(battle);
  GameObject* playerView = display->Find("PlayerView");
  SpriteRenderer* base = nullptr;
  SpriteRenderer* highlight = nullptr;
  if (playerView) {
    if (GameObject* b = playerView->Find("Base")) base = b->GetComponent<SpriteRenderer>();
    GameObject* h = World::Create("BaseHighLight", playerView);
    h->transform.localPosition = layout::kBasePosition;
    highlight = h->AddComponent<SpriteRenderer>("Circle");
    highlight->size = {2.8f, 2.8f};
    highlight->color = Color::FromRGBA8(255, 220, 90, 150);
    highlight->sortingOrder = 1;
    h->SetActive(false);
  }

  // Screen: the guide panel and the swipe hint.
  GameObject* canvas = ui::CreateCanvas("Tutorial Canvas", 10);
  ui::CreateEventSystem();
  Button* panel = ui::CreateButton(canvas, "", "Panel", "GuidePanel");
  RectOf(panel->gameObject())->Place({0.5f, 1}, {0, -70}, {680, 330});
  Label* text = StyleGuideLabel(panel, 32, 36, 28, 36, 28);
  auto* hint = ui::CreateImage(canvas, "Arrow", Color::FromRGBA8(255, 240, 170, 230), "SwipeGuide");
  hint->raycastTarget = false;
  RectOf(hint->gameObject())->Place({0.5f, 0}, {0, 380}, {140, 140});
  hint->gameObject()->AddComponent<SwipeHint>();
  hint->gameObject()->SetActive(false);

  tm->WorldCanvas = Ref<GameObject>(display);
  tm->ScreenCanvas = Ref<GameObject>(canvas);
  tm->playerHeroManager = Ref<HeroesManager>(battle.me.manager);
  tm->playerEnemyManager = Ref<GameObject>(myLane);
  tm->playerBase = Ref<SpriteRenderer>(base);
  tm->playerBaseHighLight = Ref<SpriteRenderer>(highlight);
  tm->opHeroManager = Ref<GameObject>(battle.op.root);
  tm->guidePanel = Ref<GameObject>(panel->gameObject());
  tm->swipeGuide = Ref<GameObject>(hint->gameObject());
  tm->guideText = Ref<Label>(text);
  tm->localizedGuideText.label = Ref<Label>(text);
  tm->myUI = Ref<GameObject>(battle.me.energyLabel ? battle.me.energyLabel->gameObject() : nullptr);
  if (GameObject* ui = tm->myUI.get()) ui->SetActive(false);
  tm->playerBoardView = Ref<GameObject>(playerView);
  tm->playerSpawner = Ref<EnemySpawner>(battle.myLane.spawner);
  tm->playerBaseHealth = Ref<HealthSystem>(battle.myLane.base);
  Ref<TutorialManager> self(tm);
  panel->onClick.Add(tm, [self] {
    if (self) self->SetReadyToNext();
  });
}

}  // namespace qv
