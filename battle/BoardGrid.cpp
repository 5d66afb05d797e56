/*
 * Computes moves on plain numbers, apart from any game object. Every direction is reduced to the
 * same problem, four lines read from the wall outward, by a table of cell indices built at compile
 * time. PlanMove changes the grid while it records steps, so each pass sees the result of the one
 * before. Merged cells keep their old number and a flag until CompleteMerges doubles them. The
 * text conversions let a grid be written and read back top row first, although y counts from the
 * bottom.
 */
#include "battle/BoardGrid.h"

#include <charconv>
#include <vector>

namespace qv {
namespace {

// kLine[dir][line][pos]: the cell index of position `pos` (0 = at the wall) on line `line`. For left and
// right a line is a row y = line, for up and down a column x = line.
constexpr std::array<std::array<std::array<std::int8_t, 4>, 4>, 4> MakeLines() {
  std::array<std::array<std::array<std::int8_t, 4>, 4>, 4> t{};
  for (int l = 0; l < 4; ++l)
    for (int p = 0; p < 4; ++p) {
      t[static_cast<int>(MoveDir::Left)][l][p] = static_cast<std::int8_t>(l * 4 + p);
      t[static_cast<int>(MoveDir::Right)][l][p] = static_cast<std::int8_t>(l * 4 + (3 - p));
      t[static_cast<int>(MoveDir::Down)][l][p] = static_cast<std::int8_t>(p * 4 + l);
      t[static_cast<int>(MoveDir::Up)][l][p] = static_cast<std::int8_t>((3 - p) * 4 + l);
    }
  return t;
}
constexpr auto kLine = MakeLines();

// Counts steps even when `out` is null, so a caller can ask whether a move changes anything
// without a buffer. There is no bounds check: a non-null `out` needs room for kMaxBoardSteps
// entries.
struct Emitter {
  BoardStep* out;
  int count = 0;
  void Add(BoardStep::Kind kind, int from, int to) {
    if (out) {
      BoardStep& s = out[count];
      s.kind = kind;
      s.fromX = static_cast<std::int8_t>(from % 4);
      s.fromY = static_cast<std::int8_t>(from / 4);
      s.toX = static_cast<std::int8_t>(to % 4);
      s.toY = static_cast<std::int8_t>(to / 4);
    }
    ++count;
  }
};

// The flags stop a block from merging twice in one move, and keep a block still completing an
// earlier merge out of a new one. Callers rule out empty cells first, as two of them would compare
// equal.
inline bool CanMerge(const BoardCell& a, const BoardCell& b) {
  return a.number == b.number && !a.combining && !b.combining;
}

}  // namespace

bool BoardGrid::operator==(const BoardGrid& o) const {
  for (int i = 0; i < kBoardCells; ++i)
    if (cells[i].number != o.cells[i].number || cells[i].combining != o.cells[i].combining) return false;
  return true;
}

// Example toward Left, row "2 2 4 4": pass 2 merges the 2s and slides both 4s one cell, giving "2*
// 4 4 .", and pass 3 merges the 4s, giving "2* 4* . .". That is four steps, and CompleteMerges
// turns the row into "4 8 . .".
int PlanMove(BoardGrid& grid, MoveDir dir, BoardStep* out) {
  Emitter e{out};
  auto& lines = kLine[static_cast<int>(dir)];
  auto& c = grid.cells;

  // Pass 1: slide every block to the empty cell nearest the wall.
  for (int l = 0; l < 4; ++l) {
    const auto& line = lines[l];
    for (int p = 1; p < 4; ++p) {
      if (c[line[p]].Empty()) continue;
      // Blocks are taken from the wall outward and q rises from the wall, so order is kept: ". 2 .
      // 4" becomes "2 4 . ." with two slides.
      for (int q = 0; q < p; ++q)
        if (c[line[q]].Empty()) {
          c[line[q]] = c[line[p]];
          c[line[p]] = {};
          e.Add(BoardStep::Kind::Slide, line[p], line[q]);
          break;
        }
    }
  }
  // Pass 2: first merge from the wall, then close the gap it leaves.
  for (int l = 0; l < 4; ++l) {
    const auto& line = lines[l];
    for (int p = 0; p < 3; ++p) {
      BoardCell& nearer = c[line[p]];
      BoardCell& farther = c[line[p + 1]];
      // Pass 1 packed the line, so an empty farther cell means that no block lies beyond it.
      if (farther.Empty()) break;
      // Reached only after a merge at an earlier position emptied this cell. Each slide hands the
      // gap on to the next position, so a line merges at most once in this pass.
      if (nearer.Empty()) {
        nearer = farther;
        farther = {};
        e.Add(BoardStep::Kind::Slide, line[p + 1], line[p]);
      } else if (CanMerge(nearer, farther)) {
        nearer.combining = true;
        farther = {};
        e.Add(BoardStep::Kind::Merge, line[p + 1], line[p]);
      }
    }
  }
  // Pass 3: a second merge further from the wall; nothing is left behind it to close up.
  for (int l = 0; l < 4; ++l) {
    const auto& line = lines[l];
    for (int p = 0; p < 3; ++p) {
      BoardCell& nearer = c[line[p]];
      BoardCell& farther = c[line[p + 1]];
      // Only a line of four blocks forming two pairs merges here: the first pair is flagged
      // already, and the second has slid to positions 1 and 2.
      if (!nearer.Empty() && !farther.Empty() && CanMerge(nearer, farther)) {
        nearer.combining = true;
        farther = {};
        e.Add(BoardStep::Kind::Merge, line[p + 1], line[p]);
      }
    }
  }
  return e.count;
}

// Clearing the flag along with the doubling makes a second call harmless: 2* becomes 4 and then
// stays 4.
void CompleteMerges(BoardGrid& grid) {
  for (auto& cell : grid.cells)
    if (cell.combining) {
      cell.number = DoubledBlockNumber(cell.number);
      cell.combining = false;
    }
}

// Looking right and up is enough, because each neighbouring pair is met once from its left or
// lower cell. Pending flags are ignored; only numbers are compared.
bool CanMove(const BoardGrid& grid) {
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const BoardCell& a = grid.At(x, y);
      if (a.Empty()) return true;
      if (x < 3 && !grid.At(x + 1, y).Empty() && grid.At(x + 1, y).number == a.number) return true;
      if (y < 3 && !grid.At(x, y + 1).Empty() && grid.At(x, y + 1).number == a.number) return true;
    }
  return false;
}

// `error` is written only on failure. Cells are split first and converted afterwards, so a wrong
// row count is reported before a bad cell.
std::optional<BoardGrid> BoardGrid::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<BoardGrid> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Starts with one row so that the first cell has a place to go. Empty rows at the end are
  // dropped below, so a trailing line break is accepted, but a leading one counts as a row.
  std::vector<std::vector<std::string_view>> rows(1);
  std::size_t i = 0;
  while (i < text.size()) {
    char ch = text[i];
    if (ch == '/' || ch == '\n') {
      rows.emplace_back();
      ++i;
    } else if (ch == ' ' || ch == '\t' || ch == '\r' || ch == ',') {
      ++i;
    } else {
      std::size_t j = i;
      while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '/' && text[j] != '\n' &&
             text[j] != '\r' && text[j] != ',')
        ++j;
      rows.back().push_back(text.substr(i, j - i));
      i = j;
    }
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  if (rows.size() != 4) return fail("expected 4 rows, found " + std::to_string(rows.size()));
  BoardGrid g;
  for (int r = 0; r < 4; ++r) {
    if (rows[r].size() == 1 && rows[r][0] == ".") continue;  // "." alone: an empty row
    if (rows[r].size() != 4)
      return fail("row " + std::to_string(r + 1) + ": expected 4 cells, found " +
                  std::to_string(rows[r].size()));
    const int y = 3 - r;  // the text starts with the top row
    for (int x = 0; x < 4; ++x) {
      std::string_view tok = rows[r][x];
      if (tok == ".") continue;
      bool pending = false;
      if (!tok.empty() && tok.back() == '*') {
        pending = true;
        tok.remove_suffix(1);
      }
      int n = 0;
      auto [ptr, ec] = std::from_chars(tok.data(), tok.data() + tok.size(), n);
      // ec catches text without digits (a lone "*" too) and values beyond int, the pointer test
      // catches leftovers as in "4x", and the last test refuses 0 and negatives.
      if (ec != std::errc() || ptr != tok.data() + tok.size() || n <= 0)
        return fail("row " + std::to_string(r + 1) + ": '" + std::string(rows[r][x]) +
                    "' is not a number or '.'");
      g.At(x, y) = {n, pending};
    }
  }
  return g;
}

// With `markPending`, a grid of positive numbers survives a round trip through Parse; without it,
// pending merges are lost.
std::string BoardGrid::ToString(bool markPending) const {
  std::string s;
  for (int y = 3; y >= 0; --y) {
    for (int x = 0; x < 4; ++x) {
      const BoardCell& c = At(x, y);
      if (c.Empty()) {
        s += '.';
      } else {
        s += std::to_string(c.number);
        if (markPending && c.combining) s += '*';
      }
      if (x < 3) s += ' ';
    }
    if (y > 0) s += '/';
  }
  return s;
}

char MoveDirLetter(MoveDir dir) {
  switch (dir) {
    case MoveDir::Up:
      return 'U';
    case MoveDir::Left:
      return 'L';
    case MoveDir::Down:
      return 'D';
    case MoveDir::Right:
      return 'R';
  }
  return '?';
}

std::optional<MoveDir> MoveDirFromLetter(char c) {
  switch (c) {
    case 'U':
    case 'u':
      return MoveDir::Up;
    case 'L':
    case 'l':
      return MoveDir::Left;
    case 'D':
    case 'd':
      return MoveDir::Down;
    case 'R':
    case 'r':
      return MoveDir::Right;
    default:
      return std::nullopt;
  }
}

}  // namespace qv
