/*
 * Drives dice toggles, a claim button, a timed reward button and a click lock as live components
 * in a headless app. Each screen is assembled inactive, activated once its fields are filled, and
 * then moved on by presses, clock jumps and frames. The cooldown tests take clock, store and timer
 * table from TimerTest, while the click lock builds its own app and waits in app time.
 */
#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/TimerButtonManager.h"
#include "services/TimerButtons.h"
#include "timers_support.h"

namespace qv::test {
namespace {

using Id = TimerButtonIDs;

struct DiceScreen : TimerTest {
  std::array<Toggle*, 3> toggles{};
  std::array<TimerToggle*, 3> timerToggles{};
  ClaimButton* claim = nullptr;
  Button* claimButton = nullptr;

  // Builds the three dice toggles with the given dice already used (counting) and the claim button.
  void Build(std::array<bool, 3> used) {
    const Id ids[] = {Id::Dice1, Id::Dice2, Id::Dice3};
    for (int i = 0; i < 3; ++i) {
      if (used[static_cast<size_t>(i)]) {
        // The dice are available at start, so Initialize gives an expired timer and the click that
        // follows is accepted and stores a new start.
        TimerButtonManager::Instance()->Initialize(ids[i]);
        TimerButtonManager::Instance()->ButtonClicked(ids[i]);
      }
    }
    GameObject* screen = World::Create("Dice");
    // The screen stays inactive until buttonID, button and toggles are filled, so the components
    // first become active with their references in place.
    screen->SetActive(false);
    for (int i = 0; i < 3; ++i) {
      GameObject* go = World::Create("Toggle" + std::to_string(i), screen);
      toggles[static_cast<size_t>(i)] = go->AddComponent<Toggle>();
      auto* tt = go->AddComponent<TimerToggle>();
      tt->buttonID = ids[i];
      timerToggles[static_cast<size_t>(i)] = tt;
    }
    GameObject* c = World::Create("Claim", screen);
    claimButton = c->AddComponent<Button>();
    claim = c->AddComponent<ClaimButton>();
    claim->button = Ref<Button>(claimButton);
    for (auto* t : toggles) claim->toggles.push_back(Ref<Toggle>(t));
    screen->SetActive(true);
  }
  bool Counting(Id id) {
    // Initialize reads the stored start again. Without it the answer could come from the start
    // held in memory before the press.
    TimerButtonManager::Instance()->Initialize(id);
    return !TimerButtonManager::Instance()->TimeExpired(id);
  }
};

TEST_F(DiceScreen, ClaimUsesTheLastAvailableToggle) {
  struct Case {
    std::array<bool, 3> used;  // which dice were already used (their toggle is off)
    int index;                 // currentDiceIndex
    std::array<bool, 3> countingAfter;
  } cases[] = {
      {{false, true, true}, 0, {true, true, true}},    // on, off, off: uses Dice1
      {{false, false, true}, 1, {false, true, true}},  // on, on, off: uses Dice2
      {{true, true, false}, 0, {true, true, false}},   // off, off, on: reaches Dice1, counting: nothing
  };
  for (const Case& c : cases) {
    // The clock does not move between cases, so dice used in one case would still be counting in
    // the next. Both the manager and the stored starts are dropped before Build.
    World::Reset();
    DeviceSettings::DeleteAll();
    Build(c.used);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(toggles[static_cast<size_t>(i)]->isOn(), !c.used[static_cast<size_t>(i)]);
    // In this table the index is the number of toggles that are on, less one: two on gives 1, one
    // on gives 0. With none on it is -1, as the next test shows.
    EXPECT_EQ(claim->currentDiceIndex, c.index);
    EXPECT_TRUE(claimButton->interactable);
    claimButton->Press();
    EXPECT_EQ(Counting(Id::Dice1), c.countingAfter[0]);
    EXPECT_EQ(Counting(Id::Dice2), c.countingAfter[1]);
    EXPECT_EQ(Counting(Id::Dice3), c.countingAfter[2]);
  }
}

TEST_F(DiceScreen, NoDieLeftDisablesTheClaimAndTogglesComeBackOnExpiry) {
  Build({true, true, true});
  EXPECT_EQ(claim->currentDiceIndex, -1);
  EXPECT_FALSE(claimButton->interactable);
  Advance(3600);
  // Advance only moves the clock; frames must run before the toggles notice it.
  app.Frames(30);  // the toggles refresh every 0.3 s of fixed steps
  for (auto* t : toggles) EXPECT_TRUE(t->isOn());
}

TEST_F(TimerTest, TimerButtonCountsDownThenOffersItsCompleteText) {
  GameObject* go = World::Create("Reward");
  go->SetActive(false);
  auto* b = go->AddComponent<Button>();
  auto* label = go->AddComponent<Label>();
  auto* s = go->AddComponent<TimerButtonScript>();
  s->buttonID = Id::RewardButton;
  s->text = Ref<Label>(label);
  go->SetActive(true);
  EXPECT_EQ(label->text, "01:00:00");
  EXPECT_FALSE(b->interactable);
  // 3600 - 3540 leaves 60 seconds, shown as 00:01:00.
  Advance(59 * 60);
  app.Frames(30);
  EXPECT_EQ(label->text, "00:01:00");
  Advance(60);
  app.Frames(30);
  EXPECT_EQ(label->text, "GO");
  EXPECT_TRUE(b->interactable);
  b->Press();
  EXPECT_EQ(label->text, "01:00:00") << "a press restarts it and reloads the button";
  EXPECT_FALSE(b->interactable);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST(ClickGuard, APressLocksTheButtonForItsDelay) {
  HeadlessApp app(1);
  GameObject* go = World::Create("Buy");
  go->SetActive(false);
  auto* b = go->AddComponent<Button>();
  auto* guard = go->AddComponent<ButtonTimeDelay>();
  guard->buttonDelayTime = 1.0f;
  go->SetActive(true);
  int clicks = 0;
  b->onClick.Add(&clicks, [&] { ++clicks; });
  b->Press();
  b->Press();  // locked: ignored
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->interactable);
  // 0.9 s is still inside the 1.0 s lock; the further 0.2 s makes 1.1 s and passes it.
  app.Seconds(0.9);
  EXPECT_FALSE(b->interactable);
  app.Seconds(0.2);
  EXPECT_TRUE(b->interactable);
  b->Press();
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace qv::test
