#include <array>

#include "FlowTestSupport.h"
#include "battle/OpponentPace.h"

namespace qv::test {
namespace {

HeroData Hero(HeroRarity r, int level) {
  HeroData h;
  h.heroRarity = r;
  h.level = level;
  return h;
}

TEST(OpponentPace, PauseBoundsFollowRankEnergyAndMode) {
  struct Case {
    int league;
    int energy;
    GameMode mode;
    float low, high;
  } cases[] = {
      {0, 0, GameMode::Standard, 7.5f, 16.0f},  // Beginner, no energy: the longest waits
      {0, 9, GameMode::Standard, 0.75f, 1.6f},
      {7, 4, GameMode::Standard, 0.1f, 0.4f},  // Challenger
      {7, 4, GameMode::DoubleEnergy, 0.075f, 0.1f},
      {8, 0, GameMode::Standard, 8.5f, 18.0f},  // Heroes league: paced like rank 8, the slowest
  };
  for (const Case& c : cases) {
    auto [low, high] = PauseBounds(static_cast<float>(RankForLeague(c.league, false)), c.energy, c.mode);
    EXPECT_NEAR(low, c.low, 1e-5) << c.league << "/" << c.energy;
    EXPECT_NEAR(high, c.high, 1e-5) << c.league << "/" << c.energy;
  }
  const int ranks[] = {7, 6, 5, 4, 3, 2, 1, 0, 8};
  for (int league = 0; league <= 8; ++league) EXPECT_EQ(RankForLeague(league, false), ranks[league]);
  EXPECT_EQ(RankForLeague(8, true), 7) << "the tutorial's opponent";
}

TEST(OpponentPace, ConsideredMoveShareFollowsTheDeckLevel) {
  struct Case {
    std::array<int, 6> levels;
    int considered;  // of the ten values of r
  } cases[] = {
      {{1, 1, 1, 1, 1, 1}, 1},        {{6, 6, 6, 6, 6, 6}, 6},        {{10, 10, 10, 10, 10, 9}, 9},  // sum 59
      {{10, 10, 10, 10, 10, 10}, 10}, {{11, 11, 11, 11, 11, 11}, 10},
  };
  for (const Case& c : cases) {
    std::array<HeroData, 6> heroes;
    HeroesListData deck;
    for (int i = 0; i < 6; ++i) {
      heroes[static_cast<size_t>(i)] = Hero(HeroRarity::common, c.levels[static_cast<size_t>(i)]);
      deck.Add(&heroes[static_cast<size_t>(i)]);
    }
    const float avg = AvgLevelOf(deck);
    int n = 0;
    for (int r = 0; r < 10; ++r) n += IsConsideredMove(avg, r) ? 1 : 0;
    EXPECT_EQ(n, c.considered) << "level sum " << avg;
  }
  EXPECT_NEAR(RankForDeck(0.0002f), 7.0f / 11.0f, 1e-3);
}

TEST(OpponentPace, HeroValueByRarity) {
  EXPECT_EQ(ComputeHeroValue(Hero(HeroRarity::special, 3), 16), 64.0f);
  EXPECT_EQ(ComputeHeroValue(Hero(HeroRarity::legendary, 1), 2), 11.5f);
  EXPECT_EQ(ComputeHeroValue(Hero(HeroRarity::common, 11), 4), 16.0f);
}

// `heroCells` lists the cells (x, y) carrying a hero of the given rarity and level.
struct DirCase {
  const char* board;  // top row first
  std::vector<std::pair<int, int>> heroCells;
  int dir;
};

TEST(OpponentPace, BestDirectionKeepsTheMostHeroValue) {
  const HeroData special = Hero(HeroRarity::special, 3);
  const DirCase cases[] = {
      // A hero on 16 with an equal block on its right: pushing right-to-left keeps it -> left (1).
      {"16 16 . ./. . . ./. . . ./. . . .", {{0, 3}}, 1},
      // The same pair with the hero on the right block: push left-to-right -> right (3).
      {"16 16 . ./. . . ./. . . ./. . . .", {{1, 3}}, 3},
      // An equal block below the hero: push it up -> up (0).
      {"8 . . ./8 . . ./. . . ./. . . .", {{0, 3}}, 0},
      // Equal value up and left (the hero has equal neighbours right and below): the lower number wins.
      {"4 4 . ./4 . . ./. . . ./. . . .", {{0, 3}}, 0},
      // No hero next to an equal block: nothing worth more than 1.
      {"2 4 . ./8 16 . ./. . . ./. . . .", {{0, 3}, {1, 2}}, -1},
      {"2 2 . ./. . . ./. . . ./. . . .", {}, -1},
  };
  for (const DirCase& c : cases) {
    auto grid = BoardGrid::Parse(c.board);
    ASSERT_TRUE(grid) << c.board;
    std::array<const HeroData*, kBoardCells> heroes{};
    for (auto [x, y] : c.heroCells) heroes[static_cast<size_t>(y * 4 + x)] = &special;
    EXPECT_EQ(ComputeBestDir(*grid, heroes), c.dir) << c.board;
  }
}

using OpponentBoard = FlowTest;

TEST_F(OpponentBoard, PlaysItsOwnMovesAndStopsWithoutEnergy) {
  gm->currentGameInfo = GameInfo(GameType::Exploration, PlayType::PVP, GameMode::Standard, 1, "x",
                                 ExploreGroup::Expedition, 1.0f);
  Boards(/*opponentPlays=*/true);
  auto* ctl = dynamic_cast<OpBoardController*>(op.controller);
  ASSERT_NE(ctl, nullptr);
  EXPECT_EQ(OpHeroesManager::Instance(), op.manager);
  EXPECT_EQ(HeroesManager::Instance(), me.manager) << "the opponent never takes the player's instance";
  EXPECT_FALSE(op.manager->bPlayer);
  EXPECT_EQ(op.manager->nEnergy, kOpponentStartEnergy);
  app.Seconds(120);
  EXPECT_EQ(op.manager->nEnergy, 0) << "every energy was spent on moves";
  const BoardGrid before = op.manager->Snapshot();
  app.Seconds(30);
  EXPECT_EQ(op.manager->Snapshot(), before) << "no energy: it only waits";
}

}  // namespace
}  // namespace qv::test
