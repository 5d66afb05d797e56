// The merge rules of one move on the bare grid, in all four directions.
#include <gtest/gtest.h>

#include "battle/BoardGrid.h"

namespace qv {
namespace {

// Cell of position `p` (0 = at the wall) on line `l`, worked out independently of the code under test.
std::pair<int, int> CellOf(MoveDir d, int l, int p) {
  switch (d) {
    case MoveDir::Left:
      return {p, l};
    case MoveDir::Right:
      return {3 - p, l};
    case MoveDir::Down:
      return {l, p};
    case MoveDir::Up:
      return {l, 3 - p};
  }
  return {0, 0};
}

// A line as written from the wall outward: "2 2 4 ." means 2 at the wall. "2*" is a pending merge.
std::array<BoardCell, 4> Line(const std::string& text) {
  auto g = BoardGrid::Parse(text + "/. . . ./. . . ./. . . .");
  EXPECT_TRUE(g.has_value()) << text;
  return {g->At(0, 3), g->At(1, 3), g->At(2, 3), g->At(3, 3)};
}

struct LineCase {
  const char* before;     // from the wall outward
  const char* afterMove;  // right after the move: pending merges marked, numbers not doubled yet
  const char* settled;    // once every merge completed
};

// Each case is the usual rule written for a move toward the wall on the left.
const LineCase kLineCases[] = {
    {"2 2 2 2", "2* 2* . .", "4 4 . ."},
    {"4 4 2 2", "4* 2* . .", "8 4 . ."},
    {"2 2 4 .", "2* 4 . .", "4 4 . ."},  // the new 4 does not merge again
    {"2 4 4 2", "2 4* 2 .", "2 8 2 ."},
    {"8 8 8 .", "8* 8 . .", "16 8 . ."},
    {". . . 2", "2 . . .", "2 . . ."},
    {"2 . 2 .", "2* . . .", "4 . . ."},
    {". 4 . 4", "4* . . .", "8 . . ."},
    {"2 . 2 2", "2* 2 . .", "4 2 . ."},
    {"4 2 2 4", "4 2* 4 .", "4 4 4 ."},
    {"2 4 8 16", "2 4 8 16", "2 4 8 16"},  // nothing moves
    // A block still completing an earlier merge takes no part in merges, but still slides.
    {"2* 2 . .", "2* 2 . .", "4 2 . ."},
    {"2* . 2 .", "2* 2 . .", "4 2 . ."},
    {"2* 2 2 .", "2* 2* . .", "4 4 . ."},
    {". 2* 2 .", "2* 2 . .", "4 2 . ."},
};

class MoveCases : public ::testing::TestWithParam<MoveDir> {};

TEST_P(MoveCases, EveryLineFollowsTheRuleTowardTheWall) {
  const MoveDir d = GetParam();
  for (const LineCase& c : kLineCases) {
    for (int l = 0; l < 4; ++l) {
      SCOPED_TRACE(std::string(c.before) + " on line " + std::to_string(l) + " toward " + MoveDirLetter(d));
      BoardGrid g;
      auto before = Line(c.before);
      for (int p = 0; p < 4; ++p) {
        auto [x, y] = CellOf(d, l, p);
        g.At(x, y) = before[p];
      }
      std::array<BoardStep, kMaxBoardSteps> steps;
      const int n = PlanMove(g, d, steps.data());
      EXPECT_EQ(n == 0, std::string(c.before) == c.afterMove);

      auto check = [&](const std::string& want) {
        auto expect = Line(want);
        BoardGrid wantGrid;
        for (int p = 0; p < 4; ++p) {
          auto [x, y] = CellOf(d, l, p);
          wantGrid.At(x, y) = expect[p];
        }
        EXPECT_EQ(g.ToString(true), wantGrid.ToString(true));
      };
      check(c.afterMove);
      CompleteMerges(g);
      check(c.settled);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllDirections, MoveCases,
                         ::testing::Values(MoveDir::Left, MoveDir::Right, MoveDir::Up, MoveDir::Down),
                         [](const auto& info) { return std::string(1, MoveDirLetter(info.param)); });

TEST(BoardGrid, WholeBoardMovesEachLineOnItsOwn) {
  auto g = BoardGrid::Parse("2 2 4 ./. 4 . 4/8 8 8 ./2 4 4 2");
  ASSERT_TRUE(g);
  PlanMove(*g, MoveDir::Left, nullptr);
  CompleteMerges(*g);
  EXPECT_EQ(g->ToString(), "4 4 . ./8 . . ./16 8 . ./2 8 2 .");

  auto up = BoardGrid::Parse("2 . . 4/2 . . 4/4 . . 2/4 . . 2");
  PlanMove(*up, MoveDir::Up, nullptr);
  CompleteMerges(*up);
  EXPECT_EQ(up->ToString(), "4 . . 8/8 . . 4/. . . ./. . . .");
}

TEST(BoardGrid, StepsAreTheCallsInPassOrder) {
  // Pass 1 slides the far 2 next to the 4; pass 2 merges the pair at the wall, then closes the gap.
  auto g = BoardGrid::Parse(". . . ./. . . ./. . . ./2 2 . 4");
  std::array<BoardStep, kMaxBoardSteps> s;
  ASSERT_EQ(PlanMove(*g, MoveDir::Left, s.data()), 3);
  auto is = [](const BoardStep& st, BoardStep::Kind k, int fx, int tx) {
    return st.kind == k && st.fromX == fx && st.toX == tx && st.fromY == 0 && st.toY == 0;
  };
  EXPECT_TRUE(is(s[0], BoardStep::Kind::Slide, 3, 2));
  EXPECT_TRUE(is(s[1], BoardStep::Kind::Merge, 1, 0));
  EXPECT_TRUE(is(s[2], BoardStep::Kind::Slide, 2, 1));
}

TEST(BoardGrid, CanMoveNeedsAGapOrEqualNeighbours) {
  EXPECT_FALSE(CanMove(*BoardGrid::Parse("2 4 2 4/4 2 4 2/2 4 2 4/4 2 4 2")));
  EXPECT_TRUE(CanMove(*BoardGrid::Parse("2 4 2 4/4 2 4 2/2 4 2 4/4 2 4 .")));
  EXPECT_TRUE(CanMove(*BoardGrid::Parse("2 4 2 4/4 2 4 2/2 4 2 4/4 2 4 4")));  // horizontal pair
  EXPECT_TRUE(CanMove(*BoardGrid::Parse("2 4 2 4/4 2 4 2/2 4 2 2/4 2 4 2")));  // vertical pair
}

TEST(BoardGrid, MergesStopAtTheLargestBlockNumber) {
  auto g = BoardGrid::Parse("1073741824 1073741824 . ./. . . ./. . . ./. . . .");
  ASSERT_TRUE(g);
  PlanMove(*g, MoveDir::Left, nullptr);
  CompleteMerges(*g);
  EXPECT_EQ(g->At(0, 3).number, kMaxBlockNumber);
  EXPECT_EQ(kMaxBlockNumber, 1 << 30);
}

TEST(BoardGrid, ParseRejectsMalformedText) {
  std::string err;
  EXPECT_FALSE(BoardGrid::Parse("2 2 . ./. . . ./. . . .", &err));
  EXPECT_NE(err.find("4 rows"), std::string::npos);
  EXPECT_FALSE(BoardGrid::Parse("2 2 ./. . . ./. . . ./. . . .", &err));
  EXPECT_NE(err.find("row 1"), std::string::npos);
  EXPECT_FALSE(BoardGrid::Parse("2 x . ./. . . ./. . . ./. . . .", &err));
  EXPECT_FALSE(BoardGrid::Parse("2 -4 . ./. . . ./. . . ./. . . .", &err));
  auto g = BoardGrid::Parse("2 . . .\n. . . .\n. . . .\n. . . 1024");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->At(0, 3).number, 2);
  EXPECT_EQ(g->At(3, 0).number, 1024);
  EXPECT_EQ(g->ToString(), "2 . . ./. . . ./. . . ./. . . 1024");
}

}  // namespace
}  // namespace qv
