// The battle scenes "Game" (both boards) and "SoloGame" (the mine): the battle itself (BattleAssembly)
// plus what the player sees of it.
//
// The two sides stand 100 world units apart so that no collider or hero search of one lane reaches the
// other. The screen shows both through a display layer: BattleDisplay keeps, for every visible object
// of a side, a drawing-only copy placed relative to that side's display origin (the player's side large
// at the bottom, the opponent's smaller at the top). The copies carry no rule component; the battle runs
// exactly as it does headless. Over that sits one screen canvas: names, surrender and pause controls,
// the sacrifice control, the mode banner, the pause panel and the three result panels.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/BattleAssembly.h"
#include "battle/BattleHooks.h"
#include "battle/BattleLayout.h"
#include "battle/BoardText.h"
#include "battle/GameManager.h"
#include "battle/GameModePanel.h"
#include "battle/GameSceneCam.h"
#include "battle/HeroesManager.h"
#include "battle/NumBlock.h"
#include "battle/ResultLosePanel.h"
#include "battle/ResultMinePanel.h"
#include "battle/ResultPanelManager.h"
#include "battle/ResultWinPanel.h"
#include "menus/EnchantCoinButton.h"
#include "battle/SacrificeButton.h"
#include "battle/SurrenderButton.h"
#include "battle/UIDelayedActivator.h"
#include "data/DBManager.h"
#include "enemies/EnemySpawner.h"
#include "enemies/HealthSystem.h"
#include "enemies/LaneHooks.h"
#include "heroes/CombatViews.h"
#include "menus/pvp/HeroMatchPanel.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/ui/Camera.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiFactory.h"
#include "scenes/Scenes.h"
#include "tutorial/FirstGame.h"

namespace qv {
namespace {

// ---- display layer ------------------------------------------------------------------------------------

// Labels whose number alone would not say what it counts.
std::string Caption(const std::string& source, const std::string& text) {
  if (source == "WaveLabel") return "Wave " + text;
  if (source == "EnergyLabel") return "Energy " + text;
  return text;
}

struct SideView {
  Ref<GameObject> source;  // the side's root
  GameObject* display = nullptr;
  Vector3 origin;
  float scale = 1;
  Ref<HealthSystem> base;
  SpriteRenderer* hpFill = nullptr;
};

class BattleDisplay : public Component {
 public:
  QV_CLONEABLE(BattleDisplay)
  std::vector<SideView> sides;

  void LateUpdate() override {
    ++frame_;
    for (SideView& s : sides) {
      GameObject* root = s.source.get();
      if (!root || !root->activeInHierarchy()) {
        if (s.display) s.display->SetActive(false);
        continue;
      }
      if (s.display) s.display->SetActive(true);
      Walk(s, root, root->transform.position());
      if (HealthSystem* b = s.base.get()) {
        const float f = std::clamp(b->GetHealthNormalized(), 0.0f, 1.0f);
        if (s.hpFill) {
          s.hpFill->size = {3.2f * f, 0.32f};
          s.hpFill->gameObject()->transform.localPosition = {layout::kBasePosition.x - 1.6f * (1 - f),
                                                             layout::kBasePosition.y - 1.5f, 0};
          s.hpFill->color = f > 0.5f    ? Color::FromRGBA8(90, 210, 110)
                            : f > 0.25f ? Color::FromRGBA8(240, 190, 60)
                                        : Color::FromRGBA8(230, 70, 60);
        }
      }
    }
    // Copies whose source is gone or hidden this frame go.
    for (auto it = copies_.begin(); it != copies_.end();) {
      if (!it->second.source || it->second.seen != frame_) {
        if (it->second.copy) World::Destroy(it->second.copy.get());
        it = copies_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  struct Copy {
    Ref<GameObject> source;
    Ref<GameObject> copy;
    SpriteRenderer* sprite = nullptr;
    WorldText* text = nullptr;
    long long seen = 0;
  };

  void Walk(SideView& s, GameObject* obj, Vector3 rootPos) {
    for (const auto& child : obj->children()) {
      GameObject* c = child.get();
      if (!c->activeInHierarchy() || c->IsDestroyPending()) continue;
      Mirror(s, c, rootPos);
      Walk(s, c, rootPos);
    }
  }

  void Mirror(SideView& s, GameObject* src, Vector3 rootPos) {
    auto* block = src->GetComponent<NumBlock>();
    auto* view = src->GetComponent<SpriteView>();
    auto* sprite = src->GetComponent<SpriteRenderer>();
    auto* text = src->GetComponent<BoardText>();
    const bool wantsText = text && text->Visible() && !text->text.empty();
    if (!block && !view && !(sprite && sprite->enabled()) && !wantsText) return;

    auto it = copies_.find(src);
    if (it != copies_.end() && it->second.source.get() != src) {  // the address was reused
      if (it->second.copy) World::Destroy(it->second.copy.get());
      copies_.erase(it);
      it = copies_.end();
    }
    if (it == copies_.end()) {
      Copy c;
      c.source = Ref<GameObject>(src);
      GameObject* go = World::Create(src->name, s.display);
      c.copy = Ref<GameObject>(go);
      if (block || view || sprite) c.sprite = go->AddComponent<SpriteRenderer>();
      if (text) {
        GameObject* t = World::Create("Text", go);
        c.text = t->AddComponent<WorldText>();
      }
      it = copies_.emplace(src, c).first;
    }
    Copy& c = it->second;
    c.seen = frame_;
    GameObject* go = c.copy.get();
    if (!go) return;
    const Vector3 p = src->transform.position();
    go->transform.localPosition = {(p.x - rootPos.x), (p.y - rootPos.y), 0};
    const Vector3 ls = src->transform.lossyScale();
    go->transform.localScale = {ls.x, ls.y, 1};
    go->transform.localRotation = src->transform.rotation();
    if (c.sprite) {
      if (sprite && sprite->enabled()) {
        c.sprite->sprite = sprite->sprite;
        c.sprite->color = sprite->color;
        c.sprite->size = sprite->size;
        c.sprite->sortingOrder = sprite->sortingOrder + 10;
        c.sprite->flipX = sprite->flipX;
      } else if (view) {
        c.sprite->sprite = SpriteLibrary::Has(view->sprite) ? view->sprite : "Enemy-common";
        c.sprite->color = view->color;
        c.sprite->sortingOrder = 20;
      } else if (block) {
        c.sprite->sprite = "Block";
        c.sprite->color = block->curColor;
        c.sprite->size = {layout::kBlockSize, layout::kBlockSize};
        c.sprite->sortingOrder = 4;
      }
    }
    if (c.text) {
      c.text->SetEnabled(wantsText);
      if (wantsText) {
        c.text->text = Caption(src->name, text->text);
        c.text->color = text->color;
        const bool onBlock = src->parent() && src->parent()->GetComponent<NumBlock>();
        const size_t digits = text->text.size();
        // A block's number stays readable over its hero's portrait.
        c.text->fontSize = onBlock ? (digits >= 4 ? 0.55f : digits == 3 ? 0.68f : 0.8f) : 0.55f;
        c.text->sortingOrder = onBlock ? 35 : 40;
      }
    }
  }

  std::unordered_map<const GameObject*, Copy> copies_;
  long long frame_ = 0;
};

GameObject* Sprite(GameObject* parent, const std::string& name, const std::string& sprite, Vector3 local,
                   Vector2 size, Color color, int order) {
  GameObject* g = World::Create(name, parent);
  g->transform.localPosition = local;
  auto* r = g->AddComponent<SpriteRenderer>(sprite);
  r->size = size;
  r->color = color;
  r->sortingOrder = order;
  return g;
}

// The still parts of a side's picture: ground, cells, the path, spawn and base, the health bar.
void BuildSideBackdrop(SideView& s, bool bPlayer) {
  GameObject* d = s.display;
  Sprite(d, "Ground", "White", {0, 0, 0}, {layout::kPathEdge + 1.6f, layout::kPathEdge + 1.6f},
         bPlayer ? Color::FromRGBA8(70, 120, 86) : Color::FromRGBA8(112, 78, 92), -30);
  Sprite(d, "BoardBack", "White", {0, 0, 0}, {4 * layout::kCellPitch + 0.2f, 4 * layout::kCellPitch + 0.2f},
         Color::FromRGBA8(150, 136, 122), -20);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      Sprite(d, "Cell", "White", layout::CellPosition(x, y), {layout::kBlockSize, layout::kBlockSize},
             Color::FromRGBA8(196, 184, 170), -10);
  // Path: up the left edge, across the top, down the right edge.
  const int n = 14;
  for (int side = 0; side < 3; ++side) {
    const Vector3 a = layout::kPathCorners[static_cast<size_t>(side)];
    const Vector3 b = layout::kPathCorners[static_cast<size_t>(side + 1)];
    for (int i = 0; i <= n; ++i) {
      const float t = static_cast<float>(i) / n;
      Sprite(d, "PathTile", "PathTile", {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0}, {0.9f, 0.9f},
             Color::White(), -15);
    }
  }
  Sprite(d, "Spawn", "Circle", layout::kSpawnPoint, {1.0f, 1.0f}, Color::FromRGBA8(40, 40, 40, 160), -12);
  Sprite(d, "Base", "Base", layout::kBasePosition, {1.8f, 1.8f}, Color::White(), 2);
  Sprite(d, "HPBack", "White", {layout::kBasePosition.x, layout::kBasePosition.y - 1.5f, 0}, {3.3f, 0.42f},
         Color::FromRGBA8(20, 20, 20, 200), 3);
  s.hpFill = Sprite(d, "HPFill", "White", {layout::kBasePosition.x, layout::kBasePosition.y - 1.5f, 0},
                    {3.2f, 0.32f}, Color::FromRGBA8(90, 210, 110), 4)
                 ->GetComponent<SpriteRenderer>();
}

// ---- screen ---------------------------------------------------------------------------------------------

// Keeps the screen's sacrifice control in step with the board's own control.
class SacrificeBridge : public Component {
 public:
  QV_CLONEABLE(SacrificeBridge)
  Ref<SacrificeButton> source;
  Ref<Button> button;
  void OnEnable() override {
    Ref<SacrificeBridge> self(this);
    if (auto* b = button.get())
      b->onClick.Add(this, [self] {
        if (self && self->source) self->source->Press();
      });
  }
  void OnDisable() override {
    if (auto* b = button.get()) b->onClick.Remove(this);
  }
  void Update() override {
    Button* b = button.get();
    if (!b) return;
    const bool shown = source && source->isActiveAndEnabled();
    b->interactable = shown && source->interactable;
    if (b->targetGraphic) b->targetGraphic->color = Color{1, 1, 1, shown ? 0.18f : 0.0f};
  }
};

// The pause control and its panel.
class PauseControl : public Component {
 public:
  QV_CLONEABLE(PauseControl)
  Ref<Button> pauseButton, resumeButton;
  Ref<UIDelayedActivator> panel;
  void OnEnable() override {
    Ref<PauseControl> self(this);
    if (auto* b = pauseButton.get())
      b->onClick.Add(this, [self] {
        if (self && self->panel) self->panel->gameObject()->SetActive(true);
      });
    if (auto* b = resumeButton.get())
      b->onClick.Add(this, [self] {
        if (self && self->panel) self->panel->UIDeactivate(0.1f);
      });
  }
  void OnDisable() override {
    if (auto* b = pauseButton.get()) b->onClick.Remove(this);
    if (auto* b = resumeButton.get()) b->onClick.Remove(this);
  }
};

Label* Text(GameObject* parent, const std::string& s, float size, Vector2 anchor, Vector2 pos, Vector2 box,
            Color c = Color::White(), TextAnchor align = TextAnchor::MiddleCenter) {
  Label* l = ui::CreateLabel(parent, s, size, c, align);
  l->shadow = true;
  RectOf(l->gameObject())->Place(anchor, pos, box);
  return l;
}

Button* ScreenButton(GameObject* parent, const std::string& s, const std::string& sprite, Vector2 anchor,
                     Vector2 pos, Vector2 box) {
  Button* b = ui::CreateButton(parent, s, sprite);
  RectOf(b->gameObject())->Place(anchor, pos, box);
  return b;
}

GameObject* PanelRoot(GameObject* canvas, const std::string& name, const std::string& heading,
                      const std::string& band) {
  GameObject* root = World::Create(name, canvas);
  RectOf(root)->Stretch();
  root->SetActive(false);
  auto* dim = ui::CreateImage(root, "White", Color{0, 0, 0, 0.55f}, "Dim");
  RectOf(dim->gameObject())->Stretch();
  auto* card = ui::CreatePanel(root, "Panel", Color::White(), "Card");
  RectOf(card->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {600, 760});
  auto* strip = ui::CreatePanel(card->gameObject(), band, Color::White(), "Heading");
  RectOf(strip->gameObject())->Place({0.5f, 1}, {0, -40}, {520, 100});
  Text(strip->gameObject(), heading, 52, {0.5f, 0.5f}, {0, 0}, {500, 90})->bold = true;
  return card->gameObject();
}

void BuildLeagueLine(GameObject* card, LeagueLine& line) {
  GameObject* panel = World::Create("RankChangedPanel", card);
  RectOf(panel)->Place({0.5f, 1}, {0, -165}, {520, 90});
  line.RankChangedPanel = Ref<GameObject>(panel);
  auto* icon = ui::CreateImage(panel, "Star", Color::White(), "RankIcon");
  RectOf(icon->gameObject())->Place({0, 0.5f}, {30, 0}, {70, 70});
  line.rankIcon = Ref<Image>(icon);
  line.rankName = Ref<Label>(Text(panel, "", 34, {0, 0.5f}, {120, 0}, {220, 60}, Color::FromRGBA8(60, 50, 40),
                                  TextAnchor::MiddleLeft));
  line.rankChangedText = Ref<Label>(Text(panel, "", 40, {1, 0.5f}, {-20, 0}, {180, 60},
                                         Color::FromRGBA8(60, 50, 40), TextAnchor::MiddleRight));
}

GameObject* RewardLine(GameObject* card, const std::string& name, const std::string& icon,
                       const std::string& caption, float y, Label** value) {
  GameObject* row = World::Create(name, card);
  RectOf(row)->Place({0.5f, 1}, {0, y}, {520, 64});
  auto* ic = ui::CreateImage(row, icon, Color::White(), "Icon");
  RectOf(ic->gameObject())->Place({0, 0.5f}, {20, 0}, {52, 52});
  Text(row, caption, 28, {0, 0.5f}, {90, 0}, {260, 56}, Color::FromRGBA8(70, 60, 50), TextAnchor::MiddleLeft);
  *value = Text(row, "", 34, {1, 0.5f}, {-20, 0}, {150, 56}, Color::FromRGBA8(70, 60, 50),
                TextAnchor::MiddleRight);
  return row;
}

// Above the buttons, hidden until a result could not be stored.
Label* SaveProblemLine(GameObject* card) {
  Label* l = Text(card, "", 24, {0.5f, 0}, {0, 165}, {540, 80}, Color::FromRGBA8(190, 30, 30));
  l->gameObject()->SetActive(false);
  return l;
}

// The coin of a reward line, in place of the line's plain icon; a press shows what it adds to the dice.
EnchantCoinButton* CoinDisplay(GameObject* row) {
  if (GameObject* icon = row->Find("Icon")) icon->SetActive(false);
  EnchantCoinButton* c = CreateEnchantCoinButton(row, EnchantCoin(), 60);
  RectOf(c->gameObject())->Place({0, 0.5f}, {16, 0}, {60, 60});
  return c;
}

void BuildResultPanels(GameObject* canvas, ResultPanelManager* manager) {
  const Color ink = Color::FromRGBA8(70, 60, 50);
  {  // win
    GameObject* card = PanelRoot(canvas, "WinPanel", "VICTORY", "ButtonYellow");
    GameObject* root = card->parent();
    auto* p = root->AddComponent<ResultWinPanel>();
    BuildLeagueLine(card, p->league);
    Label* v = nullptr;
    p->goldReward = Ref<GameObject>(RewardLine(card, "GoldReward", "GoldIcon", "Gold", -265, &v));
    p->goldRewardText = Ref<Label>(v);
    p->moonstoneReward =
        Ref<GameObject>(RewardLine(card, "MoonstoneReward", "MoonstoneIcon", "Moonstones", -265, &v));
    v->text = "10";
    GameObject* coinRow = RewardLine(card, "CoinReward", "Coin-0", "Coin", -335, &v);
    v->gameObject()->SetActive(false);
    p->basicCoinButton =
        Ref<Label>(Text(coinRow, "", 24, {1, 0.5f}, {-20, 0}, {250, 56}, ink, TextAnchor::MiddleRight));
    p->basicCoinDisplay = Ref<EnchantCoinButton>(CoinDisplay(coinRow));
    Text(card, "With an advertisement:", 26, {0.5f, 1}, {0, -410}, {520, 40}, ink);
    p->goldAdsReward = Ref<GameObject>(RewardLine(card, "GoldAdsReward", "GoldIcon", "Gold", -460, &v));
    p->adsRewardText = Ref<Label>(v);
    p->moonstoneAdsReward =
        Ref<GameObject>(RewardLine(card, "MoonstoneAdsReward", "MoonstoneIcon", "Moonstones", -460, &v));
    v->text = "20";
    GameObject* adsCoin = RewardLine(card, "CoinAdsReward", "Coin-1", "Coin", -525, &v);
    v->gameObject()->SetActive(false);
    p->coinAdsReward = Ref<GameObject>(adsCoin);
    p->adsCoinButton =
        Ref<Label>(Text(adsCoin, "", 24, {1, 0.5f}, {-20, 0}, {250, 56}, ink, TextAnchor::MiddleRight));
    p->adsCoinDisplay = Ref<EnchantCoinButton>(CoinDisplay(adsCoin));
    p->adsRewardButton =
        Ref<Button>(ScreenButton(card, "Watch ad", "ButtonYellow", {0.5f, 0}, {-140, 70}, {240, 80}));
    p->goToMenuButton =
        Ref<Button>(ScreenButton(card, "Continue", "ButtonGreen", {0.5f, 0}, {140, 70}, {240, 80}));
    p->saveProblemText = Ref<Label>(SaveProblemLine(card));
    manager->WinPanel = Ref<ResultWinPanel>(p);
  }
  {  // lose
    GameObject* card = PanelRoot(canvas, "LosePanel", "DEFEAT", "ButtonRed");
    auto* p = card->parent()->AddComponent<ResultLosePanel>();
    BuildLeagueLine(card, p->league);
    Text(card, "Your base has fallen.", 32, {0.5f, 0.5f}, {0, 20}, {520, 60}, ink);
    p->goToMenuButton =
        Ref<Button>(ScreenButton(card, "Continue", "ButtonGreen", {0.5f, 0}, {0, 70}, {280, 80}));
    p->saveProblemText = Ref<Label>(SaveProblemLine(card));
    manager->LosePanel = Ref<ResultLosePanel>(p);
  }
  {  // mine
    GameObject* card = PanelRoot(canvas, "MinePanel", "MINE", "ButtonBlue");
    auto* p = card->parent()->AddComponent<ResultMinePanel>();
    Text(card, "Highest block", 30, {0.5f, 1}, {0, -170}, {520, 50}, ink);
    p->highestText = Ref<Label>(Text(card, "", 72, {0.5f, 1}, {0, -250}, {520, 100}, ink));
    Label* v = nullptr;
    RewardLine(card, "MsAdsReward", "MoonstoneIcon", "Moonstones (ad)", -360, &v);
    p->adsRewardText = Ref<Label>(v);
    p->adsRewardButton =
        Ref<Button>(ScreenButton(card, "Watch ad", "ButtonYellow", {0.5f, 0}, {-140, 70}, {240, 80}));
    p->goToMenuButton =
        Ref<Button>(ScreenButton(card, "Continue", "ButtonGreen", {0.5f, 0}, {140, 70}, {240, 80}));
    p->saveProblemText = Ref<Label>(SaveProblemLine(card));
    manager->MinePanel = Ref<ResultMinePanel>(p);
  }
}

std::string OpponentTitle(const GameManager* gm) {
  if (!gm) return "Opponent";
  const auto& e = gm->opEntry;
  if (gm->currentGameInfo.gameType == GameType::Exploration)
    return "Stage " + std::to_string(gm->currentGameInfo.stage) + "  " + gm->currentGameInfo.title;
  return (e.playerName.empty() ? std::string("Opponent") : e.playerName) + "  (" +
         std::to_string(e.rankPoint) + ")";
}

}  // namespace

bool gQuickBattleAutoplay = false;

void BuildBattleScene(bool solo) {
  EnsureBattleManagers();
  auto* gm = GameManager::Instance();

  GameObject* camObj = World::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform.localPosition = {0, 0, -10};
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 16;
  cam->backgroundColor = Color::FromRGBA8(36, 44, 66);
  camObj->AddComponent<GameSceneCam>();

  LaneHooks::Get().playerStage = [] {
    const auto* db = DBManager::Instance();
    return db ? db->PlayerInfo.stage : 0;
  };

  BattleSetup setup;
  setup.bPlayerAuto = gQuickBattleAutoplay;
  BattleAssembly battle = BattleAssembly::Build(setup);
  if (gm) {
    gm->playerBoard = Ref<HeroesManager>(battle.me.manager);
    gm->opBoard = Ref<HeroesManager>(battle.op.manager);
  }

  // Display layer.
  GameObject* displayRoot = World::Create("BattleDisplay");
  auto* display = displayRoot->AddComponent<BattleDisplay>();
  const struct {
    BoardSide* side;
    Lane* lane;
    Vector3 origin;
    float scale;
    bool bPlayer;
  } views[] = {{&battle.me, &battle.myLane, {0, -6.2f, 0}, 1.0f, true},
               {&battle.op, &battle.opLane, {0, 8.6f, 0}, 0.6f, false}};
  for (const auto& v : views) {
    SideView s;
    s.source = Ref<GameObject>(v.side->root);
    s.display = World::Create(v.bPlayer ? "PlayerView" : "OpponentView", displayRoot);
    s.display->transform.localPosition = v.origin;
    s.display->transform.localScale = {v.scale, v.scale, 1};
    s.base = Ref<HealthSystem>(v.lane->base);
    BuildSideBackdrop(s, v.bPlayer);
    display->sides.push_back(s);
  }

  // Screen.
  GameObject* canvas = ui::CreateCanvas("Battle Canvas", 10);
  ui::CreateEventSystem();
  GameObject* hud = World::Create("HUD", canvas);
  RectOf(hud)->Stretch();
  auto* top = ui::CreateImage(hud, "White", Color{0, 0, 0, 0.35f}, "TopBar");
  RectOf(top->gameObject())->Place({0.5f, 1}, {0, -40}, {720, 80});
  Label* title = Text(hud, solo ? "THE MINE" : OpponentTitle(gm), 28, {0.5f, 1}, {10, -50}, {400, 50});
  title->shrinkToFit = true;
  auto* surrender = ScreenButton(hud, "Give up", "ButtonRed", {0, 1}, {80, -40}, {140, 60});
  surrender->gameObject()->AddComponent<SurrenderButton>()->button = Ref<Button>(surrender);
  auto* pause = ScreenButton(hud, "II", "ButtonGrey", {1, 1}, {-50, -40}, {76, 60});
  const std::string me = DBManager::Instance() ? DBManager::Instance()->PlayerInfo.playerName : "You";
  Text(hud, me, 30, {0.5f, 0}, {0, 690}, {400, 44}, Color::FromRGBA8(255, 240, 200));

  // The sacrifice control over the board's own (its text is drawn by the display layer).
  if (battle.me.sacrifice) {
    auto* sac = ScreenButton(hud, "", "ButtonGrey", {0.5f, 0}, {96, 184}, {170, 56});
    sac->targetGraphic->color = Color{1, 1, 1, 0.18f};
    if (auto* l = ui::ButtonLabel(sac)) l->text = "";
    auto* bridge = sac->gameObject()->AddComponent<SacrificeBridge>();
    bridge->source = Ref<SacrificeButton>(battle.me.sacrifice);
    bridge->button = Ref<Button>(sac);
  }

  // Mode banner.
  GameObject* banner = World::Create("GameModePanel", hud);
  RectOf(banner)->Place({0.5f, 0}, {0, 728}, {560, 66});  // in the gap between the two sides
  banner->SetActive(false);
  auto* bannerBack = ui::CreatePanel(banner, "ButtonYellow", Color::White(), "Back");
  RectOf(bannerBack->gameObject())->Stretch();
  auto* mode = banner->AddComponent<GameModePanel>();
  auto* icon = ui::CreateImage(banner, "Star", Color::White(), "Icon");
  RectOf(icon->gameObject())->Place({0, 0.5f}, {40, 0}, {50, 50});
  mode->gameModeIcon = Ref<Image>(icon);
  mode->gameModeText =
      Ref<Label>(Text(banner, "", 30, {0.5f, 0.5f}, {0, 12}, {440, 40}, Color::FromRGBA8(70, 50, 20)));
  mode->gameModeDesc =
      Ref<Label>(Text(banner, "", 20, {0.5f, 0.5f}, {0, -18}, {460, 30}, Color::FromRGBA8(70, 50, 20)));
  banner->SetActive(true);

  // Both players, and the named bosses' heroes every fifth wave.
  if (!solo) {
    BuildMatchInfo(hud);
    BuildHeroMatchPanel(hud);
  }

  // Pause panel.
  GameObject* pauseRoot = World::Create("PausePanel", canvas);
  RectOf(pauseRoot)->Stretch();
  pauseRoot->SetActive(false);
  GameObject* pauseContent = World::Create("Content", pauseRoot);
  RectOf(pauseContent)->Stretch();
  auto* dim = ui::CreateImage(pauseContent, "White", Color{0, 0, 0, 0.6f}, "Dim");
  RectOf(dim->gameObject())->Stretch();
  Text(pauseContent, "PAUSED", 64, {0.5f, 0.5f}, {0, 120}, {500, 100})->bold = true;
  auto* resume = ScreenButton(pauseContent, "Resume", "ButtonGreen", {0.5f, 0.5f}, {0, -40}, {260, 90});
  auto* delayed = pauseRoot->AddComponent<UIDelayedActivator>();
  delayed->content = Ref<GameObject>(pauseContent);
  auto* pc = hud->AddComponent<PauseControl>();
  pc->pauseButton = Ref<Button>(pause);
  pc->resumeButton = Ref<Button>(resume);
  pc->panel = Ref<UIDelayedActivator>(delayed);

  // Result screen.
  GameObject* results = World::Create("ResultPanels", canvas);
  RectOf(results)->Stretch();
  auto* rpm = results->AddComponent<ResultPanelManager>();
  rpm->PlayerBoard = Ref<GameObject>(battle.me.root);
  rpm->OpponentBoard = Ref<GameObject>(battle.op.root);
  BuildResultPanels(results, rpm);
  if (gm) gm->resultPanelManager = Ref<ResultPanelManager>(rpm);

  // A board that plays itself has nobody to read the first-battle guide.
  if (!solo && !gQuickBattleAutoplay) BuildFirstGameGuide();
}

}  // namespace qv

namespace qv {

GameObject* BuildBattleDisplay(BattleAssembly& battle) {
  GameObject* displayRoot = World::Create("BattleDisplay");
  auto* display = displayRoot->AddComponent<BattleDisplay>();
  const struct {
    BoardSide* side;
    Lane* lane;
    Vector3 origin;
    float scale;
    bool bPlayer;
  } views[] = {{&battle.me, &battle.myLane, {0, -6.2f, 0}, 1.0f, true},
               {&battle.op, &battle.opLane, {0, 8.6f, 0}, 0.6f, false}};
  for (const auto& v : views) {
    SideView s;
    s.source = Ref<GameObject>(v.side->root);
    s.display = World::Create(v.bPlayer ? "PlayerView" : "OpponentView", displayRoot);
    s.display->transform.localPosition = v.origin;
    s.display->transform.localScale = {v.scale, v.scale, 1};
    s.base = Ref<HealthSystem>(v.lane->base);
    BuildSideBackdrop(s, v.bPlayer);
    display->sides.push_back(s);
  }
  return displayRoot;
}

}  // namespace qv
