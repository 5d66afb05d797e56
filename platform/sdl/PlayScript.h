#pragma once
// Play scripts: a journey through the real window written as lines of text, run by
// `quorvane --play SCRIPT` (PlayDriver.h). One command per line:
//
//   # a comment (only whole lines; a text may contain '#')
//   tap X Y                 press and release at X, Y
//   swipe X1 Y1 X2 Y2       press at X1 Y1, drag to X2 Y2 over 6 frames, release
//   key NAME                press and release a key: left right up down space escape enter backspace
//                           tab f12 p
//   type TEXT               type TEXT (UTF-8) into the focused field
//   wait SECONDS            let SECONDS of game time pass (frames of 1/60 s)
//   frames N                let N frames pass
//   shot NAME               save the next frame as NAME.png in the --screenshot-dir folder (skipped
//                           without one); NAME: letters, digits, '-', '_', '.'
//   tap-text TEXT           tap the topmost control whose label shows TEXT and takes input
//   expect-text TEXT        fail unless a shown label shows TEXT
//   expect-no-text TEXT     fail unless no shown label shows TEXT (waits for it to go)
//   expect-scene NAME       fail unless the scene NAME is the active one
//   expect-fit              fail when a shown label's text does not fit its box (after shrinking, where
//                           the label shrinks to fit), measured with the fonts that draw it
//   expect-glyphs           fail when a text drawn since the start (or the last expect-glyphs) had a
//                           character no font could draw
//   timeout SECONDS         how long tap-text / expect-text / expect-no-text / expect-scene wait
//                           (default 10)
//   scene NAME              switch to the scene NAME at once (a screen under test without its road);
//                           fails when the game leaves it within its first frames (the menu sends a
//                           signed-out player to the name entry)
//   locale CODE             select a language as the settings screen does, for this run only: en en-GB
//                           fr-FR de ko es-ES ru zh it pt pl ja th
//   restart                 end the game and start it again on the same data folder (a returning player)
//   progress N              the signed-in player has cleared exploration stages up to N (0..41) and has
//                           played the board tutorial: a player further along, for journeys about later
//                           menus (the game installs the hook, PlayDriver::SetProgressHook)
//   include FILE            run the lines of FILE here (a path relative to this file's folder)
//   data-dir PATH           the data folder to play on, before any other command (a relative PATH is
//                           taken from the current directory; "default" is the player's own folder);
//                           without it every journey gets a fresh temporary one
//
// Coordinates are those of a 720x1280 screenshot: x to the right, y DOWN from the top-left corner; they
// are scaled to the window. TEXT is the rest of the line, trimmed; write it in double quotes to keep
// spaces at its ends. Texts match as the UI query matches them (UiQuery.h): tags removed, spaces
// collapsed, an exact match first, else a label containing TEXT. The waits of tap-text, expect-text and
// expect-scene end as soon as the condition holds; they fail after the timeout, counted in game time
// and in real time (both must have passed), so a broken journey ends and a slow machine is not blamed.
//
// Parsing stops at the first bad line with "file:line: what is wrong"; includes nest up to 16 deep and
// a file that includes itself (directly or not) is refused.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv {

struct PlayStep {
  enum class Op {
    Tap,
    Swipe,
    Key,
    Type,
    Wait,
    Frames,
    Shot,
    TapText,
    ExpectText,
    ExpectNoText,
    ExpectScene,
    ExpectFit,
    ExpectGlyphs,
    Timeout,
    Scene,
    Locale,
    Restart,
    Progress
  };
  Op op = Op::Frames;
  std::string file;  // where the line stands, for messages
  int line = 0;
  std::string source;  // the line as written
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double seconds = 0;
  int count = 0;
  std::string text;  // TEXT, NAME or the key name (lower case)

  std::string Where() const { return file + ":" + std::to_string(line); }
};

struct PlayScript {
  std::vector<PlayStep> steps;
  // "" = a fresh temporary folder; "default" = the player's own folder; else a path.
  std::string dataDir;
};

// Reads a file's text; nullopt when it cannot be read. Tests pass their own.
using PlayFileReader = std::function<std::optional<std::string>(const std::string& path)>;

bool ParsePlayScript(const std::string& path, PlayScript& out, std::string& error,
                     const PlayFileReader& read = {});

// The key names `key` accepts, in the order listed above.
const std::vector<std::string>& PlayKeyNames();

}  // namespace qv
