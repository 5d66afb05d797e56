// Stand-in battle pages of the menu, so every battle stays reachable until the exploration map and the
// ranked match screens register their own "explore" and "rank" pages (a later registration of the same
// id replaces these). Delete this file and its line in MenuPageList.cpp once both exist.
#include "menus/MenuPages.h"
#include "platform/engine/World.h"
#include "platform/services/Localization.h"
#include "platform/ui/UiFactory.h"
#include "scenes/Scenes.h"

namespace qv {
namespace {

std::string Text(const char* key) {
  return Localization::Instance().Text("Menu", key);
}

std::string StageText(int stage) {
  std::string s = Text("NextStage");
  const std::string mark = "(stage)";
  if (auto at = s.find(mark); at != std::string::npos) s.replace(at, mark.size(), std::to_string(stage));
  return s;
}

// The page's buttons start their battle through LaunchBattle; the labels follow the player's progress.
class StandInBattlePage : public Component {
 public:
  QV_CLONEABLE(StandInBattlePage)
  Ref<Button> next, mine, ranked;
  Ref<Toggle> autoplay;

  void OnEnable() override {
    Ref<StandInBattlePage> self(this);
    auto bind = [&](const Ref<Button>& b, QuickBattle::Kind kind) {
      if (Button* p = b.get())
        p->onClick.Add(this, [self, kind] {
          if (!self) return;
          QuickBattle q;
          q.kind = kind;
          q.autoplay = self->autoplay && self->autoplay->isOn();
          LaunchBattle(q, *self);
        });
    };
    bind(next, QuickBattle::Kind::Exploration);
    bind(mine, QuickBattle::Kind::Mine);
    bind(ranked, QuickBattle::Kind::Ranked);
    if (Button* b = next.get())
      if (Label* l = ui::ButtonLabel(b)) l->text = StageText(NextExplorationStage());
  }
  void OnDisable() override {
    for (Button* b : {next.get(), mine.get(), ranked.get()})
      if (b) b->onClick.Remove(this);
  }
};

Ref<Button> PageButton(GameObject& root, const std::string& name, const std::string& text, const char* sprite,
                       float y) {
  Button* b = ui::CreateButton(&root, text, sprite, name);
  RectOf(b->gameObject())->Place({0.5f, 0.5f}, {0, y}, {480, 110});
  return Ref<Button>(b);
}

Ref<Toggle> AutoplayToggle(GameObject& root, float y) {
  Toggle* t = ui::CreateToggle(&root, Text("Autoplay"), nullptr, "AutoplayToggle");
  RectOf(t->gameObject())->Place({0.5f, 0.5f}, {0, y}, {480, 60});
  return Ref<Toggle>(t);
}

void BuildExplorePage(GameObject& root) {
  auto* page = root.AddComponent<StandInBattlePage>();
  Label* title = ui::CreateLabel(&root, Localization::Instance().Text("MenuButtons", "EXPLORE"), 48);
  title->bold = true;
  RectOf(title->gameObject())->Place({0.5f, 1}, {0, -60}, {600, 80});
  page->next = PageButton(root, "NextStageButton", StageText(1), "ButtonBlue", 120);
  page->mine = PageButton(root, "MineButton", Text("Mine"), "ButtonYellow", -20);
  page->autoplay = AutoplayToggle(root, -140);
}

void BuildRankPage(GameObject& root) {
  auto* page = root.AddComponent<StandInBattlePage>();
  Label* title = ui::CreateLabel(&root, Localization::Instance().Text("MenuButtons", "RANK"), 48);
  title->bold = true;
  RectOf(title->gameObject())->Place({0.5f, 1}, {0, -60}, {600, 80});
  page->ranked = PageButton(root, "RankedBattleButton", Text("RankedBattle"), "ButtonGreen", 60);
  page->autoplay = AutoplayToggle(root, -80);
}

}  // namespace

void RegisterStandInBattlePages() {
  auto absent = [](const char* id) {
    for (const MenuPage& p : RegisteredMenuPages())
      if (p.id == id) return false;
    return true;
  };
  // Never over a real page, whatever the order of the registrations.
  if (absent("explore")) RegisterMenuPage({"explore", 0, "EXPLORE", "Expedition", BuildExplorePage});
  if (absent("rank")) RegisterMenuPage({"rank", 20, "RANK", "Gold", BuildRankPage});
}

}  // namespace qv
