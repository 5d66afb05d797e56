// quorvane-sim board: one merge board in the terminal, run by the real board and controller headless.
//
//   quorvane-sim board [--seed S] [--start "2 2 . ./. . . ./. . . ./. . . ."] [--energy N] [--moves LURD...]
//
// Without --moves the moves are read from standard input (U D L R in either case, or the terminal's arrow
// keys; X presses the sacrifice control; Q quits). After the start and after every move the grid is
// printed top row first, numbers or ".", then the energy; "2048" is printed when a block reaches it.
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "battle/BattleHooks.h"
#include "battle/BoardBuilder.h"
#include "battle/BoardGrid.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Input.h"
#include "platform/services/Log.h"
#include "SimArgs.h"

namespace qv {
namespace {

// The optionals tell an absent option from a given one: --energy 0 empties the energy while no
// --energy leaves the board's own, and an empty --moves plays nothing instead of reading standard
// input.
struct BoardArgs {
  std::uint64_t seed = 1;
  std::optional<std::string> moves;
  std::optional<std::string> start;
  std::optional<int> energy;
};

// Returns 2 for the callers that pass an error on; --help passes null, which leaves out the error
// line, and returns 0 itself.
int Usage(const char* why) {
  if (why) std::fprintf(stderr, "quorvane-sim board: %s\n", why);
  std::fprintf(
      stderr,
      "usage: quorvane-sim board [--seed S] [--start \"r3/r2/r1/r0\"] [--energy N] [--moves LURDX...]\n"
      "  rows top to bottom, cells separated by spaces, '.' for an empty cell\n"
      "  without --moves: read U D L R (or arrow keys), X = sacrifice, Q = quit from standard input\n");
  return 2;
}

// True only if the whole text is a number: "12a" stops early, and end == s catches empty text. out
// is written in either case, and range checks are left to the caller.
bool ParseInt(const char* s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s, &end, 10);
  return end && *end == '\0' && end != s;
}

// Holds the headless app and one board side, and drives them by key presses and fixed steps. The
// global hooks point back at this object, so only one session may exist at a time and it must stay
// where it was built.
class BoardSession {
 public:
  BoardSession(const BoardArgs& a, const BalanceSettings& balance) : app_(a.seed), balance_(balance) {
    auto& hooks = BattleHooks::Get();
    // Set before the board is built, so that the balance values are there for whatever asks for
    // them during construction.
    hooks.balance = [this]() -> const BalanceSettings& { return balance_; };
    hooks.endGame = [this](bool) { reached_ = true; };
    BoardSideOptions o;
    // The board is built inactive so that bStarted can be set before SetActive wakes it. With
    // --start the blocks are then placed by hand; without it one fixed step plays the opening.
    o.activate = false;
    side_ = BuildBoardSide(o);
    side_.manager->bStarted = a.start.has_value();
    side_.root->SetActive(true);
    if (a.start) {
      auto g = BoardGrid::Parse(*a.start);  // checked by the caller
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
          if (!g->At(x, y).Empty()) side_.manager->PlaceBlock(x, y, g->At(x, y).number);
    } else {
      World::StepFixed();  // the opening: two blocks
    }
    // Comes after the opening, so the given energy is what the first print shows.
    if (a.energy) side_.manager->SetEnergy(*a.energy);
  }
  // The hooks capture this and would otherwise outlive it.
  ~BoardSession() { BattleHooks::Reset(); }

  void Print(const std::string& title) {
    std::printf("%s\n", title.c_str());
    std::string grid = side_.manager->Snapshot().ToString();
    // The snapshot puts '/' between rows; each becomes a line break.
    for (char& c : grid)
      if (c == '/') c = '\n';
    std::printf("%s\nenergy %d\n", grid.c_str(), side_.manager->nEnergy);
    if (reached_) std::printf("2048\n");
    std::printf("\n");
    // Flushed at once, so that a program or person feeding moves one by one sees each result
    // before sending the next.
    std::fflush(stdout);
  }

  // One letter of input. Returns false once the battle is over.
  bool Apply(char letter) {
    HeroesManager* m = side_.manager;
    // Kept to tell afterwards whether the input changed anything.
    const std::string before = m->Snapshot().ToString();
    const int energy = m->nEnergy;
    if (letter == 'X' || letter == 'x') {
      side_.sacrifice->Press();
    } else {
      auto dir = MoveDirFromLetter(letter);
      // A letter that is no move is skipped without printing, and the session goes on.
      if (!dir) return true;
      // Indexed by the value of the move direction, so the order here must match that enum: Up,
      // Left, Down, Right.
      static constexpr Key kKey[] = {Key::Up, Key::Left, Key::Down, Key::Right};
      const Key key = kKey[static_cast<int>(*dir)];
      // The key is down for exactly one frame, so one letter makes one key press.
      Input::PressKey(key);
      app_.Frame();
      Input::ReleaseKey(key);
    }
    // Without this the comparison and the printed grid could show a board still in motion.
    Settle();
    const bool sacrifice = letter == 'X' || letter == 'x';
    std::string title =
        sacrifice ? "sacrifice" : std::string("move ") + MoveDirLetter(*MoveDirFromLetter(letter));
    // Nothing changed, so the title says why. The order decides between causes: a stuck board that
    // is also out of energy is reported as stuck.
    if (m->Snapshot().ToString() == before && m->nEnergy == energy) {
      if (sacrifice)
        title += " (offered only while the board is stuck)";
      else if (!m->bCanBlockMove)
        title += " (board stuck: X sacrifices the highest block)";
      else if (m->nEnergy <= 0)
        title += " (no energy)";
      else
        title += " (nothing moves)";
    }
    Print(title);
    return !reached_;
  }

 private:
  // Steps the world until no hero or block is moving or combining. An idle board takes no step,
  // and after 1000 steps it gives up, so a block that never comes to rest cannot hang the tool.
  void Settle() {
    for (int i = 0; i < 1000; ++i) {
      bool busy = side_.manager->bHeroMove;
      for (auto* b : side_.numBlockPool->GetComponentsInChildren<NumBlock>())
        busy = busy || b->isMove || b->isCombine;
      if (!busy) return;
      World::StepFixed();
    }
  }

  // Declared first, so it exists before the board is built and is destroyed after the other
  // members.
  HeadlessApp app_;
  BalanceSettings balance_;
  BoardSide side_;
  bool reached_ = false;
};

}  // namespace
}  // namespace qv

int RunBoardCommand(int argc, char** argv) {
  using namespace qv;
  BoardArgs a;
  for (int i = 0; i < argc; ++i) {
    std::string opt = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (opt == "--seed") {
      const char* v = value();
      long long n;
      if (!v || !ParseInt(v, n) || n < 0) return Usage("--seed needs a non-negative whole number");
      a.seed = static_cast<std::uint64_t>(n);
    } else if (opt == "--moves") {
      const char* v = value();
      if (!v) return Usage("--moves needs letters U, D, L, R (X: sacrifice)");
      a.moves = v;
      // All letters are checked before the first move is played; spaces may separate them.
      for (char c : *a.moves)
        if (c != ' ' && c != 'X' && c != 'x' && !MoveDirFromLetter(c))
          return Usage((std::string("--moves: '") + c + "' is not one of U, D, L, R, X").c_str());
    } else if (opt == "--start") {
      const char* v = value();
      if (!v) return Usage("--start needs a grid");
      std::string err;
      auto grid = BoardGrid::Parse(v, &err);
      if (!grid) return Usage(("--start: " + err).c_str());
      // A power of two has a single bit set: 8 passes, while 6 (binary 110) does not. The test for
      // less than 2 comes first and rules out 1 and negative numbers before the cast to unsigned.
      for (const BoardCell& c : grid->cells)
        if (!c.Empty() && (c.number < 2 || c.number > kMaxBlockNumber ||
                           !std::has_single_bit(static_cast<unsigned>(c.number))))
          return Usage(("--start: " + std::to_string(c.number) +
                        " is not a block number (a power of two from 2 to " +
                        std::to_string(kMaxBlockNumber) + ")")
                           .c_str());
      a.start = v;
    } else if (opt == "--energy") {
      const char* v = value();
      long long n;
      if (!v || !ParseInt(v, n) || n < 0 || n > 1000000000)
        return Usage("--energy needs a whole number from 0");
      a.energy = static_cast<int>(n);
    } else if (opt == "--help" || opt == "-h") {
      Usage(nullptr);
      return 0;
    } else {
      return Usage(("unknown option " + opt).c_str());
    }
  }

  sim::QuietLog();
  const BalanceSettings balance = BalanceSettings::LoadDefault();
  BoardSession session(a, balance);
  session.Print("start");
  if (a.moves) {
    // Letters after the end of the battle are not played.
    for (char c : *a.moves)
      if (c != ' ' && !session.Apply(c)) break;
    return 0;
  }
  // Interactive: letters, or the terminal's arrow keys (ESC [ A/B/C/D).
  int c;
  while ((c = std::getchar()) != EOF) {
    if (c == 'q' || c == 'Q') break;
    if (c == 27) {
      if (std::getchar() != '[') continue;
      // Turns the last byte of the sequence into a move letter, so ESC [ A is handled as U below.
      // For any other byte, continue goes on with the outer while loop and drops the sequence.
      switch (std::getchar()) {
        case 'A':
          c = 'U';
          break;
        case 'B':
          c = 'D';
          break;
        case 'C':
          c = 'R';
          break;
        case 'D':
          c = 'L';
          break;
        default:
          continue;
      }
    }
    // Line breaks and other stray characters are passed over here.
    if (c == 'x' || c == 'X' || MoveDirFromLetter(static_cast<char>(c)))
      if (!session.Apply(static_cast<char>(c))) break;
  }
  return 0;
}
