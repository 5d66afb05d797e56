// The real board: moves on blocks, their travel and merge completion, hero hand-over, energy, the end.
#include "battle/BattleLayout.h"
#include "platform/engine/Scene.h"
#include "tests/battle/BoardTestSupport.h"

namespace qv::test {
namespace {

// Rows 1-3 that can neither slide nor merge in any direction (rows differ from their neighbours too),
// so a test can watch row 0 alone.
const std::string kStuckTop = "4 8 4 8/8 4 8 4/4 8 4 8/";

using BoardMoves = BoardTest;

TEST_F(BoardMoves, EachDirectionGivesTheGridRuleResultPlusOneNewBlock) {
  const std::string start = "2 2 4 ./. 4 . 4/8 8 8 ./2 4 4 2";
  for (MoveDir d : {MoveDir::Left, MoveDir::Right, MoveDir::Up, MoveDir::Down}) {
    SCOPED_TRACE(std::string(1, MoveDirLetter(d)));
    BoardSide s = Build();
    Fill(s.manager, start);
    BoardGrid want = *BoardGrid::Parse(start);
    PlanMove(want, d, nullptr);
    CompleteMerges(want);

    const int energy = s.manager->nEnergy;
    s.manager->MoveToward(d);
    Settle(s.manager);
    BoardGrid got = s.manager->Snapshot();
    int extra = 0;
    for (int i = 0; i < kBoardCells; ++i) {
      if (want.cells[i].Empty() && !got.cells[i].Empty()) {
        ++extra;  // the new block
        EXPECT_TRUE(got.cells[i].number == 2 || got.cells[i].number == 4);
        continue;
      }
      EXPECT_EQ(got.cells[i].number, want.cells[i].number) << "cell " << i;
    }
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(s.manager->nEnergy, energy - 1);
    EXPECT_EQ(s.energyLabel->text, std::to_string(energy - 1));
    // Every block stands on its cell's anchor and knows its cell.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        if (NumBlock* b = s.manager->BlockAt(x, y)) {
          EXPECT_EQ(b->indexX, x);
          EXPECT_EQ(b->indexY, y);
          const Vector3 at = b->transform().position();
          const Vector3 want = s.root->transform.TransformPoint(layout::CellPosition(x, y));
          EXPECT_NEAR(at.x, want.x, 1e-4f);
          EXPECT_NEAR(at.y, want.y, 1e-4f);
        }
    World::DestroyImmediate(s.root);
  }
}

TEST_F(BoardMoves, BlocksTravelAtMoveSpeedAndTheMergeCompletesInALaterStep) {
  BoardSide s = Build();
  Fill(s.manager, kStuckTop + "2 . . 2");
  NumBlock* near = s.manager->BlockAt(0, 0);
  NumBlock* far = s.manager->BlockAt(3, 0);
  const Vector3 from = far->transform().position();

  s.manager->ToLeft();
  EXPECT_TRUE(s.manager->bHeroMove);
  EXPECT_EQ(s.manager->BlockAt(3, 0), nullptr);  // the farther block left the grid at once
  EXPECT_TRUE(near->isCombine);
  EXPECT_TRUE(far->isCombine);
  EXPECT_EQ(near->BlockNumber(), 2);  // not doubled before the blocks meet

  app_.FixedSteps(1);  // 50 units/s x 0.02 s = 1 unit per step
  EXPECT_NEAR(from.x - far->transform().position().x, 1.0f, 1e-4f);
  EXPECT_FALSE(s.manager->bHeroMove);  // no block left in the grid is moving
  EXPECT_EQ(near->BlockNumber(), 2);
  EXPECT_TRUE(near->isCombine);
  EXPECT_TRUE(far->isCombine);  // still merging away until it is removed

  const int steps = Settle(s.manager);
  EXPECT_GE(steps, 6);  // 7.2 units to travel
  EXPECT_EQ(near->BlockNumber(), 4);
  EXPECT_FALSE(near->isCombine);
  EXPECT_EQ(near->numberText->text, "4");
  app_.Frame();
  EXPECT_EQ(s.numBlockPool->childCount(), 14);  // 12 + the merged block + the new one
}

TEST_F(BoardMoves, APendingMergeTakesNoPartInTheNextMove) {
  struct Case {
    const char* addAfterFirstMove;  // row 0 cells placed while the merge at the wall is still pending
    const char* settled;
    bool changes;
  } cases[] = {
      {". 2 . .", "4 2 . .", false},  // the 2 next to the pending 2 does not merge with it
      {". 2 2 .", "4 4 . .", true},   // the blocks behind it still merge with each other
      {". . 2 .", "4 2 . .", true},   // and still slide
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.addAfterFirstMove);
    BoardSide s = Build();
    Fill(s.manager, kStuckTop + "2 2 . .");
    s.manager->ToLeft();
    // Take away the new block of the first move so that row 0 holds only what the case adds.
    for (int x = 1; x < 4; ++x)
      if (NumBlock* b = s.manager->BlockAt(x, 0)) {
        World::DestroyImmediate(b->gameObject());
        s.manager->BlocksOnBoard[0][x] = nullptr;
      }
    app_.FixedSteps(1);
    ASSERT_FALSE(s.manager->bHeroMove);
    ASSERT_TRUE(s.manager->BlockAt(0, 0)->isCombine);
    Fill(s.manager, std::string("./././") + c.addAfterFirstMove);

    const int energy = s.manager->nEnergy;
    const int blocks = BlockCount(s.manager);
    s.manager->ToLeft();
    EXPECT_EQ(s.manager->nEnergy, energy - (c.changes ? 1 : 0));
    EXPECT_EQ(BlockCount(s.manager),
              blocks + (c.changes ? 1 : 0) - (std::string(c.settled) == "4 4 . ." ? 1 : 0));
    Settle(s.manager);
    std::string row0 =
        s.manager->Snapshot().ToString().substr(s.manager->Snapshot().ToString().rfind('/') + 1);
    // Row 0 may also hold the new block in a cell the case leaves empty.
    auto want = BoardGrid::Parse(std::string("./././") + c.settled);
    for (int x = 0; x < 4; ++x)
      if (!want->At(x, 0).Empty()) {
        NumBlock* b = s.manager->BlockAt(x, 0);
        ASSERT_NE(b, nullptr) << row0;
        EXPECT_EQ(b->BlockNumber(), want->At(x, 0).number) << row0;
      }
    World::DestroyImmediate(s.root);
  }
}

TEST_F(BoardMoves, AMoveThatChangesNothingCostsNothingAndPlacesNoBlock) {
  BoardSide s = Build();
  Fill(s.manager, kStuckTop + "2 4 8 16");
  s.manager->ToLeft();
  EXPECT_FALSE(s.manager->bHeroMove);
  EXPECT_EQ(s.manager->nEnergy, 10);
  EXPECT_EQ(BlockCount(s.manager), 16);
  EXPECT_EQ(s.numBlockPool->childCount(), 16);
}

TEST_F(BoardMoves, MovesAreRefusedWhileAMoveRunsOrWithoutEnergy) {
  BoardSide s = Build();
  Fill(s.manager, ". . . ./. . . ./. . . ./. . . 2");
  s.manager->ToLeft();
  ASSERT_TRUE(s.manager->bHeroMove);
  s.manager->ToRight();  // ignored: the block is still travelling
  EXPECT_EQ(s.manager->nEnergy, 9);
  EXPECT_EQ(s.boardAnim->TriggerCount("shake"), 0);
  Settle(s.manager);
  EXPECT_EQ(s.manager->BlockAt(0, 0)->BlockNumber(), 2);

  s.manager->SetEnergy(0);
  const std::string before = Text(s.manager);
  s.manager->ToRight();
  EXPECT_EQ(Text(s.manager), before);
  EXPECT_TRUE(s.manager->alertEnergySwipe.IsRunning());
  EXPECT_EQ(s.boardAnim->TriggerCount("shake"), 1);
}

struct HandOver {
  const char* nearHero;  // hero on the block nearer the wall ("" none)
  const char* farHero;
  const char* survivor;  // hero object on the merged block afterwards ("" none)
};

TEST_F(BoardMoves, MergeHandsTheHeroOverOnlyToABlockWithout) {
  const HandOver cases[] = {
      {"", "Archer", "Archer(Clone)(Clone)"},  // a copy of the live hero, named after it
      {"Knight", "Archer", "Knight(Clone)"},   // both: the nearer keeps its own, the other is lost
      {"Knight", "", "Knight(Clone)"},
      {"", "", ""},
  };
  HeroData* archer = AddHero("Archer", HeroRarity::common);
  HeroData* knight = AddHero("Knight", HeroRarity::special);
  auto rec = [&](const std::string& n) { return n == "Archer" ? archer : n == "Knight" ? knight : nullptr; };
  for (const HandOver& c : cases) {
    SCOPED_TRACE(std::string(c.nearHero) + " <- " + c.farHero);
    HeroLog().clear();
    BoardSide s = Build();
    Fill(s.manager, kStuckTop + "2 2 . .");
    if (*c.nearHero) {
      ASSERT_NE(s.manager->PlaceHero(0, 0, rec(c.nearHero)), nullptr);
    }
    if (*c.farHero) {
      ASSERT_NE(s.manager->PlaceHero(1, 0, rec(c.farHero)), nullptr);
    }
    NumBlock* survivor = s.manager->BlockAt(0, 0);
    s.manager->ToLeft();
    Settle(s.manager);
    app_.Frame();  // removals happen at the frame's safe point

    BoardHero* h = survivor->Hero.get();
    if (!*c.survivor) {
      EXPECT_EQ(h, nullptr);
      EXPECT_EQ(CountLog("update:"), 0);
    } else {
      ASSERT_NE(h, nullptr);
      EXPECT_EQ(h->gameObject()->name, c.survivor);
      EXPECT_EQ(h->gameObject()->parent(), survivor->heroSlot);
      EXPECT_EQ(HeroLog().back(), std::string("update:") + c.survivor + ":4");
      EXPECT_EQ(survivor->heroSlot->childCount(), 1);
    }
    // The absorbed block's hero goes with its block, without dying.
    EXPECT_EQ(CountLog("death:"), 0);
    EXPECT_EQ(s.numBlockPool->GetComponentsInChildren<BoardHero>().size(), *c.survivor ? 1u : 0u);
    World::DestroyImmediate(s.root);
  }
}

TEST_F(BoardMoves, TheOpeningPlacesTwoBlocksOnTheFirstFixedStep) {
  synergy.doubleBlock = 100;
  BoardSideOptions o;
  o.activate = false;
  BoardSide s = BuildBoardSide(o);
  s.blockTemplate->GetComponent<NumBlock>()->blockNumberRatio = 4;  // left over from a skill
  s.root->SetActive(true);
  EXPECT_EQ(s.blockTemplate->GetComponent<NumBlock>()->blockNumberRatio, 1);
  EXPECT_EQ(BlockCount(s.manager), 0);
  EXPECT_EQ(HeroesManager::Instance(), s.manager);
  EXPECT_TRUE(s.manager->bPlayer);
  app_.FixedSteps(1);
  EXPECT_TRUE(s.manager->bStarted);
  EXPECT_EQ(BlockCount(s.manager), 2);
  EXPECT_EQ(s.manager->FindHighestNumber(), 4);  // the player's synergy chance of 100 %
  app_.FixedSteps(5);
  EXPECT_EQ(BlockCount(s.manager), 2);
}

TEST_F(BoardMoves, NewBlockNumberFollowsTheSideChance) {
  struct Case {
    bool player;
    int doubleBlock, opDoubleBlock;
    double fours;  // expected share of 4s
  } cases[] = {{true, 25, 100, 0.25}, {false, 100, 0, 0.0}, {false, 0, 100, 1.0}, {true, 0, 100, 0.0}};
  for (const Case& c : cases) {
    synergy.doubleBlock = c.doubleBlock;
    synergy.opDoubleBlock = c.opDoubleBlock;
    BoardSide s = Build(c.player);
    int fours = 0, total = 0;
    for (int round = 0; round < 100; ++round) {
      while (s.manager->SpawnEmptyBlock().x >= 0) {
      }
      EXPECT_EQ(s.manager->SpawnEmptyBlock(), (Vector2{-1, -1}));
      EXPECT_FALSE(s.manager->SpawnBlock());
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
          NumBlock* b = s.manager->BlockAt(x, y);
          fours += b->BlockNumber() == 4 ? 1 : 0;
          ++total;
          World::DestroyImmediate(b->gameObject());
          s.manager->BlocksOnBoard[y][x] = nullptr;
        }
    }
    EXPECT_NEAR(static_cast<double>(fours) / total, c.fours, 0.035) << c.player << " " << c.doubleBlock;
    World::DestroyImmediate(s.root);
  }
}

TEST_F(BoardMoves, ColourAndLabelFollowTheNumber) {
  BoardSide s = Build();
  Fill(s.manager, "./././2 4 8 4096");
  const auto& colors = s.blockTemplate->GetComponent<NumBlock>()->blockColors;
  ASSERT_EQ(colors.size(), 12u);
  NumBlock* two = s.manager->BlockAt(0, 0);
  EXPECT_EQ(two->curColor, colors[1]);
  EXPECT_EQ(two->numberText->color, two->textColors[0]);
  EXPECT_EQ(s.manager->BlockAt(1, 0)->numberText->color, two->textColors[0]);
  EXPECT_EQ(s.manager->BlockAt(2, 0)->numberText->color, two->textColors[1]);
  EXPECT_EQ(s.manager->BlockAt(2, 0)->curColor, colors[3]);
  EXPECT_EQ(s.manager->BlockAt(3, 0)->curColor, colors[0]);  // log2 4096 = 12 wraps around
}

TEST_F(BoardMoves, A2048BlockEndsTheBattleForItsSide) {
  for (bool player : {true, false}) {
    endGames.clear();
    BoardSide s = Build(player);
    Fill(s.manager, kStuckTop + "1024 1024 . .");
    s.manager->ToLeft();
    Settle(s.manager);
    ASSERT_EQ(endGames.size(), 1u);
    EXPECT_EQ(endGames[0], player);  // the opponent's 2048 is the player's loss
    World::DestroyImmediate(s.root);
  }
}

TEST_F(BoardMoves, MergingTheLargestBlocksStopsAtTheLimitAndStillEndsTheBattle) {
  BoardSide s = Build();
  Fill(s.manager, kStuckTop + "1073741824 1073741824 . .");
  s.manager->ToLeft();
  Settle(s.manager);
  EXPECT_EQ(s.manager->BlockAt(0, 0)->BlockNumber(), kMaxBlockNumber);
  EXPECT_EQ(s.manager->FindHighestNumber(), kMaxBlockNumber);
  ASSERT_EQ(endGames.size(), 1u) << "a block past 2048 ends the battle like 2048 itself";
  EXPECT_TRUE(endGames[0]);
}

TEST_F(BoardMoves, GameEndDestroysEveryBlockAndItsHero) {
  HeroData* archer = AddHero("Archer", HeroRarity::common);
  BoardSide s = Build();
  Fill(s.manager, "./././2 4 . 8");
  s.manager->PlaceHero(1, 0, archer);
  s.manager->GameEnd();
  EXPECT_EQ(BlockCount(s.manager), 0);
  EXPECT_EQ(CountLog("death:Archer(Clone)"), 1);
  app_.Frame();
  EXPECT_EQ(s.numBlockPool->childCount(), 0);
}

TEST_F(BoardMoves, ABlockRemovedMidMergeTakesItsTravellingPartnerAlong) {
  HeroData* archer = AddHero("Archer", HeroRarity::common);
  BoardSide s = Build();
  Fill(s.manager, kStuckTop + "2 . . 2");
  s.manager->PlaceHero(3, 0, archer);
  s.manager->ToLeft();
  app_.FixedSteps(1);  // the partner is still on its way
  s.manager->GameEnd();
  app_.Frame();
  EXPECT_EQ(s.numBlockPool->childCount(), 0);  // no orphan block (with its hero) left on the screen
}

TEST_F(BoardMoves, APartnerThatVanishesDoesNotBlockTheSurvivorForever) {
  BoardSide s = Build();
  Fill(s.manager, kStuckTop + "2 . . 2");
  NumBlock* far = s.manager->BlockAt(3, 0);
  NumBlock* near = s.manager->BlockAt(0, 0);
  s.manager->ToLeft();
  World::DestroyImmediate(far->gameObject());  // a skill removed it on the way
  app_.FixedSteps(1);
  EXPECT_FALSE(near->isCombine);
  EXPECT_EQ(near->BlockNumber(), 2);
}

TEST_F(BoardMoves, InTheSoloSceneTheLastMoveStartsTheNextWave) {
  int waves = 0;
  BattleHooks::Get().startSoloWave = [&](HeroesManager&) {
    ++waves;
    return 7;
  };
  BoardSide s;
  SceneManager::Register("SoloGame", [&] { s = Build(); });
  SceneManager::LoadScene("SoloGame");
  ASSERT_NE(s.manager, nullptr);
  Fill(s.manager, "./././. . . 2");
  s.manager->SetEnergy(2);
  s.manager->ToLeft();
  EXPECT_EQ(waves, 0);
  Settle(s.manager);
  s.manager->ToRight();
  EXPECT_EQ(waves, 1);
  EXPECT_EQ(s.manager->nEnergy, 7);
  EXPECT_EQ(s.energyLabel->text, "7");
  SceneManager::ClearRegistry();
}

TEST_F(BoardMoves, MergesVibrateOnlyOnThePlayersBoardWithVibrationOn) {
  struct Case {
    bool player, on;
    int want;
  } cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}};
  for (const Case& c : cases) {
    vibrations = 0;
    BattleHooks::Get().vibrateOn = [on = c.on] { return on; };
    BoardSide s = Build(c.player);
    Fill(s.manager, "./././2 2 . .");
    s.manager->ToLeft();
    EXPECT_EQ(vibrations, c.want);
    World::DestroyImmediate(s.root);
  }
}

}  // namespace
}  // namespace qv::test
