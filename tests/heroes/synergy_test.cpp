// Group bonuses of a deck and their display.
#include <gtest/gtest.h>

#include <optional>

#include "battle/BoardText.h"
#include "heroes/SynergyDeploy.h"
#include "tests/enemies/LaneTestSupport.h"

namespace qv::testing {
namespace {

using G = HeroGroup;

// Builds a deck with one hero per listed group. The heroes belong to this object, so it has to
// outlive any use of the deck.
struct Checked {
  std::vector<HeroData> heroes;
  HeroesListData deck;
  explicit Checked(std::vector<G> groups) {
    for (G g : groups) {
      heroes.push_back(MakeHeroData());
      heroes.back().heroGroup = g;
    }
    // Addresses are handed over only after the vector has its final size, because push_back can
    // move the heroes and invalidate earlier pointers.
    for (auto& h : heroes) deck.Add(&h);
  }
};

// One deck, the side it is checked for, the event expected and the resulting fields. A ratio of 1
// or a count of 0 means the bonus is not active.
struct SynergyCase {
  const char* name;
  std::vector<G> deck;
  bool player;
  std::vector<G> eventGroups;
  bool eventFull;
  // The fields of interest after the check.
  float addDmg, opAddDmg, addHP, normalEnemyHP, allEnemyHP;
  bool heroChance3, heroChance6;
  int waveWin, opWaveLose, doubleBlock;
};

class Synergy : public ::testing::TestWithParam<SynergyCase> {};

TEST_P(Synergy, DeckGivesItsBonusesAndEvent) {
  const SynergyCase& c = GetParam();
  HeadlessApp app;
  auto* s = World::Create("Synergy")->AddComponent<SynergyActivator>();
  int events = 0;
  std::vector<G> got;
  // Starts as true so that a case expecting false shows the callback really wrote it.
  bool full = true;
  // The address of the local counter serves as the listener's key. The lambda captures locals by
  // reference while the event is static, so it must be removed before the test returns.
  SynergyActivator::OnSynergyChanged.Add(&events, [&](const std::vector<G>& g, bool f) {
    ++events;
    got = g;
    full = f;
  });
  Checked deck(c.deck);
  s->Initialize();
  s->CheckSynergy(deck.deck, c.player);
  SynergyActivator::OnSynergyChanged.Remove(&events);

  // A check for the opponent changes the fields but raises no event.
  EXPECT_EQ(events, c.player ? 1 : 0);
  if (c.player) {
    EXPECT_EQ(got, c.eventGroups);
    EXPECT_EQ(full, c.eventFull);
  }
  EXPECT_FLOAT_EQ(s->addDmg, c.addDmg);
  EXPECT_FLOAT_EQ(s->opAddDmg, c.opAddDmg);
  EXPECT_FLOAT_EQ(s->addHP, c.addHP);
  EXPECT_FLOAT_EQ(s->normalEnemyHPRatio, c.normalEnemyHP);
  EXPECT_FLOAT_EQ(s->allEnemyHPRatio, c.allEnemyHP);
  EXPECT_EQ(s->heroChance3, c.heroChance3);
  EXPECT_EQ(s->heroChance6, c.heroChance6);
  EXPECT_EQ(s->waveWinEnergy, c.waveWin);
  EXPECT_EQ(s->opWaveLoseEnergy, c.opWaveLose);
  EXPECT_EQ(s->doubleBlock, c.doubleBlock);
}

// Three to five heroes of a group give its half bonus and six the full one; two give nothing. The
// count is absolute, so a deck of only three heroes still reaches the half. A full bonus does not
// include the half: six Kingdom heroes set allEnemyHPRatio to 0.92 and leave normalEnemyHPRatio at
// 1, and six Wild heroes set heroChance6 but not heroChance3. Opponent decks write the op fields,
// such as opAddDmg 1.08.
INSTANTIATE_TEST_SUITE_P(
    Cases, Synergy,
    ::testing::Values(
        SynergyCase{"armadaAndWildHalves", {G::Armada, G::Armada, G::Armada, G::Wild, G::Wild, G::Wild}, true,
                    {G::Armada, G::Wild}, false, 1.08f, 1, 1, 1, 1, true, false, 0, 0, 0},
        SynergyCase{"projectFull", std::vector<G>(6, G::Project), true, {G::Project}, true,
                    1, 1, 1.25f, 1, 1, false, false, 0, 0, 0},
        SynergyCase{"fourIsHalf", {G::Rebel, G::Rebel, G::Rebel, G::Rebel, G::Expedition, G::Expedition}, true,
                    {G::Rebel}, false, 1, 1, 1, 1, 1, false, false, 0, 0, 4},
        SynergyCase{"fiveIsHalf", {G::Expedition, G::Expedition, G::Expedition, G::Expedition, G::Expedition, G::Wild},
                    true, {G::Expedition}, false, 1, 1, 1, 1, 1, false, false, 1, 0, 0},
        SynergyCase{"twoIsNothing", {G::Armada, G::Armada, G::Wild, G::Wild, G::Kingdom, G::Kingdom}, true,
                    {}, false, 1, 1, 1, 1, 1, false, false, 0, 0, 0},
        SynergyCase{"kingdomFullLeavesHalfField", std::vector<G>(6, G::Kingdom), true, {G::Kingdom}, true,
                    1, 1, 1, 1, 0.92f, false, false, 0, 0, 0},
        SynergyCase{"wildFullSetsOnlyItsFlag", std::vector<G>(6, G::Wild), true, {G::Wild}, true,
                    1, 1, 1, 1, 1, false, true, 0, 0, 0},
        SynergyCase{"opponentRaisesNoEvent", {G::Armada, G::Armada, G::Armada, G::Street, G::Street, G::Street}, false,
                    {}, false, 1, 1.08f, 1, 1, 1, false, false, 0, 1, 0},
        SynergyCase{"shortDeckStillHalf", {G::Kingdom, G::Kingdom, G::Kingdom}, true, {G::Kingdom}, false,
                    1, 1, 1, 0.92f, 1, false, false, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SynergyState, ResetAndConstructionValues) {
  HeadlessApp app;
  auto* s = World::Create("Synergy")->AddComponent<SynergyActivator>();
  EXPECT_EQ(s->waveLoseEnergy, 1);  // construction value
  // Gives the state something to clear, so that the zero in doubleBlock below comes from
  // Initialize and not from construction.
  s->ActivateSynergy(3, true, true);
  s->Initialize();
  EXPECT_EQ(s->waveLoseEnergy, 0);
  EXPECT_EQ(s->doubleBlock, 0);
  // The texts are indexed by group: 4 is Armada and 5 is Wild.
  EXPECT_EQ(s->HalfSynergyStrs[4], "+8% damage");
  EXPECT_EQ(s->FullSynergyStrs[5], "+4/2/1% spawning of heroes");
  // The first instance stays; a later one removes itself.
  World::Create("Synergy2")->AddComponent<SynergyActivator>();
  // The second instance is gone only after a frame has run.
  app.Frame();
  EXPECT_EQ(SynergyActivator::Instance(), s);
  EXPECT_EQ(World::Find("Synergy2"), nullptr);
  // The boards read their part through the board hook.
  s->ActivateSynergy(3, false, false);
  // A half bonus for group 3 (Rebel) on the opponent's side gives 4, the same figure the player
  // gets in "fourIsHalf".
  EXPECT_EQ(BattleHooks::Synergy().opDoubleBlock, 4);
}

// ---------------------------------------------------------------- display

struct DeployCase {
  const char* name;
  std::vector<G> deck;
  int stage;
  bool full, half1, half2;
  const char* fullText;
  const char* half1Text;
  const char* half2Text;
  const char* half2Icon;
};

class Deploy : public ::testing::TestWithParam<DeployCase> {};

// The panel is built inactive, wired and then activated, and activation is what fills the buttons
// from the deck. The hooks replace the real deck, stage and text lookup.
TEST_P(Deploy, ShowsTheButtonsOfTheSelectedDeck) {
  const DeployCase& c = GetParam();
  HeadlessApp app;
  BattleHooks::Reset();
  LaneHooks::Reset();
  Checked deck(c.deck);
  // The same deck is returned for either side. This hook refers to a local object, so it has to be
  // reset before the test ends.
  BattleHooks::Get().deck = [&](bool) { return &deck.deck; };
  LaneHooks::Get().playerStage = [st = c.stage] { return st; };
  SynergyDeploy::LookupText = [](const std::string& table, const std::string& key,
                                 std::function<void(const std::string&)> done) { done(table + ":" + key); };
  World::Create("Synergy")->AddComponent<SynergyActivator>();

  GameObject* panel = World::Create("Panel");
  // Activating before the buttons and icons are assigned would run the component with unset
  // pointers.
  panel->SetActive(false);
  auto* d = panel->AddComponent<SynergyDeploy>();
  // Returns the button and passes its icon back through the reference, which writes straight into
  // the component's field.
  auto button = [&](const char* name, SpriteView*& icon) {
    GameObject* b = World::Create(name, panel);
    b->AddComponent<BoardText>();
    icon = World::Create("Icon", b)->AddComponent<SpriteView>();
    return b;
  };
  d->FullSynergyButton = button("Full", d->fullSynergyIcon);
  d->HalfSynergyButton1 = button("Half1", d->halfSynergyIcon1);
  d->HalfSynergyButton2 = button("Half2", d->halfSynergyIcon2);
  panel->SetActive(true);

  EXPECT_EQ(d->FullSynergyButton->activeSelf(), c.full);
  EXPECT_EQ(d->HalfSynergyButton1->activeSelf(), c.half1);
  EXPECT_EQ(d->HalfSynergyButton2->activeSelf(), c.half2);
  EXPECT_EQ(FindText(d->FullSynergyButton)->text, c.fullText);
  EXPECT_EQ(FindText(d->HalfSynergyButton1)->text, c.half1Text);
  EXPECT_EQ(FindText(d->HalfSynergyButton2)->text, c.half2Text);
  EXPECT_EQ(d->halfSynergyIcon2->sprite, c.half2Icon);

  // Hiding the panel must unsubscribe it, since the static event would otherwise keep calling a
  // hidden or destroyed panel.
  panel->SetActive(false);  // hidden: no longer listening
  EXPECT_FALSE(SynergyActivator::OnSynergyChanged.Has(d));
  SynergyDeploy::LookupText = nullptr;
  BattleHooks::Reset();
  LaneHooks::Reset();
}

// A single half bonus uses the second half button. With two, Armada takes the second button and
// Wild the first. A full bonus hides both half buttons. At stage 1 nothing is touched: the buttons
// keep their initial active state and empty texts, unlike "none", where they are hidden.
INSTANTIATE_TEST_SUITE_P(
    Cases, Deploy,
    ::testing::Values(
        DeployCase{"twoHalves", {G::Armada, G::Armada, G::Armada, G::Wild, G::Wild, G::Wild}, 2, false, true, true,
                   "", "DECK:Wild3", "DECK:Armada3", "Armada"},
        DeployCase{"oneHalf", {G::Street, G::Street, G::Street, G::Wild, G::Kingdom, G::Rebel}, 5, false, false, true,
                   "", "", "DECK:Street3", "Street"},
        DeployCase{"full", std::vector<G>(6, G::Wild), 3, true, false, false, "DECK:Wild6", "", "", ""},
        DeployCase{"none", {G::Armada, G::Armada, G::Wild, G::Wild, G::Kingdom, G::Rebel}, 9, false, false, false,
                   "", "", "", ""},
        DeployCase{"earlyPlayerSeesNothing", std::vector<G>(6, G::Wild), 1, true, true, true, "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::testing
