/*
 * Builds the exploration page in code and holds the small components that keep it current.
 * BuildExplorePage makes the stage and mine panels first, then the scrolling map whose buttons
 * point at them, then the deck selector and the mine row. ExploreMap passes the player's progress
 * to the StageController and scrolls to the current stage in the following LateUpdate. The stage
 * panel's helpers read ExplorePanel::gameInfo when they are enabled, so the chosen stage must be
 * stored there before the panel is switched on. MineCooldown polls the shared mine timer and
 * rewrites its label.
 */
#include "menus/ExplorePage.h"

#include <algorithm>

#include "battle/ExploreButton.h"
#include "battle/ExplorePanel.h"
#include "battle/GameManager.h"
#include "battle/MinePanel.h"
#include "battle/StageCatalogue.h"
#include "battle/StageController.h"
#include "data/DBManager.h"
#include "menus/CoverPanel.h"
#include "menus/DeckSelector.h"
#include "menus/EnchantCoinButton.h"
#include "menus/MenuPages.h"
#include "menus/pvp/BattleStart.h"
#include "menus/pvp/PvpPages.h"
#include "menus/pvp/PvpText.h"
#include "menus/pvp/PvpWidgets.h"
#include "platform/engine/Time.h"
#include "platform/services/Localization.h"
#include "platform/services/Log.h"
#include "platform/ui/Layout.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiFactory.h"
#include "services/MineReward.h"
#include "services/TimerButtonManager.h"

namespace qv {

using pvp::kExploreTable;

namespace {

// The map's vertical layout hangs on this step: StagePlace, MapHeight and the clouds' height and
// start all derive from it, so changing it moves them together.
constexpr float kStageStep = 120;     // vertical distance of two stages on the map
constexpr float kMapBottom = 90;      // stage 1 sits this far above the map's bottom
constexpr float kSummitHeight = 320;  // the highest-stage area above stage 41
constexpr float kMapWidth = 680;
// Used three times in BuildExplorePage: for the space kept free below the map, for the fallback
// view height and for the selector's own box. A new value therefore shifts all three in step.
constexpr float kDeckSelectorHeight = 200;
const Color kGold = Color::FromRGBA8(255, 214, 90);
const Color kInk = Color::FromRGBA8(220, 228, 255);

// The catalogue is loaded on the first call and kept for the life of the program, so building the
// page again reuses the same stages.
const StageCatalogue& Stages() {
  static const StageCatalogue s = StageCatalogue::LoadDefault();
  return s;
}

// The sum runs from the bottom margin over 40 steps to stage 41, then 80 of air and the summit
// area: 90 + 40 * 120 + 80 + 320 = 5290.
float MapHeight() {
  return kMapBottom + kStageStep * static_cast<float>(kLastRegularStage - 1) + 80 + kSummitHeight;
}

// Stage s (1-based) on a winding path: its position from the map's bottom-left.
Vector2 StagePlace(int s) {
  // Four columns repeat, so the path swings right and back: stage 1 is at (200, 90), stage 2 at
  // (360, 210), stage 3 at (520, 330), stage 4 at (360, 450), and stage 5 returns to x 200. Stages
  // count from 1; a 0 would index before the array.
  static const float kColumns[] = {200, 360, 520, 360};
  return {kColumns[(s - 1) % 4], kMapBottom + kStageStep * static_cast<float>(s - 1)};
}

// The stage with its name in the player's language ("STAGE"/"Stage<n>"; the designer's name without one).
StageEntry LocalisedStage(StageEntry e) {
  // The entry comes in by value, so the translated title goes into the copy and the shared
  // catalogue keeps the designer's name.
  const std::string key = "Stage" + std::to_string(e.stage);
  if (Localization::Instance().Has("STAGE", key)) e.title = Localization::Instance().Text("STAGE", key);
  return e;
}

// Picks a picture for a stage whose own sprite is not in the library: the one named like the group
// if it exists, a fixed name for Army, and the star for any other group without a picture.
std::string GroupPicture(ExploreGroup g) {
  const std::string name(EnumName(g));
  if (SpriteLibrary::Has(name)) return name;
  if (g == ExploreGroup::Army) return "Military";
  return "Star";
}

// Dresses a stage object that already carries its ExploreButton: circle, press area, flag and
// caption. It serves the regular stages and the summit alike; `at` is measured from the
// bottom-left corner of whichever parent the object has.
ExploreButton* StageButton(ExploreButton* b, const std::string& label, Vector2 at) {
  GameObject* go = b->gameObject();
  RectOf(go)->anchorMin = RectOf(go)->anchorMax = {0, 0};
  RectOf(go)->pivot = {0.5f, 0.5f};
  RectOf(go)->anchoredPosition = at;
  RectOf(go)->sizeDelta = {200, 124};
  Image* back = ui::CreateImage(go, "Circle", Color::FromRGBA8(40, 60, 100, 230), "Back");
  pvp::At(back->gameObject(), {0.5f, 0.5f}, {0, 16}, {84, 84});
  // The whole stage area takes the press, the name under the flag too.
  auto* area = go->AddComponent<Image>("White");
  area->color = Color::Clear();
  auto* button = go->AddComponent<Button>();
  // The press area is transparent, so the button's visual feedback is directed to the circle
  // behind the flag instead.
  button->targetGraphic = back;
  b->button = Ref<Button>(button);
  Image* flag = ui::CreateImage(go, "normalFlag", Color::White(), "Flag");
  pvp::At(flag->gameObject(), {0.5f, 0.5f}, {0, 24}, {64, 64});
  // The flag lies over the middle of the button; without this it would be a press target of its
  // own on top of the area.
  flag->raycastTarget = false;
  b->FlagOBJ = Ref<Image>(flag);
  Label* number =
      pvp::Text(go, label, 24, {0.5f, 0}, {0, 16}, {200, 30}, Color::White());  // inside the button
  number->shadow = true;
  number->wrap = false;
  number->shrinkToFit = true;  // the longer names of some languages
  return b;
}

}  // namespace

// ---- map -----------------------------------------------------------------------------------------------

float ExploreMap::ScrollFor(float yFromTop, float contentHeight, float view) {
  // Half the view is taken off so that the wanted height lands in its middle, then the result is
  // held inside the scroll range. With content 5290 and a view of 530, stage 1 at 5200 from the
  // top wants 4935 but gets the end of the range, 4760. Content shorter than the view gives 0.
  return std::clamp(yFromTop - view * 0.5f, 0.0f, std::max(0.0f, contentHeight - view));
}

void ExploreMap::CenterOnCurrent() {
  RectTransform* c = content.get();
  StageController* sc = controller.get();
  if (!c || !sc) return;
  // One past stageLimit stands for the summit, and anything higher is treated as the summit too.
  // Stage places are measured from the bottom while ScrollFor wants the distance from the top,
  // hence the subtraction from MapHeight below. The summit's middle is 5290 - 160 = 5130 up, or
  // 160 from the top, which scrolls to 0 in a view of 530.
  const int s = std::clamp(sc->stage, 1, sc->stageLimit + 1);
  const float fromBottom = s > sc->stageLimit ? MapHeight() - kSummitHeight * 0.5f : StagePlace(s).y;
  float h = viewHeight;
  if (RectTransform* v = view.get())
    if (const float measured = v->CanvasRect().h; measured > 0) h = measured;  // tall screens see more map
  c->anchoredPosition.y = ScrollFor(MapHeight() - fromBottom, MapHeight(), h);
}

// A record of 0 becomes 1 and others pass unchanged. Refresh and FirstClearMarker both go through
// here, so the open stages and the first-clear marker agree on the player's progress.
int ExploreMap::MapProgress(int recordStage) {
  return std::max(recordStage, 1);
}

void ExploreMap::Refresh() {
  StageController* sc = controller.get();
  const auto* db = DBManager::Instance();
  if (!sc) return;
  // The override has to be set before the controller refreshes. Without a DBManager the progress
  // is taken as 0, which opens the map at stage 1.
  sc->progressOverride = MapProgress(db ? db->PlayerInfo.stage : 0);
  sc->Refresh();
  // Scrolling is left to LateUpdate, where the view can be measured after the frame's other
  // updates. Several refreshes in one frame then lead to a single scroll.
  pending_ = true;
}

void ExploreMap::OnEnable() {
  Refresh();
  Ref<ExploreMap> self(this);
  // The subscription is keyed by this component and removed in OnDisable, so switching the page
  // off and on does not pile up handlers. The Ref guards against a call after the map is gone.
  DBManager::OnPlayerLoaded.Add(this, [self] {
    if (self) self->Refresh();
  });
}

void ExploreMap::OnDisable() {
  DBManager::OnPlayerLoaded.Remove(this);
}

void ExploreMap::LateUpdate() {
  if (!pending_) return;
  pending_ = false;
  CenterOnCurrent();
}

// ---- mode banner ---------------------------------------------------------------------------------------

void StageModeBanner::OnEnable() {
  // A missing panel counts as Standard, which hides the banner and leaves its texts alone. For
  // other modes the enum's name is the text key, and the same name with "Desc" added gives the
  // explanation.
  const ExplorePanel* p = panel.get();
  const GameMode mode = p ? p->gameInfo.gameMode : GameMode::Standard;
  if (auto* b = banner.get()) b->SetActive(mode != GameMode::Standard);
  if (mode == GameMode::Standard) return;
  const std::string key(EnumName(mode));
  if (auto* l = modeName.get()) l->text = pvp::Tr(kExploreTable, key);
  if (auto* l = modeDesc.get()) l->text = pvp::Tr(kExploreTable, key + "Desc");
}

void FirstClearMarker::OnEnable() {
  const ExplorePanel* p = panel.get();
  const auto* db = DBManager::Instance();
  if (!p || !db) return;
  const int stage = p->gameInfo.stage;
  // The marker shows for the one stage equal to the current progress: with a record of 5, stage 5
  // has it and stages 4 and 6 do not. The summit is excluded by the first test, even when the
  // progress has reached it.
  const bool first = stage <= kLastRegularStage && stage == ExploreMap::MapProgress(db->PlayerInfo.stage);
  if (auto* m = p->RewardMsOBJ.get()) m->SetActive(first);
}

void StageRewardCoin::OnEnable() {
  const ExplorePanel* p = panel.get();
  const auto* gm = GameManager::Instance();
  if (!p || !gm) return;
  // One query feeds both the coin display and the text line, so the picture and the bonus beside
  // it describe the same coin.
  const EnchantCoin c = gm->GetRewardCoinInfo(p->gameInfo, false);
  if (auto* b = coin.get()) b->UpdateCoinButton(c);
  if (auto* l = info.get()) l->text = EnchantCoinButton::CoinInfoText(c);
}

// ---- mine cooldown -------------------------------------------------------------------------------------

void MineCooldown::OnEnable() {
  if (auto* t = TimerButtonManager::Instance()) t->Initialize(TimerButtonIDs::MineReward);
  Refresh();
}

void MineCooldown::Update() {
  // Unscaled time keeps the countdown moving when the game's time scale is changed or set to 0.
  // The label is rewritten at most about three times a second, and sinceRefresh_ starts at 1 so
  // that the first Update passes the test at once.
  sinceRefresh_ += Time::unscaledDeltaTime();
  if (sinceRefresh_ < 0.3f) return;
  sinceRefresh_ = 0;
  Refresh();
}

void MineCooldown::Refresh() {
  auto* t = TimerButtonManager::Instance();
  // No timer manager, an expired timer and a remaining time of zero or less all count as ready.
  // The countdown text below is therefore built only when `t` exists.
  const bool ready = !t || t->TimeExpired(TimerButtonIDs::MineReward) ||
                     t->GetRemainingTimeSpan(TimerButtonIDs::MineReward).ticks <= 0;
  if (auto* i = TimerImage.get()) i->SetActive(!ready);
  if (auto* l = text.get())
    l->text = ready ? pvp::Tr(kExploreTable, "MineBonusReady")
                    : pvp::Format(pvp::Tr(kExploreTable, "MineBonusIn"),
                                  t->GetRemainingTime(TimerButtonIDs::MineReward));
}

// ---- page ----------------------------------------------------------------------------------------------

namespace {

// Builds the stage panel's widgets, hands them to ExplorePanel and adds the three helpers to the
// same object. The texts created empty here are filled later from the chosen stage.
ExplorePanel* BuildStagePanel(GameObject* near) {
  GameObject* panel = MakeCoverPanel(near, "ExplorePanel");
  auto* p = panel->AddComponent<ExplorePanel>();
  Image* card = ui::CreatePanel(panel, "PanelDark", Color::White(), "Card");
  pvp::At(card->gameObject(), {0.5f, 0.5f}, {0, 0}, {660, 900});
  GameObject* c = card->gameObject();
  p->exploreImage = Ref<Image>(ui::CreateImage(c, "Star", Color::White(), "StageImage"));
  pvp::At(p->exploreImage->gameObject(), {0.5f, 1}, {0, -100}, {130, 130});
  p->title = Ref<Label>(pvp::Text(c, "", 40, {0.5f, 1}, {0, -205}, {600, 60}, kGold));
  p->title->bold = true;
  p->stageInfo = Ref<Label>(pvp::Text(c, "", 24, {0.5f, 1}, {0, -250}, {600, 36}, kInk));
  // The battle mode (the highest stage draws one at random).
  GameObject* banner = ui::CreatePanel(c, "ButtonYellow", Color::White(), "ModeBanner")->gameObject();
  pvp::At(banner, {0.5f, 1}, {0, -300}, {600, 76});
  Label* modeName = pvp::Text(banner, "", 28, {0.5f, 0.5f}, {0, 14}, {560, 36}, Color::FromRGBA8(70, 50, 20));
  modeName->bold = true;
  Label* modeDesc =
      pvp::Text(banner, "", 20, {0.5f, 0.5f}, {0, -18}, {560, 28}, Color::FromRGBA8(70, 50, 20));
  banner->SetActive(false);
  pvp::TextKey(c, kExploreTable, "Opponent", 26, {0.5f, 1}, {0, -380}, {600, 40}, kInk);
  for (int i = 0; i < 6; ++i) {
    Image* h = ui::CreateImage(c, "sealedHero", Color::White(), "OpHero" + std::to_string(i));
    h->preserveAspect = true;
    // Six portraits in a row centred on the card: the offsets run from -250 to 250 in steps of
    // 100, which leaves a gap of 10 between pictures 90 wide.
    pvp::At(h->gameObject(), {0.5f, 1}, {-250.f + i * 100.f, -460}, {90, 90});
    Label* lv = ui::CreateLabel(h->gameObject(), "", 30, Color::White(), TextAnchor::LowerRight, "Level");
    lv->shadow = true;
    lv->bold = true;
    // Level numbers are children of the portraits, so they move and hide with them.
    RectOf(lv->gameObject())->Stretch(2, 0, 4, 0);
    p->opTeamHeroes[static_cast<std::size_t>(i)] = Ref<Image>(h);
    p->opHeroesLV[static_cast<std::size_t>(i)] = Ref<Label>(lv);
  }
  pvp::TextKey(c, kExploreTable, "Reward", 28, {0.5f, 1}, {0, -560}, {600, 40}, kGold);
  Image* gold = ui::CreateImage(c, "GoldIcon", Color::White(), "GoldIcon");
  pvp::At(gold->gameObject(), {0.5f, 1}, {-230, -620}, {44, 44});
  p->rewardGoldText = Ref<Label>(pvp::Text(c, "", 28, {0.5f, 1}, {-160, -620}, {90, 44}, Color::White(),
                                           TextAnchor::MiddleLeft, "Gold"));
  GameObject* coin = World::Create("RewardCoin", c);
  pvp::At(coin, {0.5f, 1}, {90, -620}, {360, 50});
  // The coin display of the menus; the panel's own one-line coin text stays hidden under it.
  EnchantCoinButton* coinButton = CreateEnchantCoinButton(coin, EnchantCoin{}, 50, "RewardCoinButton");
  pvp::At(coinButton->gameObject(), {0, 0.5f}, {26, 0}, {50, 50});
  Label* coinLine = pvp::Text(coin, "", 24, {0, 0.5f}, {200, 0}, {300, 44}, Color::White(),
                              TextAnchor::MiddleLeft, "CoinInfo");
  Label* hiddenCoin =
      pvp::Text(coin, "", 1, {0, 0.5f}, {0, 0}, {1, 1}, Color::Clear(), TextAnchor::MiddleLeft, "Coin");
  hiddenCoin->gameObject()->SetActive(false);
  // ExplorePanel wants a Label for its coin text, so it receives this inactive one; the visible
  // line beside the coin belongs to StageRewardCoin.
  p->rewardCoinButton = Ref<Label>(hiddenCoin);
  p->RewardCoinOBJ = Ref<GameObject>(coin);
  auto* rc = panel->AddComponent<StageRewardCoin>();
  rc->panel = Ref<ExplorePanel>(p);
  rc->coin = Ref<EnchantCoinButton>(coinButton);
  rc->info = Ref<Label>(coinLine);
  GameObject* ms = World::Create("RewardMs", c);
  pvp::At(ms, {0.5f, 1}, {0, -680}, {600, 50});
  Image* msIcon = ui::CreateImage(ms, "MoonstoneIcon", Color::White(), "MsIcon");
  pvp::At(msIcon->gameObject(), {0.5f, 0.5f}, {-230, 0}, {44, 44});
  pvp::TextKey(ms, kExploreTable, "FirstClear", 24, {0.5f, 0.5f}, {30, 0}, {460, 44},
               Color::FromRGBA8(190, 160, 255));
  p->RewardMsOBJ = Ref<GameObject>(ms);
  // Coin and moonstone rows start hidden, so neither reward is shown until something switches it
  // on for the current stage.
  coin->SetActive(false);
  ms->SetActive(false);
  p->StartButton = Ref<Button>(
      pvp::ButtonKey(c, kExploreTable, "Start", "ButtonGreen", {0.5f, 0}, {0, 80}, {320, 96}, "StartButton"));
  panel->AddComponent<FirstClearMarker>()->panel = Ref<ExplorePanel>(p);
  auto* modes = panel->AddComponent<StageModeBanner>();
  modes->panel = Ref<ExplorePanel>(p);
  modes->banner = Ref<GameObject>(banner);
  modes->modeName = Ref<Label>(modeName);
  modes->modeDesc = Ref<Label>(modeDesc);
  AddBackButton(panel);
  return p;
}

MinePanel* BuildMinePanel(GameObject* near) {
  GameObject* panel = MakeCoverPanel(near, "MinePanel");
  auto* m = panel->AddComponent<MinePanel>();
  Image* card = ui::CreatePanel(panel, "PanelDark", Color::White(), "Card");
  pvp::At(card->gameObject(), {0.5f, 0.5f}, {0, 0}, {640, 600});
  GameObject* c = card->gameObject();
  Image* pic = ui::CreateImage(c, "Block-2048", Color::White(), "MineImage");
  pvp::At(pic->gameObject(), {0.5f, 1}, {0, -110}, {140, 140});
  pvp::TextKey(c, kExploreTable, "Mine", 44, {0.5f, 1}, {0, -220}, {560, 60}, kGold)->bold = true;
  Label* d = pvp::TextKey(c, kExploreTable, "MineDesc", 24, {0.5f, 1}, {0, -300}, {560, 100}, kInk);
  d->wrap = true;
  Label* cd = pvp::Text(c, "", 24, {0.5f, 1}, {0, -380}, {560, 40}, Color::FromRGBA8(190, 160, 255),
                        TextAnchor::MiddleCenter, "MineCooldown");
  auto* cool = c->AddComponent<MineCooldown>();
  cool->text = Ref<Label>(cd);
  m->StartButton = Ref<Button>(
      pvp::ButtonKey(c, kExploreTable, "Start", "ButtonGreen", {0.5f, 0}, {0, 80}, {320, 96}, "MineStart"));
  AddBackButton(panel);
  return m;
}

}  // namespace

void BuildExplorePage(GameObject& root) {
  GameObject* page = &root;
  page->AddComponent<SelectedDeckGuard>();
  pvp::TextKey(page, kExploreTable, "Explore", 44, {0.5f, 1}, {0, -50}, {500, 64}, kGold, "Title")->bold =
      true;

  // Both panels must exist before the map and the mine row are built, because the stage buttons,
  // the summit and the mine button store references to them.
  ExplorePanel* stagePanel = BuildStagePanel(page);
  MinePanel* minePanel = BuildMinePanel(page);

  // The map: a vertical scroll view over the winding path of stages.
  GameObject* view = World::Create("MapView", page);
  // The map leaves 350 free at the bottom: 150 for the mine row and 200 for the deck selector,
  // which is centred at 250 and so spans 150 to 350.
  RectOf(view)->Stretch(20, 150 + kDeckSelectorHeight, 20, 100);
  view->AddComponent<RectMask>();
  Image* sea = ui::CreateImage(view, "White", Color::FromRGBA8(34, 70, 96), "Sea");
  RectOf(sea->gameObject())->Stretch();
  auto* scroll = view->AddComponent<ScrollView>();
  scroll->horizontal = false;
  scroll->vertical = true;
  GameObject* content = World::Create("MapContent", view);
  RectTransform* ct = RectOf(content);
  ct->sizeDelta = {kMapWidth, MapHeight()};
  scroll->content = ct;

  GameObject* mapObj = World::Create("StageController", page);
  // The controller's object stays inactive while it is filled. ExploreMap::OnEnable refreshes the
  // controller at once, and by then the stages, clouds and summit must have been handed over.
  mapObj->SetActive(false);
  auto* sc = mapObj->AddComponent<StageController>();
  sc->stageLimit = kLastRegularStage;
  auto* em = mapObj->AddComponent<ExploreMap>();
  em->controller = Ref<StageController>(sc);
  em->content = Ref<RectTransform>(ct);
  em->view = Ref<RectTransform>(RectOf(view));
  em->viewHeight = 980 - 250 - kDeckSelectorHeight;

  // The path between the stages, then the stages.
  for (int s = 1; s < kLastRegularStage; ++s) {
    // The loop ends one stage early because each pass joins a stage to its successor. Dots sit at
    // a quarter, half and three quarters of the way: between (200, 90) and (360, 210) they fall on
    // (240, 120), (280, 150) and (320, 180).
    const Vector2 a = StagePlace(s), b = StagePlace(s + 1);
    for (int d = 1; d <= 3; ++d) {  // a dotted trail between two stages
      const float t = static_cast<float>(d) / 4;
      Image* dot = ui::CreateImage(content, "Circle", Color::FromRGBA8(230, 210, 160, 200), "Path");
      dot->raycastTarget = false;
      auto* rt = RectOf(dot->gameObject());
      rt->anchorMin = rt->anchorMax = {0, 0};
      rt->anchoredPosition = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      rt->sizeDelta = {14, 14};
    }
  }
  for (const StageEntry& e : Stages().stages) {
    // Entries outside the regular range would be placed off the path; the summit has its own
    // button further down.
    if (e.stage < 1 || e.stage > kLastRegularStage) continue;
    GameObject* go = World::Create("Stage" + std::to_string(e.stage), content);
    // Switched off before the component is added, so it is not enabled with its fields half set.
    // The object is left inactive here and passed to the controller's list.
    go->SetActive(false);
    auto* b = go->AddComponent<ExploreButton>();
    b->Configure(LocalisedStage(e));
    if (!SpriteLibrary::Has(b->exploreSprite)) b->exploreSprite = GroupPicture(e.stageGroup);
    b->explorePanel = Ref<ExplorePanel>(stagePanel);
    StageButton(b, std::to_string(e.stage) + ". " + b->title, StagePlace(e.stage));
    sc->stages.push_back(Ref<ExploreButton>(b));
  }
  if (Stages().stages.size() != static_cast<std::size_t>(kLastRegularStage))
    Log::Error("exploration map: ", Stages().stages.size(), " stages read, ", kLastRegularStage, " expected");
  // Clouds over the groups of six beyond the player's reach.
  for (int i = 0; i < 6; ++i) {
    // Cloud i starts half a step below stage 6(i+1)+1, so cloud 0 begins at 810 - 60 = 750 and
    // covers stages 7 to 12, and cloud 5 starts at stage 37. Stages 1 to 6 have none. The insets
    // of 4 and 8 leave a small gap between neighbouring clouds.
    const float y0 = StagePlace(6 * (i + 1) + 1).y - kStageStep * 0.5f;
    Image* cloud =
        ui::CreatePanel(content, "Panel", Color::FromRGBA8(196, 208, 228, 235), "Cloud" + std::to_string(i));
    auto* rt = RectOf(cloud->gameObject());
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {8, y0 + 4};
    rt->sizeDelta = {kMapWidth - 16, kStageStep * 6 - 8};
    Image* lock = ui::CreateImage(cloud->gameObject(), "Lock", Color::FromRGBA8(90, 100, 130), "Lock");
    pvp::At(lock->gameObject(), {0.5f, 0.5f}, {0, 0}, {90, 90});
    sc->stageClouds.push_back(Ref<GameObject>(cloud->gameObject()));
  }
  // The highest stage, above the last regular one.
  GameObject* last = World::Create("GroupLastStages", content);
  // Hung from the top-left corner of the content, the area fills the upper 320 units of the map,
  // the same band whose middle CenterOnCurrent aims at.
  RectOf(last)->anchorMin = RectOf(last)->anchorMax = {0, 1};
  RectOf(last)->pivot = {0, 1};
  RectOf(last)->anchoredPosition = {0, 0};
  RectOf(last)->sizeDelta = {kMapWidth, kSummitHeight};
  GameObject* maxObj = World::Create("MaxExploreButton", last);
  maxObj->SetActive(false);
  auto* mx = maxObj->AddComponent<MaxExploreButton>();
  // The summit takes the number after the last regular stage, 42, matching the upper end of the
  // clamp in CenterOnCurrent.
  mx->stage = kLastRegularStage + 1;
  mx->title = pvp::Tr(kExploreTable, "Summit");
  mx->stageGroup = ExploreGroup::None;
  mx->exploreSprite = "Heroes";
  mx->explorePanel = Ref<ExplorePanel>(stagePanel);
  StageButton(mx, pvp::Tr(kExploreTable, "Summit"), {kMapWidth * 0.5f, kSummitHeight * 0.5f});
  pvp::TextKey(last, kExploreTable, "SummitDesc", 22, {0.5f, 0}, {0, 40}, {600, 40}, kInk);
  maxObj->SetActive(true);
  sc->groupLastStages = Ref<GameObject>(last);
  // Switching the object on starts the map: ExploreMap::OnEnable sets the progress, refreshes the
  // controller and asks for the first scroll.
  mapObj->SetActive(true);

  // The deck the stages and the mine are played with, between the map and the mine.
  pvp::At(BuildDeckSelector(page)->gameObject(), {0.5f, 0}, {0, 150 + kDeckSelectorHeight * 0.5f},
          {660, kDeckSelectorHeight});

  // The mine.
  GameObject* mineRow = ui::CreatePanel(page, "PanelDark", Color::White(), "MineRow")->gameObject();
  pvp::At(mineRow, {0.5f, 0}, {0, 78}, {680, 130});
  Image* mineIcon = ui::CreateImage(mineRow, "Block-2048", Color::White(), "MineIcon");
  pvp::At(mineIcon->gameObject(), {0, 0.5f}, {70, 0}, {90, 90});
  // While the ad bonus cools down, the mine's picture carries the time left (hidden once it is ready).
  GameObject* badge = World::Create("MineTimer", mineRow);
  badge->SetActive(false);
  pvp::At(badge, {0, 0.5f}, {70, -40}, {120, 34});
  Image* badgeBack = ui::CreatePanel(badge, "Panel", Color::FromRGBA8(30, 24, 60, 230), "Back");
  RectOf(badgeBack->gameObject())->Stretch();
  badgeBack->raycastTarget = false;
  Label* badgeTime = pvp::Text(badge, "", 20, {0.5f, 0.5f}, {0, 0}, {112, 30},
                               Color::FromRGBA8(190, 160, 255), TextAnchor::MiddleCenter, "MineTimerText");
  badgeTime->shrinkToFit = true;
  badgeTime->wrap = false;
  // Two components share the row: MineReward gets the badge on the picture, while MineCooldown
  // below writes the longer line of text next to it.
  auto* mineReward = mineRow->AddComponent<MineReward>();
  mineReward->TimerImage = Ref<GameObject>(badge);
  mineReward->buttonText = Ref<Label>(badgeTime);
  pvp::TextKey(mineRow, kExploreTable, "Mine", 32, {0, 0.5f}, {270, 22}, {260, 44}, kGold);
  Label* cd = pvp::Text(mineRow, "", 22, {0, 0.5f}, {270, -24}, {260, 36}, Color::FromRGBA8(190, 160, 255),
                        TextAnchor::MiddleCenter, "MineCooldown");
  auto* cool = mineRow->AddComponent<MineCooldown>();
  // The label is assigned after the component is added, so a refresh on enabling may find none;
  // the first Update then fills it in.
  cool->text = Ref<Label>(cd);
  Button* mineButton = pvp::ButtonKey(mineRow, kExploreTable, "Enter", "ButtonYellow", {1, 0.5f}, {-110, 0},
                                      {180, 80}, "MineButton");
  auto* mb = mineButton->gameObject()->AddComponent<MineButton>();
  mb->button = Ref<Button>(mineButton);
  mb->minePanel = Ref<MinePanel>(minePanel);
}

void RegisterExplorePage() {
  if (MenuPageRegistered("explore")) return;  // a test's or tool's page stays
  RegisterMenuPage({"explore", kExplorePageOrder, "EXPLORE", "focusedFlag",
                    [](GameObject& page) { BuildExplorePage(page); }});
}

}  // namespace qv
