// The battle scenes "Game" (both boards) and "SoloGame" (the mine): the battle itself (BattleAssembly)
// plus what the player sees of it.
//
// The two sides stand 100 world units apart so that no collider or hero search of one lane reaches the
// other. The screen shows both through a display layer: BattleDisplay keeps, for every visible object
// of a side, a drawing-only copy placed relative to that side's display origin (the player's side large
// at the bottom, the opponent's smaller at the top). The copies carry no rule component; the battle runs
// exactly as it does headless. Over that sits one screen canvas: names, give-up and pause controls,
// the lane strip, the sacrifice control, the mode banner, the pause panel and the three result panels.
//
// The camera keeps the canvas's scale (GameSceneCam), so the screen controls that lie over world
// objects are placed from the canvas centre in world units times 40. Every panel is a ModalPanel: it
// traps every press under it, and the player's board stands still while one is shown. The scene also
// connects what the rules ask of the device: camera shake, vibration (through the Vibration seam, which
// honours the player's setting) and the player's swipe and skill sounds.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/BattleAssembly.h"
#include "battle/BattleHooks.h"
#include "battle/BattleLayout.h"
#include "battle/BattleTexts.h"
#include "battle/BoardText.h"
#include "battle/CameraShake.h"
#include "battle/GameManager.h"
#include "battle/GameModePanel.h"
#include "battle/GameSceneCam.h"
#include "battle/HeroesManager.h"
#include "battle/LaneStrip.h"
#include "battle/NumBlock.h"
#include "battle/PausePanel.h"
#include "battle/ResultLosePanel.h"
#include "battle/ResultMinePanel.h"
#include "battle/ResultPanelManager.h"
#include "battle/ResultWinPanel.h"
#include "battle/SacrificeButton.h"
#include "battle/SurrenderButton.h"
#include "battle/UIDelayedActivator.h"
#include "data/DBManager.h"
#include "data/Leagues.h"
#include "enemies/Enemy.h"
#include "enemies/EnemySpawner.h"
#include "enemies/HealthSystem.h"
#include "enemies/LaneHooks.h"
#include "heroes/CombatViews.h"
#include "menus/EnchantCoinButton.h"
#include "menus/pvp/HeroMatchPanel.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/services/AudioService.h"
#include "platform/services/Localization.h"
#include "platform/services/Vibration.h"
#include "platform/ui/Camera.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiFactory.h"
#include "scenes/Scenes.h"
#include "tutorial/FirstGame.h"

namespace qv {
namespace {

// ---- display layer ------------------------------------------------------------------------------------

// Canvas units per world unit (the camera keeps the canvas's scale, see GameSceneCam).
constexpr float kPx = GameSceneCam::kCanvasUnitsPerWorldUnit;

// Labels whose number alone would not say what it counts, and the board's own words.
std::string Caption(const std::string& source, const std::string& text) {
  if (source == "WaveLabel") return GameText("WaveN", {{"(wave)", text}});
  if (source == "EnergyLabel") return GameText("EnergyN", {{"(energy)", text}});
  if (text == "Sacrifice") return GameText("Sacrifice");
  return text;
}

// Where a side's display origin sits and how large the side is drawn.
constexpr Vector3 kPlayerOrigin{0, -6.2f, 0};
constexpr Vector3 kOpponentOrigin{0, 8.6f, 0};
constexpr float kOpponentScale = 0.6f;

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
      hpShown_.clear();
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
    SpriteRenderer* badge = nullptr;  // dark backing of a block number over a hero portrait
    long long seen = 0;
  };

  // Enemy health numbers already placed this frame on the side being walked: a number that would land on
  // one of them is left out (the one shown belongs to the enemy farther along, drawn first).
  std::vector<Vector3> hpShown_;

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
    // A label the rules blink off (the energy alert) stays on screen, dimmed, so it never vanishes.
    const bool hasText = text && !text->text.empty();
    if (!block && !view && !(sprite && sprite->enabled()) && !hasText) return;
    if (src->name == "WaveLabel") return;  // the lane strip shows the waves, off the board

    GameObject* parent = src->parent();
    const NumBlock* ownerBlock = parent ? parent->GetComponent<NumBlock>() : nullptr;
    const bool onEnemy = parent && parent->GetComponent<Enemy>();
    const Vector3 p = src->transform.position();
    if (hasText && onEnemy) {
      for (const Vector3& q : hpShown_)
        if ((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) < 0.8f * 0.8f) return;
      hpShown_.push_back(p);
    }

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
        if (ownerBlock) {
          GameObject* b = World::Create("Badge", go);
          c.badge = b->AddComponent<SpriteRenderer>("White");
        }
        GameObject* t = World::Create("Text", go);
        c.text = t->AddComponent<WorldText>();
      }
      it = copies_.emplace(src, c).first;
    }
    Copy& c = it->second;
    c.seen = frame_;
    GameObject* go = c.copy.get();
    if (!go) return;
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
      c.text->SetEnabled(hasText);
      if (hasText) StyleText(c, *text, src->name, ownerBlock, onEnemy);
    }
  }

  static void StyleText(Copy& c, const BoardText& text, const std::string& source, const NumBlock* block,
                        bool onEnemy) {
    WorldText* t = c.text;
    t->text = Caption(source, text.text);
    t->color = text.color;
    if (!text.Visible()) t->color.a *= 0.35f;
    GameObject* textObj = t->gameObject();
    textObj->transform.localPosition = {0, 0, 0};
    const size_t digits = text.text.size();
    if (block) {
      const bool portrait = block->Hero && !block->Hero->bDead;
      t->sortingOrder = 35;
      if (portrait) {
        // Over a portrait the number goes to the block's foot, white on a dark pill, so both the number
        // (whatever the block's colour) and the hero stay readable.
        const float w = 0.34f + 0.3f * static_cast<float>(digits);
        textObj->transform.localPosition = {0, -0.72f, 0};
        t->fontSize = 0.5f;
        t->color = Color::White();
        if (c.badge) {
          c.badge->SetEnabled(true);
          c.badge->gameObject()->transform.localPosition = {0, -0.72f, 0};
          c.badge->size = {w, 0.56f};
          c.badge->color = Color{0.1f, 0.1f, 0.14f, 0.78f};
          c.badge->sortingOrder = 34;
        }
      } else {
        t->fontSize = digits >= 4 ? 0.55f : digits == 3 ? 0.68f : 0.8f;
        if (c.badge) c.badge->SetEnabled(false);
      }
      return;
    }
    if (onEnemy) {
      // Above the enemy, small, so the enemy itself stays visible.
      textObj->transform.localPosition = {0, 0.62f, 0};
      t->fontSize = 0.4f;
      t->sortingOrder = 38;
      return;
    }
    t->fontSize = 0.55f;
    t->sortingOrder = 40;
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
    if (b->targetGraphic) {
      b->targetGraphic->color = Color{1, 1, 1, 0.18f};
      b->targetGraphic->SetEnabled(shown);  // nothing of it stays once the board is gone
    }
  }
};

// What the rules ask of the device during this battle: vibration through the Vibration seam (which
// honours the player's setting) and one-shot sounds; removed again when the scene goes.
class BattleDeviceHooks : public Component {
 public:
  QV_CLONEABLE(BattleDeviceHooks)
  void Awake() override {
    auto& h = BattleHooks::Get();
    h.vibrate = [] { Vibration::Pulse(); };
    h.playSound = [](const std::string& clip) { Audio::Get().PlayOneShot(clip); };
  }
  void OnDestroy() override {
    auto& h = BattleHooks::Get();
    h.vibrate = nullptr;
    h.playSound = nullptr;
  }
};

Label* Text(GameObject* parent, const std::string& s, float size, Vector2 anchor, Vector2 pos, Vector2 box,
            Color c = Color::White(), TextAnchor align = TextAnchor::MiddleCenter) {
  Label* l = ui::CreateLabel(parent, s, size, c, align);
  // Light text over the battle gets a shadow; dark ink on the light result cards would only smudge.
  l->shadow = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f > 0.6f;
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
  ModalPanel::Make(root, Color{0, 0, 0, 0.55f});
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
    GameObject* card = PanelRoot(canvas, "WinPanel", GameText("Victory"), "ButtonYellow");
    GameObject* root = card->parent();
    auto* p = root->AddComponent<ResultWinPanel>();
    BuildLeagueLine(card, p->league);
    Label* v = nullptr;
    p->goldReward = Ref<GameObject>(RewardLine(card, "GoldReward", "GoldIcon", GameText("Gold"), -265, &v));
    p->goldRewardText = Ref<Label>(v);
    p->moonstoneReward = Ref<GameObject>(
        RewardLine(card, "MoonstoneReward", "MoonstoneIcon", GameText("Moonstones"), -265, &v));
    v->text = "10";
    GameObject* coinRow = RewardLine(card, "CoinReward", "Coin-0", GameText("Coin"), -335, &v);
    v->gameObject()->SetActive(false);
    p->basicCoinButton =
        Ref<Label>(Text(coinRow, "", 24, {1, 0.5f}, {-20, 0}, {250, 56}, ink, TextAnchor::MiddleRight));
    p->basicCoinDisplay = Ref<EnchantCoinButton>(CoinDisplay(coinRow));
    Text(card, GameText("WithAd"), 26, {0.5f, 1}, {0, -410}, {520, 40}, ink);
    p->goldAdsReward =
        Ref<GameObject>(RewardLine(card, "GoldAdsReward", "GoldIcon", GameText("Gold"), -460, &v));
    p->adsRewardText = Ref<Label>(v);
    p->moonstoneAdsReward = Ref<GameObject>(
        RewardLine(card, "MoonstoneAdsReward", "MoonstoneIcon", GameText("Moonstones"), -460, &v));
    v->text = "20";
    GameObject* adsCoin = RewardLine(card, "CoinAdsReward", "Coin-1", GameText("Coin"), -525, &v);
    v->gameObject()->SetActive(false);
    p->coinAdsReward = Ref<GameObject>(adsCoin);
    p->adsCoinButton =
        Ref<Label>(Text(adsCoin, "", 24, {1, 0.5f}, {-20, 0}, {250, 56}, ink, TextAnchor::MiddleRight));
    p->adsCoinDisplay = Ref<EnchantCoinButton>(CoinDisplay(adsCoin));
    p->adsRewardButton = Ref<Button>(
        ScreenButton(card, GameText("WatchAd"), "ButtonYellow", {0.5f, 0}, {-140, 70}, {240, 80}));
    p->goToMenuButton =
        Ref<Button>(ScreenButton(card, GameText("Continue"), "ButtonGreen", {0.5f, 0}, {140, 70}, {240, 80}));
    p->saveProblemText = Ref<Label>(SaveProblemLine(card));
    manager->WinPanel = Ref<ResultWinPanel>(p);
  }
  {  // lose
    GameObject* card = PanelRoot(canvas, "LosePanel", GameText("Defeat"), "ButtonRed");
    auto* p = card->parent()->AddComponent<ResultLosePanel>();
    BuildLeagueLine(card, p->league);
    p->reasonText = Ref<Label>(Text(card, GameText("BaseFallen"), 32, {0.5f, 0.5f}, {0, 20}, {520, 60}, ink));
    p->goToMenuButton =
        Ref<Button>(ScreenButton(card, GameText("Continue"), "ButtonGreen", {0.5f, 0}, {0, 70}, {280, 80}));
    p->saveProblemText = Ref<Label>(SaveProblemLine(card));
    manager->LosePanel = Ref<ResultLosePanel>(p);
  }
  {  // mine
    GameObject* card = PanelRoot(canvas, "MinePanel", GameText("MineResult"), "ButtonBlue");
    auto* p = card->parent()->AddComponent<ResultMinePanel>();
    Text(card, GameText("HighestBlock"), 30, {0.5f, 1}, {0, -170}, {520, 50}, ink);
    p->highestText = Ref<Label>(Text(card, "", 72, {0.5f, 1}, {0, -250}, {520, 100}, ink));
    Label* v = nullptr;
    RewardLine(card, "MsAdsReward", "MoonstoneIcon", GameText("MoonstonesAd"), -360, &v);
    p->adsRewardText = Ref<Label>(v);
    Label* cooldown = Text(card, "", 26, {0.5f, 1}, {0, -420}, {520, 44}, ink);
    cooldown->wrap = false;
    cooldown->shrinkToFit = true;
    p->cooldownText = Ref<Label>(cooldown);
    p->adsRewardButton = Ref<Button>(
        ScreenButton(card, GameText("WatchAd"), "ButtonYellow", {0.5f, 0}, {-140, 70}, {240, 80}));
    p->goToMenuButton =
        Ref<Button>(ScreenButton(card, GameText("Continue"), "ButtonGreen", {0.5f, 0}, {140, 70}, {240, 80}));
    p->saveProblemText = Ref<Label>(SaveProblemLine(card));
    manager->MinePanel = Ref<ResultMinePanel>(p);
  }
}

std::string OpponentName(const GameManager* gm) {
  if (!gm || gm->opEntry.playerName.empty()) return GameText("Opponent");
  return gm->opEntry.playerName;
}

// League points, as every screen shows rank points: (rank points - 1000) / 2.
std::string OpponentTitle(const GameManager* gm) {
  if (!gm) return GameText("Opponent");
  if (gm->currentGameInfo.gameType == GameType::Exploration)
    return GameText("StageTitle", {{"(stage)", std::to_string(gm->currentGameInfo.stage)},
                                   {"(title)", gm->currentGameInfo.title}});
  const int rp = gm->opEntry.rankPoint;
  return GameText("OpponentTitle",
                  {{"(name)", OpponentName(gm)},
                   {"(league)", LeagueName(ComputeRank(rp))},
                   {"(lp)", std::to_string(static_cast<int>((rp - kRankPointFloor) * 0.5))}});
}

}  // namespace

bool gQuickBattleAutoplay = false;

void BuildBattleScene(bool solo) {
  EnsureBattleManagers();
  auto* gm = GameManager::Instance();
  if (gm) gm->BeginBattle();

  GameObject* camObj = World::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform.localPosition = {0, 0, -10};
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = GameSceneCam::kBaseOrthographicSize;
  cam->backgroundColor = Color::FromRGBA8(36, 44, 66);
  camObj->AddComponent<GameSceneCam>();
  auto* camAnim = camObj->AddComponent<Animator>();
  camObj->AddComponent<CameraShake>()->animator = Ref<Animator>(camAnim);
  World::Create("BattleDeviceHooks")->AddComponent<BattleDeviceHooks>();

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
  // Only the player's side shakes the camera (its bosses' deaths, its sacrifices) and makes sounds.
  battle.me.manager->camAnim = Ref<Animator>(camAnim);
  if (battle.me.controller) battle.me.controller->swipeAudioClips = {"swipe"};

  // Display layer.
  BuildBattleDisplay(battle);

  // Screen. Controls over world objects are placed from the canvas centre (kPx canvas units per world
  // unit); the bars at the top stay on the top edge.
  GameObject* canvas = ui::CreateCanvas("Battle Canvas", 10);
  ui::CreateEventSystem();
  GameObject* hud = World::Create("HUD", canvas);
  RectOf(hud)->Stretch();
  auto* top = ui::CreateImage(hud, "White", Color{0, 0, 0, 0.35f}, "TopBar");
  // The bar along the top edge: give up (left), the opponent's title, pause (right). Pinned rects take
  // their anchor as pivot: the give-up control spans x 12..162, pause 632..708 (reference pixels).
  {  // across the whole width of any window shape
    RectTransform* bar = RectOf(top->gameObject());
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    bar->anchoredPosition = {0, 0};
    bar->sizeDelta = {0, 80};
  }
  auto* giveUp = ScreenButton(hud, GameText("GiveUp"), "ButtonRed", {0, 1}, {12, -10}, {150, 60});
  // Between the give-up and pause controls (x 175..585), never over them.
  Label* title =
      Text(hud, solo ? GameText("TheMine") : OpponentTitle(gm), 28, {0.5f, 1}, {20, -12}, {410, 56});
  title->shrinkToFit = true;
  title->wrap = false;
  title->gameObject()->name = "Title";
  giveUp->gameObject()->name = "GiveUp";
  auto* pause = ScreenButton(hud, "II", "ButtonGrey", {1, 1}, {-12, -10}, {76, 60});
  pause->gameObject()->name = "Pause";
  const std::string me = DBManager::Instance() && !DBManager::Instance()->PlayerInfo.playerName.empty()
                             ? DBManager::Instance()->PlayerInfo.playerName
                             : GameText("You");

  // The race of the two lanes, in the gap between the sides.
  auto* strip = hud->AddComponent<LaneStrip>();
  auto row = [&](LaneStrip::Row& r, const Lane& lane, const std::string& name, float y, const char* objName) {
    Label* l = Text(hud, "", 24, {0.5f, 0.5f}, {0, y}, {700, 34});
    l->gameObject()->name = objName;
    l->wrap = false;
    l->shrinkToFit = true;
    r.label = Ref<Label>(l);
    r.spawner = Ref<EnemySpawner>(lane.spawner);
    r.base = Ref<HealthSystem>(lane.base);
    r.name = name;
  };
  // Under the match header (138 above the centre): the opponent's lane, then the player's.
  row(strip->player, battle.myLane, me, 50, "PlayerLane");
  if (!solo) row(strip->opponent, battle.opLane, OpponentName(gm), 96, "OpponentLane");

  // The sacrifice control over the board's own (its text is drawn by the display layer).
  if (battle.me.sacrifice) {
    const Vector3 at = kPlayerOrigin + layout::kSacrificeControl;
    auto* sac = ScreenButton(hud, "", "ButtonGrey", {0.5f, 0.5f}, {at.x * kPx, at.y * kPx}, {170, 56});
    sac->targetGraphic->color = Color{1, 1, 1, 0.18f};
    if (auto* l = ui::ButtonLabel(sac)) l->text = "";
    sac->gameObject()->name = "SacrificeControl";
    sac->gameObject()->SetActive(false);  // the bridge binds the press when shown: fields first
    auto* bridge = sac->gameObject()->AddComponent<SacrificeBridge>();
    bridge->source = Ref<SacrificeButton>(battle.me.sacrifice);
    bridge->button = Ref<Button>(sac);
    sac->gameObject()->SetActive(true);
  }

  // Mode banner, along the bottom edge (under the top bar stands the match header).
  GameObject* banner = World::Create("GameModePanel", hud);
  RectOf(banner)->Place({0.5f, 0}, {0, 8}, {560, 56});
  banner->SetActive(false);
  auto* bannerBack = ui::CreatePanel(banner, "ButtonYellow", Color::White(), "Back");
  RectOf(bannerBack->gameObject())->Stretch();
  auto* mode = banner->AddComponent<GameModePanel>();
  if (!GameModePanel::Localize)
    GameModePanel::Localize = [](const std::string& table, const std::string& key,
                                 GameModePanel::LookupDone done) {
      Localization::Instance().Lookup(table, key, done);
    };
  auto* icon = ui::CreateImage(banner, "Star", Color::White(), "Icon");
  RectOf(icon->gameObject())->Place({0, 0.5f}, {40, 0}, {46, 46});
  mode->gameModeIcon = Ref<Image>(icon);
  mode->gameModeText =
      Ref<Label>(Text(banner, "", 28, {0.5f, 0.5f}, {10, 11}, {440, 36}, Color::FromRGBA8(70, 50, 20)));
  mode->gameModeDesc =
      Ref<Label>(Text(banner, "", 19, {0.5f, 0.5f}, {10, -16}, {460, 26}, Color::FromRGBA8(70, 50, 20)));
  mode->gameModeDesc->shrinkToFit = true;
  banner->SetActive(true);

  // Both players, and the named bosses' heroes every fifth wave.
  if (!solo) {
    BuildMatchInfo(hud);
    BuildHeroMatchPanel(hud);
  }

  // Pause panel: also the give-up confirmation.
  GameObject* pauseRoot = World::Create("PausePanel", canvas);
  RectOf(pauseRoot)->Stretch();
  pauseRoot->SetActive(false);
  ModalPanel::Make(pauseRoot, Color{0, 0, 0, 0.6f});
  GameObject* pauseContent = World::Create("Content", pauseRoot);
  RectOf(pauseContent)->Stretch();
  auto* pauseCard = ui::CreatePanel(pauseContent, "Panel", Color::White(), "Card");
  RectOf(pauseCard->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {620, 640});
  GameObject* pc0 = pauseCard->gameObject();
  const Color ink = Color::FromRGBA8(70, 60, 50);
  Label* heading = Text(pc0, GameText("Paused"), 52, {0.5f, 0.5f}, {0, 230}, {560, 90}, ink);
  heading->bold = true;
  heading->shadow = false;
  heading->shrinkToFit = true;
  Label* prompt = Text(pc0, GameText("HowToWin"), 27, {0.5f, 0.5f}, {0, 85}, {540, 190}, ink);
  prompt->shadow = false;
  prompt->shrinkToFit = true;
  auto* resume = ScreenButton(pc0, GameText("Resume"), "ButtonGreen", {0.5f, 0.5f}, {0, -80}, {300, 90});
  auto* confirm = ScreenButton(pc0, GameText("GiveUp"), "ButtonRed", {0.5f, 0.5f}, {0, -200}, {300, 90});
  confirm->gameObject()->name = "ConfirmGiveUp";
  confirm->gameObject()->AddComponent<SurrenderButton>()->button = Ref<Button>(confirm);
  auto* delayed = pauseRoot->AddComponent<UIDelayedActivator>();
  delayed->content = Ref<GameObject>(pauseContent);
  GameObject* pauseControl = World::Create("PauseControl", hud);
  pauseControl->SetActive(false);  // bound when shown, with every field in place
  auto* pc = pauseControl->AddComponent<PausePanel>();
  pc->pauseButton = Ref<Button>(pause);
  pc->giveUpButton = Ref<Button>(giveUp);
  pc->resumeButton = Ref<Button>(resume);
  pc->confirmGiveUpButton = Ref<Button>(confirm);
  pc->heading = Ref<Label>(heading);
  pc->prompt = Ref<Label>(prompt);
  pc->panel = Ref<UIDelayedActivator>(delayed);
  pauseControl->SetActive(true);
  if (battle.me.controller)
    hud->AddComponent<BoardInputGate>()->board = Ref<BoardController>(battle.me.controller);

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
  } views[] = {{&battle.me, &battle.myLane, kPlayerOrigin, 1.0f, true},
               {&battle.op, &battle.opLane, kOpponentOrigin, kOpponentScale, false}};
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
