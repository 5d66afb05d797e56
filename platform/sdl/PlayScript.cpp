/*
 * Turns a script file into a flat list of steps, one command per line, and checks every argument
 * so that mistakes surface before the game is driven. ParsePlayScript clears the results and
 * starts Parser::File, which reads a file and passes its lines to Line. Line either appends a
 * step, sets the data directory, or calls File again for an include, so included steps land in
 * place. The first error stops everything: each level returns false and the message is left in
 * error_.
 */
#include "platform/sdl/PlayScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/services/Localization.h"

namespace qv {
namespace {

// Counts the top file too: that file is depth 0 and the deepest one allowed is depth 15.
constexpr int kMaxIncludeDepth = 16;

// An empty file gives an empty string, not nullopt, so it parses as a script without steps.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Dropping '\r' as well lets files with Windows line ends parse. A blank line gives an empty
// string.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The whole word must be a finite number within lo..hi, both ends included. "12px" fails because
// strtod stops at the 'p', and "1e999" because it overflows to infinity. On failure out is left
// unchanged.
bool Number(const std::string& word, double lo, double hi, double& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(word.c_str(), &end);
  if (!end || *end || !std::isfinite(v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

// The name becomes a file name in the screenshot folder. Without slashes or a leading dot it
// cannot point to another folder, and ".." is refused.
bool ValidShotName(const std::string& n) {
  if (n.empty() || n.size() > 100 || n[0] == '.') return false;
  return std::all_of(n.begin(), n.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
  });
}

// Holds references to the caller's script and error string, so both must outlive it. All included
// files share them.
class Parser {
 public:
  Parser(PlayScript& out, std::string& error, PlayFileReader read)
      : out_(out), error_(error), read_(std::move(read)) {}

  bool File(const std::string& path, const std::string& shownName, int depth) {
    std::error_code ec;
    // Resolves ".." and links, so one file reached by two spellings is still recognised. If that
    // fails, the path as given is the key.
    std::string key = std::filesystem::weakly_canonical(path, ec).string();
    if (ec || key.empty()) key = path;
    // stack_ holds only the files still being read. A file may therefore be included twice in a
    // row, but not from within itself, directly or through another file.
    if (std::find(stack_.begin(), stack_.end(), key) != stack_.end())
      return Fail(shownName, 0, "includes itself");
    auto text = read_(path);
    if (!text) return Fail(shownName, 0, "cannot be read");
    stack_.push_back(key);
    std::istringstream in(*text);
    std::string raw;
    // Blank and comment lines are counted as well, so n matches the line number an editor shows.
    for (int n = 1; std::getline(in, raw); ++n)
      if (!Line(path, shownName, n, raw, depth)) return false;
    stack_.pop_back();
    return true;
  }

 private:
  bool Fail(const std::string& file, int line, const std::string& what) {
    error_ = file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what;
    return false;
  }

  bool Line(const std::string& path, const std::string& file, int n, const std::string& raw, int depth) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') return true;
    const size_t sp = line.find_first_of(" \t");
    const std::string cmd = line.substr(0, sp);
    // rest keeps its inner spaces, for texts and paths; words splits the same argument at blanks,
    // for numbers and names. "type a  b" types both spaces.
    std::string rest = sp == std::string::npos ? std::string() : Trim(line.substr(sp + 1));
    std::vector<std::string> words;
    {
      std::istringstream ws(rest);
      for (std::string w; ws >> w;) words.push_back(w);
    }
    auto fail = [&](const std::string& what) { return Fail(file, n, what); };
    PlayStep s;
    s.file = file;
    s.line = n;
    s.source = line;
    // Even positions are x (0..720) and odd ones y (0..1280), in the order of slots. "tap 720
    // 1280" is accepted, "tap 1280 720" is refused at its first word.
    auto numbers = [&](size_t count, const char* usage) {
      if (words.size() != count) return fail(std::string("usage: ") + usage);
      float* slots[] = {&s.x1, &s.y1, &s.x2, &s.y2};
      for (size_t i = 0; i < count; ++i) {
        double v = 0;
        const double hi = i % 2 == 0 ? 720 : 1280;
        if (!Number(words[i], 0, hi, v))
          return fail("\"" + words[i] + "\" is not a coordinate in 0.." +
                      std::to_string(static_cast<int>(hi)));
        *slots[i] = static_cast<float>(v);
      }
      return true;
    };
    auto textArg = [&](const char* usage) {
      std::string t = rest;
      // One pair of surrounding quotes is removed, which is how a text can begin or end with
      // spaces. A pair with nothing between them counts as no text.
      if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
      if (t.empty()) return fail(std::string("usage: ") + usage);
      s.text = t;
      return true;
    };
    auto seconds = [&](double hi, const char* usage) {
      if (words.size() != 1 || !Number(words[0], 0, hi, s.seconds))
        return fail(std::string("usage: ") + usage + " (0.." + std::to_string(static_cast<int>(hi)) + ")");
      return true;
    };
    using Op = PlayStep::Op;
    if (cmd == "include") {
      if (rest.empty()) return fail("usage: include FILE");
      if (depth + 1 >= kMaxIncludeDepth) return fail("includes nest deeper than 16");
      // Relative to the including file, not to the working directory: play/a.txt including
      // common/b.txt reads play/common/b.txt. An absolute path replaces the folder. shown is built
      // the same way from the name used in messages.
      std::filesystem::path target = std::filesystem::path(path).parent_path() / rest;
      std::filesystem::path shown = std::filesystem::path(file).parent_path() / rest;
      const size_t before = error_.size();
      // On failure each level adds its own include line, so the message leads from the faulty line
      // out to the top file.
      if (File(target.string(), shown.lexically_normal().string(), depth + 1)) return true;
      if (error_.size() >= before) error_ += " (included from " + file + ":" + std::to_string(n) + ")";
      return false;
    }
    if (cmd == "data-dir") {
      if (rest.empty()) return fail("usage: data-dir PATH|default");
      // Sets a property of the whole script and adds no step. Because out_ is shared, steps from
      // an included file also count as earlier commands.
      if (!out_.steps.empty() || !out_.dataDir.empty())
        return fail("data-dir must come before every other command, once");
      out_.dataDir = rest;
      return true;
    }
    if (cmd == "tap") {
      s.op = Op::Tap;
      if (!numbers(2, "tap X Y")) return false;
    } else if (cmd == "swipe") {
      s.op = Op::Swipe;
      if (!numbers(4, "swipe X1 Y1 X2 Y2")) return false;
    } else if (cmd == "key") {
      s.op = Op::Key;
      std::string k = rest;
      // Lower-cased so that "Escape" works, and stored that way because the driver compares key
      // names exactly.
      std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
      const auto& names = PlayKeyNames();
      if (std::find(names.begin(), names.end(), k) == names.end()) {
        std::string list;
        for (auto& nm : names) list += (list.empty() ? "" : " ") + nm;
        return fail("unknown key \"" + rest + "\" (keys: " + list + ")");
      }
      s.text = k;
    } else if (cmd == "type") {
      s.op = Op::Type;
      if (!textArg("type TEXT")) return false;
    } else if (cmd == "wait") {
      s.op = Op::Wait;
      if (!seconds(3600, "wait SECONDS")) return false;
    } else if (cmd == "timeout") {
      s.op = Op::Timeout;
      if (!seconds(600, "timeout SECONDS")) return false;
      // Number() lets 0 through, but with a timeout of 0 an expectation would give up on its first
      // frame.
      if (s.seconds <= 0) return fail("timeout must be more than 0 seconds");
    } else if (cmd == "frames") {
      s.op = Op::Frames;
      double v = 0;
      // The floor test refuses fractions such as 2.5, which the cast to int below would silently
      // cut to 2.
      if (words.size() != 1 || !Number(words[0], 0, 100000, v) || v != std::floor(v))
        return fail("usage: frames N (a whole number 0..100000)");
      s.count = static_cast<int>(v);
    } else if (cmd == "shot") {
      s.op = Op::Shot;
      if (!ValidShotName(rest)) return fail("usage: shot NAME (letters, digits, '-', '_', '.')");
      s.text = rest;
    } else if (cmd == "tap-text" || cmd == "expect-text") {
      s.op = cmd == "tap-text" ? Op::TapText : Op::ExpectText;
      if (!textArg(cmd == "tap-text" ? "tap-text TEXT" : "expect-text TEXT")) return false;
    } else if (cmd == "expect-no-text") {
      s.op = Op::ExpectNoText;
      if (!textArg("expect-no-text TEXT")) return false;
    } else if (cmd == "expect-scene" || cmd == "scene") {
      s.op = cmd == "scene" ? Op::Scene : Op::ExpectScene;
      if (words.size() != 1) return fail("usage: " + cmd + " NAME");
      s.text = words[0];
    } else if (cmd == "locale") {
      s.op = Op::Locale;
      const auto& list = Localization::Locales();
      auto it = std::find_if(list.begin(), list.end(), [&](const LocaleInfo& l) { return l.code == rest; });
      if (it == list.end()) {
        std::string codes;
        for (auto& l : list) codes += (codes.empty() ? "" : " ") + l.code;
        return fail("unknown locale \"" + rest + "\" (locales: " + codes + ")");
      }
      // The driver selects by position in Localization::Locales(), so the index is stored along
      // with the code.
      s.count = static_cast<int>(it - list.begin());
      s.text = rest;
    } else if (cmd == "progress") {
      s.op = Op::Progress;
      double v = 0;
      if (words.size() != 1 || !Number(words[0], 0, 41, v) || v != std::floor(v))
        return fail("usage: progress N (a whole number 0..41)");
      s.count = static_cast<int>(v);
    } else if (cmd == "restart" || cmd == "expect-fit" || cmd == "expect-glyphs") {
      s.op = cmd == "restart" ? Op::Restart : cmd == "expect-fit" ? Op::ExpectFit : Op::ExpectGlyphs;
      if (!words.empty()) return fail("usage: " + cmd);
    } else {
      return fail("unknown command \"" + cmd + "\"");
    }
    out_.steps.push_back(std::move(s));
    return true;
  }

  PlayScript& out_;
  std::string& error_;
  PlayFileReader read_;
  std::vector<std::string> stack_;
};

}  // namespace

const std::vector<std::string>& PlayKeyNames() {
  static const std::vector<std::string> names = {"left",  "right",     "up",  "down", "space", "escape",
                                                 "enter", "backspace", "tab", "f12",  "p"};
  return names;
}

// Returns false with error set on the first mistake. out may then hold the steps read before it,
// so it is only a complete script when the result is true. An empty read function means reading
// from disk.
bool ParsePlayScript(const std::string& path, PlayScript& out, std::string& error,
                     const PlayFileReader& read) {
  out = PlayScript{};
  error.clear();
  Parser p(out, error, read ? read : PlayFileReader(ReadWholeFile));
  return p.File(path, path, 0);
}

}  // namespace qv
