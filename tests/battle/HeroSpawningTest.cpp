// The deck draw, heroes on new blocks, energy changes, the sacrifice and the board queries.
#include "battle/SacrificeButton.h"
#include "tests/battle/BoardTestSupport.h"

namespace qv::test {
namespace {

// Adds decks written as letters to the board fixture, so that a test can state its rarity mix in
// one short string.
class Spawning : public BoardTest {
 protected:
  // A deck from rarity letters in deck order: L legendary, S special, C common, Z the civilian.
  void MakeDeck(HeroesListData& deck, const std::string& letters, float civilianChance = 30) {
    // Emptying the deck lets a loop build one after another. The fixture keeps owning the earlier
    // records, so pointers to them stay valid until the test ends.
    deck.Clear();
    int n = 0;
    for (char c : letters) {
      // Letter plus position gives names unique within a deck: "LSSC" yields L0, S1, S2 and C3. A
      // name used again in a later deck shares the template made for it earlier.
      const std::string name = std::string(1, c) + std::to_string(n++);
      // The civilian is a common record with index 0, which is how the tests recognise it, and its
      // skillValue holds the percent chance of filling an empty draw. The other heroes get index
      // 1.
      if (c == 'Z')
        deck.Add(AddHero(name, HeroRarity::common, 0, civilianChance));
      else
        deck.Add(AddHero(name, c == 'L'   ? HeroRarity::legendary
                               : c == 'S' ? HeroRarity::special
                                          : HeroRarity::common));
    }
  }
};

// Both hooks are set before Build, because the expected values are already in place when the board
// comes up.
TEST_F(Spawning, CreationTakesTheStartEnergyAndTheModesEnemySpeed) {
  struct Case {
    GameMode mode;
    float speedRatio;
  } cases[] = {{GameMode::Standard, 1.0f}, {GameMode::Survive, 1.5f}, {GameMode::DoubleEnergy, 1.0f}};
  BalanceSettings balance;
  balance.EnergyStart = 13;
  // The hook returns a reference to the local settings, so they must outlive every board that asks
  // for them.
  BattleHooks::Get().balance = [&balance]() -> const BalanceSettings& { return balance; };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The mode is copied into the lambda, so the hook does not depend on the loop variable.
    BattleHooks::Get().gameMode = [m = c.mode] { return m; };
    BoardSide s = Build();
    EXPECT_FLOAT_EQ(s.manager->speedRatio, c.speedRatio);
    EXPECT_EQ(s.manager->nEnergy, 13);
    EXPECT_EQ(s.energyLabel->text, "13");
    World::DestroyImmediate(s.root);
  }
  // Cleared before the local settings go out of scope, since the hook refers to them.
  BattleHooks::Get().balance = nullptr;
}

// Each bound is the running sum of count times weight. With weights 4, 8 and 16, "LSSCCC" gives 4,
// then 4 + 2*8 = 20, then 20 + 3*16 = 68. In these cases heroChance3 adds 4 to the common band,
// and heroChance6 adds 1, 1 and 2 to the three bands.
TEST_F(Spawning, RarityBoundsWithTheWildBonuses) {
  struct Case {
    const char* deck;
    bool chance3, chance6;
    std::array<int, 3> bounds;
  } cases[] = {
      {"LSSCCC", false, false, {4, 20, 68}}, {"CCCCCC", false, false, {0, 0, 96}},
      {"CCCCCC", false, true, {1, 2, 100}},  {"CCCCCC", true, false, {0, 0, 100}},
      {"CCCCCC", true, true, {1, 2, 104}},   {"", false, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deck);
    for (bool player : {true, false}) {
      MakeDeck(player ? playerDeck : opDeck, c.deck);
      // Both sides' flags are reset, so a bonus set for the player in the previous round cannot
      // leak into the opponent's.
      synergy = {};
      (player ? synergy.heroChance3 : synergy.opHeroChance3) = c.chance3;
      (player ? synergy.heroChance6 : synergy.opHeroChance6) = c.chance6;
      BoardSide s = Build(player);
      EXPECT_EQ(s.manager->boundHeroType, c.bounds);
      World::DestroyImmediate(s.root);
    }
  }
}

// For weights 4, 8, 16 the bounds are 4, 20 and 68 in a draw of 100: the legendary gets 4 %, the
// two special heroes share 16 %, the three common ones share 48 %, and 32 % of the draws yield
// nobody.
TEST_F(Spawning, DrawSharesFollowTheWeights) {
  struct Case {
    std::array<int, 3> rates;  // weight of one hero per rarity
    std::array<double, 7> want;  // deck positions 0..5, then "none"
  } cases[] = {
      {{4, 8, 16}, {0.04, 0.08, 0.08, 0.16, 0.16, 0.16, 0.32}},
      // Bounds 20, 60, 120: the draw range widens to the last bound, so every hero weighs the same
      // (a draw in [0, 100) would give the legendary 20 % and each common hero 13 %).
      {{20, 20, 20}, {1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 0.0}},
  };
  MakeDeck(playerDeck, "LSSCCC");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rates[0]);
    BalanceSettings balance;
    balance.heroAppearRate = c.rates;
    BattleHooks::Get().balance = [&balance]() -> const BalanceSettings& { return balance; };
    BoardSide s = Build();
    std::array<int, 7> hits{};
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
      int p = s.manager->GetRandomHeroes();
      // A draw without a hero is negative and is counted in the extra seventh slot.
      ++hits[p < 0 ? 6 : p];
    }
    // With 100000 draws the largest share, 0.32, has a standard deviation of about 0.0015, so the
    // tolerance is roughly four of them.
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(hits[i] / double(n), c.want[i], 0.006) << "position " << i;
    World::DestroyImmediate(s.root);
    BattleHooks::Get().balance = nullptr;
  }
}

TEST_F(Spawning, AnEmptyBandWidenedByTheBonusYieldsNoHero) {
  MakeDeck(playerDeck, "CCCCCC");
  synergy.heroChance6 = true;  // bounds 1, 2, 100: draws 0 and 1 fall into bands without heroes
  BoardSide s = Build();
  int none = 0;
  const int n = 50000;
  for (int i = 0; i < n; ++i) none += s.manager->GetRandomHeroes() < 0 ? 1 : 0;
  // Two empty values out of a draw range of 100 make 2 %.
  EXPECT_NEAR(none / double(n), 0.02, 0.003);
}

TEST_F(Spawning, TheCivilianFillsEmptyDrawsWhereverItStands) {
  // One legendary, two special, three common of which one is the civilian (chance 30): the civilian
  // comes as a common draw (16 %) and fills 30 % of the empty draws (32 %).
  for (const char* deck : {"ZLSSCC", "LSSCCZ"}) {
    SCOPED_TRACE(deck);
    MakeDeck(playerDeck, deck);
    BoardSide s = Build();
    // civilianExist holds the civilian's deck position, not a flag, so 0 means present in first
    // place.
    EXPECT_EQ(s.manager->civilianExist, deck[0] == 'Z' ? 0 : 5);
    // The last row of the text is y = 0, so the single block lands at (0, 0).
    Fill(s.manager, "./././2 . . .");
    NumBlock* b = s.manager->BlockAt(0, 0);
    int civilian = 0, none = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
      s.manager->SpawnHero(0, 0);
      if (BoardHero* h = b->Hero.get()) {
        civilian += h->heroData->index == 0 ? 1 : 0;
        // The hero is destroyed after each draw so that the next one starts with an empty block;
        // otherwise a draw that yields nobody would still find the old hero and be miscounted.
        World::DestroyImmediate(h->gameObject());
      } else {
        ++none;
      }
    }
    // 0.16 + 0.096 gives 25.6 % civilians; the other 70 % of the empty draws leave 22.4 % of the
    // blocks without a hero.
    EXPECT_NEAR(civilian / double(n), 0.16 + 0.32 * 0.3, 0.02);
    EXPECT_NEAR(none / double(n), 0.32 * 0.7, 0.02);
    World::DestroyImmediate(s.root);
  }
}

TEST_F(Spawning, WithoutACivilianAnEmptyDrawLeavesTheBlockEmpty) {
  MakeDeck(playerDeck, "CCCCCC");
  BoardSide s = Build();
  EXPECT_EQ(s.manager->civilianExist, -1);
  Fill(s.manager, "./././2 . . .");
  int none = 0;
  for (int i = 0; i < 2000; ++i) {
    s.manager->SpawnHero(0, 0);
    if (BoardHero* h = s.manager->BlockAt(0, 0)->Hero.get())
      World::DestroyImmediate(h->gameObject());
    else
      ++none;
  }
  // Six common heroes weigh 6*16 = 96, which leaves 4 of 100 draws empty.
  EXPECT_NEAR(none / 2000.0, 0.04, 0.015);
}

TEST_F(Spawning, TheTutorialSwitchSkipsTheDeckDrawButNotTheCivilian) {
  BattleHooks::Get().tutorialNoHeroes = [] { return true; };
  for (const char* deck : {"CCCCCC", "ZCCCCC"}) {
    SCOPED_TRACE(deck);
    // A chance of 100 makes the civilian's roll succeed each time, so the loop can demand a hero
    // on every pass. The letter Z is the only thing that separates the two decks' outcomes.
    MakeDeck(playerDeck, deck, 100);
    BoardSide s = Build();
    Fill(s.manager, "./././2 . . .");
    NumBlock* b = s.manager->BlockAt(0, 0);
    for (int i = 0; i < 50; ++i) {
      s.manager->SpawnHero(0, 0);
      if (deck[0] == 'Z') {
        ASSERT_NE(b->Hero.get(), nullptr);
        EXPECT_EQ(b->Hero->heroData->index, 0);  // the civilian's own roll still applies
        World::DestroyImmediate(b->Hero->gameObject());
      } else {
        EXPECT_EQ(b->Hero.get(), nullptr);
      }
    }
    World::DestroyImmediate(s.root);
  }
}

TEST_F(Spawning, NewBlocksGetTheirHeroInTheHeroSlot) {
  MakeDeck(playerDeck, "CCCCCC");
  // The second argument leaves bStarted false, so the board places its own opening blocks on the
  // first fixed step.
  BoardSide s = Build(true, true);
  app_.FixedSteps(1);  // the opening: two blocks, each drawing a hero (96 %)
  int heroes = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if (NumBlock* b = s.manager->BlockAt(x, y); b && b->Hero) {
        ++heroes;
        EXPECT_EQ(b->Hero->gameObject()->parent(), b->heroSlot);
        EXPECT_EQ(b->Hero->gameObject()->name, b->Hero->heroData->heroObject + "(Clone)");
        EXPECT_TRUE(b->Hero->gameObject()->activeInHierarchy());
      }
  // Both opening draws come up empty in only 0.04 * 0.04 = 0.16 % of cases, so at least one hero
  // is expected.
  EXPECT_GE(heroes, 1);
  // One enable entry per hero found. The templates sit under an inactive root and must not add
  // entries of their own.
  EXPECT_EQ(CountLog("enable:"), heroes);
  EXPECT_EQ(CountLog("speed:"), 0);  // the player's heroes keep their attack speed
}

TEST_F(Spawning, TheOpponentsHeroFightsWithTheOpponentsRecordAndDifficulty) {
  MakeDeck(opDeck, "CCCCCC");
  for (HeroData* h : opDeck) h->level = 7;  // the opponent's own records, not the template's
  BattleHooks::Get().difficulty = [] { return 1.5f; };
  BoardSide s = Build(false);
  Fill(s.manager, "./././2 . . .");
  BoardHero* h = nullptr;
  // A single draw may yield nobody (4 %), so it is repeated until a hero appears.
  for (int i = 0; i < 100 && !h; ++i) {
    s.manager->SpawnHero(0, 0);
    h = s.manager->BlockAt(0, 0)->Hero.get();
  }
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->heroData->level, 7);
  // Compares pointers: the hero must refer to the very record in the opponent's deck, not to an
  // equal copy.
  EXPECT_NE(std::find(opDeck.begin(), opDeck.end(), h->heroData), opDeck.end());
  // TestHero multiplies the factors it receives, starting from 1, so a second application would
  // show as 2.25.
  EXPECT_FLOAT_EQ(static_cast<TestHero*>(h)->attackSpeed, 1.5f);

  // The copy a merge hands over does not get the factor again.
  HeroLog().clear();
  World::DestroyImmediate(s.root);
  s = Build(false);
  // The two 2s in the bottom row are the only equal neighbours, so moving left makes exactly one
  // merge, into (0, 0), and the hero placed at (1, 0) has to be handed over.
  Fill(s.manager, "4 8 4 8/8 4 8 4/4 8 4 8/2 2 . .");
  s.manager->PlaceHero(1, 0, opDeck.At(0));
  s.manager->ToLeft();
  Settle(s.manager);
  // Copying a hero that is itself a clone adds a second "(Clone)" to its name, which tells the
  // handed-over copy from the new block's own hero.
  for (const std::string& e : HeroLog())  // (the new block's own hero does get it)
    EXPECT_FALSE(e.rfind("speed:", 0) == 0 && e.find("(Clone)(Clone)") != std::string::npos) << e;
  ASSERT_NE(s.manager->BlockAt(0, 0)->Hero.get(), nullptr);
  EXPECT_EQ(s.manager->BlockAt(0, 0)->Hero->heroData, opDeck.At(0));
}

TEST_F(Spawning, MissingTemplateLeavesTheBlockWithoutAHero) {
  HeroData* ghost = AddHero("Ghost", HeroRarity::common);
  // The name is changed after AddHero has registered a template for "Ghost", so the template hook
  // finds nothing under the new name and returns null.
  ghost->heroObject = "NoSuchTemplate";
  BoardSide s = Build();
  Fill(s.manager, "./././2 . . .");
  EXPECT_EQ(s.manager->PlaceHero(0, 0, ghost), nullptr);
  EXPECT_EQ(s.manager->BlockAt(0, 0)->Hero.get(), nullptr);
}

TEST_F(Spawning, EnergyChangesShowTheirEffectsAndTheLabel) {
  GameObject* fxRoot = World::Create("FX");
  // The inactive root keeps the two originals out of play; only their clones under the label are
  // counted.
  fxRoot->SetActive(false);
  GameObject* up = World::Create("Up", fxRoot);
  GameObject* down = World::Create("Down", fxRoot);
  for (bool player : {true, false}) {
    BoardSideOptions o;
    o.bPlayer = player;
    o.activate = false;
    BoardSide s = BuildBoardSide(o);
    // The board is put together by hand because Build switches the root on before returning, and
    // the effects are to be in place by then.
    s.manager->EnergyUpFX = up;
    s.manager->EnergyDownFX = down;
    s.manager->bStarted = true;
    s.root->SetActive(true);
    GameObject* label = s.energyLabel->gameObject();
    EXPECT_EQ(s.energyLabel->text, "10");
    s.manager->AddEnergy(3);
    EXPECT_EQ(s.energyLabel->text, "13");
    EXPECT_EQ(label->childCount(), player ? 1 : 0);  // a rise shows only on the player's board
    s.manager->SetEnergy(20);
    // From 13 to 20 is a rise, so both sides gain one effect; the opponent's count stays one
    // behind from here on.
    EXPECT_EQ(label->childCount(), player ? 2 : 1);  // SetEnergy shows it on either board
    s.manager->SetEnergy(4);
    s.manager->AddEnergy(-1);
    // Two falls, 20 to 4 and 4 to 3, add two effects on either side.
    EXPECT_EQ(label->childCount(), player ? 4 : 3);
    EXPECT_EQ(label->GetChild(label->childCount() - 1)->name, "Down(Clone)");
    s.manager->SetEnergy(3);  // no change of value, no effect
    EXPECT_EQ(s.manager->nEnergy, 3);
    EXPECT_EQ(s.energyLabel->text, "3");
    World::DestroyImmediate(s.root);
  }
}

// The board is full and has no equal neighbours, which is the state in which the sacrifice takes
// effect.
TEST_F(Spawning, SacrificeRemovesTheFirstHighestBlockOfAStuckBoard) {
  HeroData* archer = AddHero("Archer", HeroRarity::common);
  BoardSide s = Build();
  GameObject* cam = World::Create("Camera");
  s.manager->camAnim = Ref<Animator>(cam->AddComponent<Animator>());
  // Highest 512 twice: at (2, 1) and (1, 3). Scan order is bottom row first, so (2, 1) goes.
  Fill(s.manager, "2 512 2 4/4 2 4 2/2 4 512 4/4 2 4 2");
  s.manager->PlaceHero(2, 1, archer);
  // Starting from zero makes the reward readable directly from nEnergy.
  s.manager->SetEnergy(0);

  s.manager->Sacrifice();
  EXPECT_EQ(s.manager->BlockAt(2, 1), nullptr);
  EXPECT_NE(s.manager->BlockAt(1, 3), nullptr);
  // The reward is the exponent of the removed number: 512 is 2 to the power 9.
  EXPECT_EQ(s.manager->nEnergy, 9);
  EXPECT_EQ(s.energyLabel->text, "9");
  // TestHero logs a death only while bDead is still unset, so one entry means the hero was alive
  // when it was killed.
  EXPECT_EQ(CountLog("death:Archer(Clone)"), 1);
  EXPECT_EQ(cam->GetComponent<Animator>()->TriggerCount("shake"), 1);
  EXPECT_TRUE(s.manager->bCanBlockMove);
  EXPECT_TRUE(s.manager->bHeroMove);

  // The board can move again: a second press does nothing.
  s.manager->Sacrifice();
  EXPECT_EQ(s.manager->nEnergy, 9);
  EXPECT_EQ(BlockCount(s.manager), 15);
  // bHeroMove stays set after the sacrifice until a fixed step has run.
  app_.FixedSteps(1);
  EXPECT_FALSE(s.manager->bHeroMove);
}

TEST_F(Spawning, SacrificeControlOffersItselfWhenStuckAndPressesThrough) {
  BoardSide s = Build();
  Fill(s.manager, "2 4 2 4/4 2 4 2/2 4 2 4/4 2 4 1024");
  // The board is already full and stuck here, yet a frame alone does not offer the sacrifice; the
  // offer comes with CheckCanBlockMove below.
  app_.Frame();
  EXPECT_EQ(s.sacrifice->sacrificeText->color, SacrificeButton::kDimText);
  s.sacrifice->Press();  // not offered yet
  EXPECT_EQ(BlockCount(s.manager), 16);

  s.manager->CheckCanBlockMove();
  ASSERT_TRUE(s.sacrifice->bActivated);
  // Partway through, the text's alpha must lie strictly between 0.2 and 1, which shows that it is
  // being animated and not merely switched.
  app_.Seconds(0.3);
  EXPECT_LT(s.sacrifice->sacrificeText->color.a, 1.0f);
  EXPECT_GT(s.sacrifice->sacrificeText->color.a, 0.2f);
  s.sacrifice->Press();
  EXPECT_EQ(BlockCount(s.manager), 15);
  EXPECT_EQ(s.manager->BlockAt(3, 0), nullptr);
  // The start energy of 10 plus 10 for the removed 1024, which is 2 to the power 10.
  EXPECT_EQ(s.manager->nEnergy, 20);
  s.sacrifice->ChangeState(false);
  EXPECT_EQ(s.sacrifice->sacrificeText->color, SacrificeButton::kDimText);
}

TEST_F(Spawning, BoardQueries) {
  BoardSide s = Build();
  HeroesManager* m = s.manager;
  EXPECT_EQ(m->FindHighestNumber(), 0);
  // Block positions are returned as y * 4 + x, so on an empty board the 0 cannot be told from a
  // block at (0, 0); FindHighestNumber has to be asked as well.
  EXPECT_EQ(m->FindHighestBlock(), 0);
  EXPECT_EQ(m->FindLowestBlock(), 0);
  EXPECT_EQ(m->FindHighestBlockExceptSelf(0, 0), nullptr);

  Fill(m, "./././. 8 . .");
  EXPECT_EQ(m->FindHighestExceptSelf(1, 0), 0);
  EXPECT_EQ(m->FindHighestBlockExceptSelf(1, 0), nullptr);
  // Leaving out an empty cell changes nothing, so the 8 is still found.
  EXPECT_EQ(m->FindHighestExceptSelf(0, 0), 8);

  //  y=3: 2 . 16 2
  //  y=2: . 4 .  .
  //  y=1: 16 . 2 .
  //  y=0: . 8 . 2
  World::DestroyImmediate(s.root);
  s = Build();
  // The old manager was destroyed with its root, so the pointer has to be taken again from the new
  // side.
  m = s.manager;
  Fill(m, "2 . 16 2/. 4 . ./16 . 2 ./. 8 . 2");
  EXPECT_EQ(m->FindHighestNumber(), 16);
  // Ties go to the first block in scan order for the highest and to the last one for the lowest.
  EXPECT_EQ(m->FindHighestBlock(), 4);  // (0, 1) comes before (2, 3)
  EXPECT_EQ(m->FindLowestBlock(), 15);  // the last 2 in scan order: (3, 3)
  EXPECT_EQ(m->FindHighestExceptSelf(0, 1), 16);
  EXPECT_EQ(m->FindHighestBlockExceptSelf(0, 1), m->BlockAt(2, 3));
  EXPECT_EQ(m->FindHighestBlockExceptSelf(2, 3), m->BlockAt(0, 1));

  // Neighbours in the order above, left, below, right.
  EXPECT_EQ(m->FindBoarderSameBlocks(3, 3, 2), (std::array<bool, 4>{false, false, false, false}));
  EXPECT_EQ(m->FindBoarderSameBlocks(3, 2, 2), (std::array<bool, 4>{true, false, false, false}));
  EXPECT_EQ(m->FindBoarderSameBlocks(0, 0, 16), (std::array<bool, 4>{true, false, false, false}));
  EXPECT_EQ(m->FindBoarderSameBlocks(2, 0, 8), (std::array<bool, 4>{false, true, false, false}));
  // The number is passed in separately, so an empty cell can be asked about: a 2 at (2, 0) would
  // match the 2s above and to the right, while the 8 in the line before matched the left.
  EXPECT_EQ(m->FindBoarderSameBlocks(2, 0, 2), (std::array<bool, 4>{true, false, false, true}));
  EXPECT_EQ(m->FindBoarderSameBlocks(1, 1, 4), (std::array<bool, 4>{true, false, false, false}));
}

}  // namespace
}  // namespace qv::test
