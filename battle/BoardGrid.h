#pragma once
// The merge rules of one move on a bare 4x4 grid of numbers: no objects, no allocation.
//
// Index
//   MoveDir        the four walls, numbered as the opponent's controller numbers them
//   BoardCell      one cell: number (0 = empty) and the pending-merge flag
//   BoardGrid      16 cells, index y * 4 + x (x = column from the left, y = row from the bottom);
//                  Parse / ToString for the plain-text form "2 2 . ./. . . ./. . . ./. . . ." (top row
//                  first, "." empty, a trailing "*" marks a block still completing a merge)
//   BoardStep      one call the board makes on its blocks: a slide, or a merge
//   PlanMove       the three passes of one move; fills the steps and applies them to the grid
//   CompleteMerges what the blocks do a few fixed steps later: double every pending merge
//   CanMove        an empty cell or two equal orthogonal neighbours exist
//
// HeroesManager runs PlanMove on a snapshot of its blocks and replays the steps on them in order; the
// grid after PlanMove is therefore exactly what the board holds after the move (a merged pair is one
// cell marked `combining`, its number not yet doubled).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

enum class MoveDir : int { Up = 0, Left = 1, Down = 2, Right = 3 };

inline constexpr int kBoardSize = 4;
inline constexpr int kBoardCells = kBoardSize * kBoardSize;
// The largest block number: a merge of two such blocks stays at it instead of leaving the int range
// (any block of 2048 or more ends the battle anyway).
inline constexpr int kMaxBlockNumber = 1 << 30;

// The number a merge of two blocks of `n` makes, stopping at kMaxBlockNumber.
constexpr int DoubledBlockNumber(int n) { return n >= kMaxBlockNumber / 2 ? kMaxBlockNumber : n * 2; }

struct BoardCell {
  int number = 0;          // 0 = empty
  bool combining = false;  // the block takes part in a merge that has not completed
  bool Empty() const { return number == 0; }
};

struct BoardGrid {
  std::array<BoardCell, kBoardCells> cells{};

  BoardCell& At(int x, int y) { return cells[static_cast<std::size_t>(y * kBoardSize + x)]; }
  const BoardCell& At(int x, int y) const { return cells[static_cast<std::size_t>(y * kBoardSize + x)]; }
  bool operator==(const BoardGrid& o) const;

  // Rows top to bottom separated by '/' or a line break, cells by spaces. Accepts "2", ".", "4*"; a row
  // written as a single "." is empty.
  // nullopt when the text is not four rows of four cells of positive numbers or ".".
  static std::optional<BoardGrid> Parse(std::string_view text, std::string* error = nullptr);
  // The same form, rows joined by '/', cells by single spaces; no '*' unless `markPending`.
  std::string ToString(bool markPending = false) const;
};

struct BoardStep {
  enum class Kind : std::uint8_t { Slide, Merge };
  Kind kind = Kind::Slide;
  std::int8_t fromX = 0, fromY = 0, toX = 0, toY = 0;
};

// Upper bound on the steps of one move: each pass emits at most three per line.
inline constexpr int kMaxBoardSteps = 3 * 3 * kBoardSize;

// One move toward `dir`. Writes the steps in the order the board must make them into `out` (may be
// null) and returns their count; 0 means the move changes nothing. Slide: the block moves and its cell
// changes. Merge: the block farther from the wall travels onto the nearer one and leaves the grid; the
// nearer one is marked combining and keeps its number until CompleteMerges.
int PlanMove(BoardGrid& grid, MoveDir dir, BoardStep* out);

void CompleteMerges(BoardGrid& grid);

bool CanMove(const BoardGrid& grid);

char MoveDirLetter(MoveDir dir);
std::optional<MoveDir> MoveDirFromLetter(char c);

}  // namespace qv
