/*
 * Picks one guide from the saved stage and the last battle, then runs it as a coroutine over the
 * menu. A guide alternates between Say, which shows lines and waits for taps, and PointAt,
 * followed by a wait until the expected page or panel is shown. Taps arrive through touchInput and
 * hero upgrades through upgraded_. Meanwhile Update hides the panel and pointer under overlays the
 * guide is not talking about. BuildMenuGuide needs the menu's objects to exist already, because it
 * looks them up by name.
 */
#include "tutorial/InGameTutorial.h"

#include <algorithm>

#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "menus/HeroPanel.h"
#include "menus/MenuOverlay.h"
#include "menus/MenuPages.h"
#include "platform/engine/World.h"
#include "platform/services/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFactory.h"
#include "tutorial/FirstGame.h"

namespace qv {

GameObject* FindShownMenuObject(const std::string& name) {
  GameObject* found = nullptr;
  const auto slash = name.find('/');
  // The name is split at its first slash: "MenuBar/Toggle-heroes" finds "MenuBar" and then
  // searches it for "Toggle-heroes". An object that exists but is inactive, or has an inactive
  // parent, also gives null, which is what lets the guides wait for a page to open.
  if (slash != std::string::npos) {
    if (GameObject* root = World::Find(name.substr(0, slash))) found = root->Find(name.substr(slash + 1));
  } else {
    found = World::Find(name);
  }
  return found && found->activeInHierarchy() ? found : nullptr;
}

namespace {

// A lock is an image over its button on the guide's canvas; while it is on, the button takes no press.
class MenuLock : public Component {
 public:
  // The reference leads SetLock from the lock image back to the button it covers.
  QV_CLONEABLE(MenuLock)
  Ref<Selectable> button;
};

}  // namespace

void SetLock(GameObject* lock, bool on) {
  // LockOver gives null when its button is missing, so a null lock is accepted here.
  if (!lock) return;
  lock->SetActive(on);
  if (auto* l = lock->GetComponent<MenuLock>())
    if (Selectable* b = l->button.get()) b->interactable = !on;
}

void InGameTutorial::Awake() {
  // Only one guide may live. A second one destroys itself without touching instance_, and OnEnable
  // does nothing for it because of the same comparison.
  if (instance_ && instance_.get() != this) {
    World::Destroy(gameObject());
    return;
  }
  instance_ = Ref<InGameTutorial>(this);
  const auto* db = DBManager::Instance();
  // The progress is read once here, and OnEnable chooses by this copy.
  stage = db ? db->PlayerInfo.stage : 0;
  touchInput = false;
}

void InGameTutorial::OnDestroy() {
  // Only the registered guide clears the reference; a destroyed duplicate must leave it alone.
  if (instance_.get() == this) instance_.reset();
  // The handler captures this, so it must be removed before the object is gone.
  UpgradeButton::OnHeroUpgraded.Remove(this);
}

void InGameTutorial::OnEnable() {
  if (instance_.get() != this) return;
  touchInput = false;
  UpgradeButton::OnHeroUpgraded.Add(this, [this](int) { upgraded_ = true; });
  const auto* gm = GameManager::Instance();
  // Without a GameManager these defaults leave only guide 0 possible, with its victory line, since
  // the other guides need an exploration battle.
  const bool won = gm ? gm->soloGameWin : true;
  const bool exploration = gm && gm->currentGameInfo.gameType == GameType::Exploration;
  const bool firstFlag = gm ? gm->firstTutoiral : true;
  const bool newStage = gm && gm->newStage;
  auto lock = [](const Ref<GameObject>& l, bool on) { SetLock(l.get(), on); };
  auto showInbox = [this](bool shown) {
    if (GameObject* g = InBox.get()) g->SetActive(shown);
  };
  chosen_ = -1;
  if (stage == 0) {
    chosen_ = 0;
    lock(DefBlock, true), lock(RankBlock, true), showInbox(false);
    StartTask(Guide0(won));
  } else if (stage == 1 && exploration) {
    chosen_ = 1;
    lock(DefBlock, true), lock(RankBlock, true), showInbox(false);
    StartTask(Guide1(won));
  } else if (stage == 2 && !firstFlag && exploration) {
    // The number names the guide, not the stage: stage 2 runs guide 5. Unlike guides 0 and 1, it
    // leaves the mail button as it is.
    chosen_ = 5;
    lock(DefBlock, true), lock(RankBlock, true);
    StartTask(Guide5(won));
  } else if (stage == kLastRegularStage && exploration && newStage) {
    chosen_ = 6;
    StartTask(Guide6(won));
  }
  if (chosen_ >= 0) Log::Info("menu guide: guide ", chosen_, " at progress ", stage);
}

void InGameTutorial::Update() {
  GameObject* canvas = TopCanvas.get();
  if (!canvas) return;
  const GameObject* overlay = TopMenuOverlay();
  // With talkOver_ set to "HeroPanel", that overlay keeps the guide visible, and an overlay of
  // another name hides it until it closes.
  const bool shown = !overlay || (!talkOver_.empty() && overlay->name == talkOver_);
  if (canvas->activeSelf() != shown) canvas->SetActive(shown);
}

Task InGameTutorial::Say(std::string a, std::string b, std::string c, std::string d) {
  // The panel is left open after the last line, so callers close it with CloseTalk. The strings
  // are taken by value because the coroutine still needs them after each wait.
  if (GameObject* t = Talk.get()) t->SetActive(true);
  for (int i = 0; i < 4; ++i) {
    const std::string& e = i == 0 ? a : i == 1 ? b : i == 2 ? c : d;
    if (e.empty()) continue;
    localizedGuideText.Bind(kGameTutorialTable, e);
    co_await WaitForTap(touchInput);
  }
}

void InGameTutorial::CloseTalk() {
  // Drops a tap that came too late, which would otherwise skip the first line of the next Say.
  touchInput = false;
  if (GameObject* t = Talk.get()) t->SetActive(false);
}

bool InGameTutorial::PointAt(GameObject* target) {
  GameObject* pointer = TouchGuide.get();
  RectTransform* rt = target ? target->GetComponent<RectTransform>() : nullptr;
  if (!pointer || !rt) {
    Log::Info("menu guide: nothing to point at");
    return false;
  }
  const Rect r = rt->CanvasRect();
  // The pointer's tip rests just inside the target's edge, so the label of the button it points at
  // stays readable. A button of the bottom bar is pointed at from above (from the left the pointer
  // would lie on its neighbour); anything else from the left. The art points right: the rect stays
  // 96x72 around the pointer's centre and the image turns.
  auto* image = pointer->GetComponent<Image>();
  if (r.y + r.h <= kMenuBottomBarHeight + 1) {
    // For a bar button 80 high at y 0, the tip is 80 - min(16, 24) = 64. The rect starts at 64 +
    // 48 - 36 = 76, so its centre is at 112. Turned by 90 degrees, the 96 px length reaches 48
    // down from there, back to 64.
    const float tip = r.y + r.h - std::min(r.h * 0.2f, 24.0f);
    RectOf(pointer)->SetRect(r.x + r.w * 0.5f - 48, tip + 48 - 36, 96, 72);
    if (image) image->angle = 90;
  } else {
    // For a target 200 wide, min(40, 24) puts the tip 24 px inside its left edge. The rect begins
    // 96 px left of the tip, so its right edge is the tip, and -36 centres its height of 72.
    const float tip = r.x + std::min(r.w * 0.2f, 24.0f);
    RectOf(pointer)->SetRect(tip - 96, r.y + r.h * 0.5f - 36, 96, 72);
    if (image) image->angle = 0;
  }
  pointer->SetActive(true);
  return true;
}

void InGameTutorial::HidePointer() {
  if (GameObject* p = TouchGuide.get()) p->SetActive(false);
}

namespace {

WaitUntil Shown(std::string name) {
  // The name is captured by value because the check runs in later frames, after this function has
  // returned.
  auto shown = [name] { return FindShownMenuObject(name) != nullptr; };
  return WaitUntil(shown);
}

}  // namespace

Task InGameTutorial::LeadToStage(std::string stageButton) {
  CloseTalk();
  GameObject* s = nullptr;
  if (GameObject* map = World::Find("MapContent")) s = map->Find(stageButton);
  // Activated first, so that an inactive stage button can be seen and pressed.
  if (s) s->SetActive(true);
  PointAt(s);
  co_await Shown("ExplorePanel");
  HidePointer();
  // Each guide that comes here ends with this step, so the pointer stays on the start button.
  if (GameObject* panel = FindShownMenuObject("ExplorePanel")) PointAt(panel->Find("Card/StartButton"));
}

Task InGameTutorial::Guide0(bool won) {
  if (won)
    co_await Say("Step0-6");
  else
    co_await Say("Retry");
  co_await LeadToStage("Stage1");
}

Task InGameTutorial::Guide1(bool won) {
  if (!won) {
    co_await Say("Retry");
    co_await LeadToStage("Stage2");
    co_return;
  }
  co_await Say("Step1-1", "Step1-2");
  CloseTalk();
  PointAt(FindShownMenuObject("MenuBar/Toggle-heroes"));
  co_await Shown("Pages/heroes");
  HidePointer();
  co_await Say("Step1-3");
  CloseTalk();
  // Set before the player is asked to open the hero; otherwise Update would hide the guide as soon
  // as that overlay appears.
  talkOver_ = "HeroPanel";
  PointAt(FindShownMenuObject("HeroInMenu"));
  co_await Shown("HeroInfoPanel");
  HidePointer();
  co_await Say("Step1-4", "Step1-5");
  CloseTalk();
  // Cleared just before the wait, so an upgrade made while the lines were still being read does
  // not count.
  upgraded_ = false;
  PointAt(FindShownMenuObject("UpgradeButton"));
  co_await WaitUntil([this] { return upgraded_; });
  HidePointer();
  co_await Say("Step1-6");
  CloseTalk();
  // The player closes the panel here. talkOver_ is cleared only afterwards, because clearing it
  // earlier would hide the guide while the overlay is still open.
  co_await WaitUntil([] { return FindShownMenuObject("HeroInfoPanel") == nullptr; });
  talkOver_.clear();
  PointAt(FindShownMenuObject("MenuBar/Toggle-explore"));
  co_await Shown("Pages/explore");
  HidePointer();
  co_await Say("Step1-7");
  co_await LeadToStage("Stage2");
}

Task InGameTutorial::Guide5(bool won) {
  if (!won) {
    co_await Say("Retry");
    CloseTalk();
    co_return;
  }
  co_await Say("Step5-1", "Step5-2");
  CloseTalk();
  PointAt(FindShownMenuObject("MenuBar/Toggle-heroes"));
  co_await Shown("Pages/heroes");
  HidePointer();
  co_await Say("Step5-3", "Step5-4");
  CloseTalk();
  PointAt(FindShownMenuObject("DeckToggleDefenseDeck"));
  // Waits for the toggle's state, not for a press, so a deck that is already selected passes at
  // once. The toggle is looked up anew at each check, and while it is not shown the wait goes on.
  co_await WaitUntil([] {
    GameObject* t = FindShownMenuObject("DeckToggleDefenseDeck");
    auto* toggle = t ? t->GetComponent<Toggle>() : nullptr;
    return toggle && toggle->isOn();
  });
  HidePointer();
  co_await Say("Step5-5");
  CloseTalk();
  // Real seconds, so the pause does not depend on the time scale.
  co_await WaitForSecondsRealtime(2);
  // Unlocked before the pointer appears, since the button takes no press while its lock is on. The
  // ranking button below follows the same order.
  SetLock(DefBlock.get(), false);
  PointAt(FindShownMenuObject("MenuBar/Toggle-defense"));
  co_await Shown("Pages/defense");
  HidePointer();
  co_await Say("Step5-6", "Step5-7", "Step5-8");
  CloseTalk();
  SetLock(RankBlock.get(), false);
  PointAt(FindShownMenuObject("MenuBar/Toggle-rank"));
  co_await Shown("Pages/rank");
  HidePointer();
  co_await Say("Step5-9", "Step5-10", "Step5-11", "Step5-12");
  CloseTalk();
  co_await WaitForTap(touchInput);
  CloseTalk();
}

Task InGameTutorial::Guide6(bool won) {
  if (won) co_await Say("Step6-1", "Step6-2");
  co_await WaitForTap(touchInput);
  CloseTalk();
}

namespace {

// A lock laid over `button` on the guide's own canvas (above the menu), so it takes the button's taps.
GameObject* LockOver(GameObject* canvas, GameObject* button, const std::string& name) {
  auto* rt = button ? button->GetComponent<RectTransform>() : nullptr;
  if (!rt) return nullptr;
  Image* lock = ui::CreateImage(canvas, "White", Color{0.08f, 0.09f, 0.14f, 0.72f}, name);
  // The rect is read once, so the lock does not follow a button that moves later.
  const Rect r = rt->CanvasRect();
  RectOf(lock->gameObject())->SetRect(r.x, r.y, r.w, r.h);
  Image* icon = ui::CreateImage(lock->gameObject(), "Lock", Color::FromRGBA8(220, 220, 230), "Icon");
  // The icon lets taps through to the lock image, which is what stops them.
  icon->raycastTarget = false;
  RectOf(icon->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {56, 56});
  lock->gameObject()->AddComponent<MenuLock>()->button = Ref<Selectable>(button->GetComponent<Selectable>());
  // Locks start switched off; OnEnable turns them on for the guides that need them.
  lock->gameObject()->SetActive(false);
  return lock->gameObject();
}

}  // namespace

InGameTutorial* BuildMenuGuide() {
  GameObject* canvas = ui::CreateCanvas("MenuGuide Canvas", 40);
  // The host sits on the lower canvas, so it stays active when Update hides the top one and can
  // show it again.
  GameObject* host = World::Create("InGameTutorial", canvas);
  // Kept inactive until the references below are set, because OnEnable locks buttons and starts a
  // guide straight away.
  host->SetActive(false);
  auto* guide = host->AddComponent<InGameTutorial>();

  // The panel and the hand stay above the stage panel and the hero panel they talk about.
  GameObject* top = ui::CreateCanvas("MenuGuide Top Canvas", kMenuOverlaySortingOrder + 10);
  Button* talk = ui::CreateButton(top, "", "Panel", "Talk");
  RectOf(talk->gameObject())->Place({0.5f, 1}, {0, -290}, {660, 260});
  Label* text = StyleGuideLabel(talk, 30, 32, 24, 32, 24);
  talk->gameObject()->SetActive(false);
  Image* hand = ui::CreateImage(top, "Arrow", Color::FromRGBA8(255, 230, 120), "TouchGuide");
  hand->raycastTarget = false;
  // Only a starting rect: PointAt sets the real one before it shows the pointer.
  RectOf(hand->gameObject())->SetRect(0, 0, 80, 100);
  hand->gameObject()->SetActive(false);

  guide->Talk = Ref<GameObject>(talk->gameObject());
  guide->TouchGuide = Ref<GameObject>(hand->gameObject());
  guide->TopCanvas = Ref<GameObject>(top);
  guide->localizedGuideText.label = Ref<Label>(text);
  // Without a menu bar both locks stay null, and the guide runs without them.
  if (GameObject* bar = World::Find("MenuBar")) {
    guide->DefBlock = Ref<GameObject>(LockOver(canvas, bar->Find("Toggle-defense"), "DefBlock"));
    guide->RankBlock = Ref<GameObject>(LockOver(canvas, bar->Find("Toggle-rank"), "RankBlock"));
  }
  guide->InBox = Ref<GameObject>(World::Find("MailButton"));
  Ref<InGameTutorial> self(guide);
  talk->onClick.Add(guide, [self] {
    if (self) self->SetReadyToNext();
  });
  host->SetActive(true);
  return guide;
}

}  // namespace qv
