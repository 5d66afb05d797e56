/*
 * Turns a JSON document into a BalanceSettings by laying checked fields over the built-in
 * defaults. LoadDefault resolves the path for LoadFile, which parses the file and hands the
 * document to FromJson. There one Reader carries the source name and the optional error list
 * through both sections, and its methods write to a setting only after the value has passed its
 * checks.
 */
#include "battle/BalanceSettings.h"

#include <charconv>
#include <limits>

#include "platform/services/Assets.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

using nlohmann::json;

// Checks fields for one FromJson call. It owns neither member: source must outlive the reader, and
// errors may be null, in which case problems are only logged.
struct Reader {
  std::string_view source;
  std::vector<std::string>* errors;

  void Problem(std::string_view entry, std::string_view field, std::string_view what) const {
    std::string line = AssetProblem(source, entry, field, what);
    Log::Error(line);
    if (errors) errors->push_back(line);
  }

  // Leaves out untouched when the field is absent or refused, so the default already stored there
  // survives. Both bounds are inclusive.
  void Int(const json& sec, std::string_view entry, const char* field, int& out, int min,
           int max = std::numeric_limits<int>::max()) const {
    auto it = sec.find(field);
    if (it == sec.end()) return;
    if (!it->is_number_integer()) return Problem(entry, field, "expected a whole number");
    // Read wider than int so that the range check sees the real number: 5000000000 is refused here
    // instead of being cut down to an int that might pass.
    auto v = it->get<long long>();
    if (v < min || v > max)
      return Problem(entry, field,
                     "expected a value from " + std::to_string(min) + " to " + std::to_string(max));
    out = static_cast<int>(v);
  }

  // A number from `min` to `max`.
  void Float(const json& sec, std::string_view entry, const char* field, float& out, float min,
             float max) const {
    auto it = sec.find(field);
    if (it == sec.end()) return;
    if (!it->is_number()) return Problem(entry, field, "expected a number");
    double v = it->get<double>();
    // Written as negated comparisons so that NaN, which fails every comparison, is refused too.
    // The bounds are floats widened to double; 0.01f is slightly below 0.01, so a file value of
    // exactly 0.01 passes.
    if (!(v >= min) || !(v <= max))
      return Problem(entry, field, "expected a number from " + Trimmed(min) + " to " + Trimmed(max));
    out = static_cast<float>(v);
  }

  void Unknown(const json& obj, std::string_view entry, std::initializer_list<std::string_view> known) const {
    for (const std::string& k : UnknownKeys(obj, known)) Problem(entry, k, "unknown field");
  }

  // Shortens the six decimals of std::to_string for messages: 0.010000 becomes 0.01, and
  // 600.000000 first becomes "600." and then loses its point.
  static std::string Trimmed(double v) {
    std::string t = std::to_string(v);
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
  }

  // Accepts or refuses the list as a whole. An exactCount of 0 allows any length except an empty
  // list.
  void Colors(const json& sec, std::string_view entry, const char* field, std::vector<Color>& out,
              std::size_t exactCount = 0) const {
    auto it = sec.find(field);
    if (it == sec.end()) return;
    if (!it->is_array() || it->empty())
      return Problem(entry, field, "expected a list of \"#rrggbb\" colours");
    if (exactCount && it->size() != exactCount)
      return Problem(entry, field, "expected exactly " + std::to_string(exactCount) + " colours");
    // Collected apart from out, so a bad entry halfway through cannot leave a mix of new and
    // default colours.
    std::vector<Color> parsed;
    for (std::size_t i = 0; i < it->size(); ++i) {
      Color c;
      const json& v = (*it)[i];
      // The message names the element, as in blockColors[3], because the field name alone would
      // not locate it in a long list.
      if (!v.is_string() || !ParseHexColor(v.get<std::string>(), c))
        return Problem(entry, std::string(field) + "[" + std::to_string(i) + "]",
                       "expected \"#rrggbb\" or \"#rrggbbaa\"");
      parsed.push_back(c);
    }
    out = std::move(parsed);
  }
};

// Returns 0 to 15, or -1 for a character that is no hex digit; callers must test for -1 before
// combining digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Leaves out unchanged on failure. "#f2b179" has 7 characters, so the loop runs three times; its
// first pass reads 'f' and '2' and stores 15 * 16 + 2 = 242.
bool ParseHexColor(std::string_view t, Color& out) {
  if (t.size() != 7 && t.size() != 9) return false;
  if (t[0] != '#') return false;
  // Alpha starts at 255, so the six-digit form is opaque; only the nine-character text reaches the
  // fourth pass and overwrites it.
  std::uint8_t b[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i * 2 + 1 < t.size(); ++i) {
    int hi = HexDigit(t[1 + i * 2]), lo = HexDigit(t[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    b[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  out = Color::FromRGBA8(b[0], b[1], b[2], b[3]);
  return true;
}

std::vector<Color> BalanceSettings::DefaultBlockColors() {
  return {Color::FromRGBA8(0x3c, 0x3a, 0x32), Color::FromRGBA8(0xee, 0xe4, 0xda),
          Color::FromRGBA8(0xed, 0xe0, 0xc8), Color::FromRGBA8(0xf2, 0xb1, 0x79),
          Color::FromRGBA8(0xf5, 0x95, 0x63), Color::FromRGBA8(0xf6, 0x7c, 0x5f),
          Color::FromRGBA8(0xf6, 0x5e, 0x3b), Color::FromRGBA8(0xed, 0xcf, 0x72),
          Color::FromRGBA8(0xed, 0xcc, 0x61), Color::FromRGBA8(0xed, 0xc8, 0x50),
          Color::FromRGBA8(0xed, 0xc5, 0x3f), Color::FromRGBA8(0xed, 0xc2, 0x2e)};
}

BalanceSettings BalanceSettings::FromJson(const json& doc, std::string_view source,
                                          std::vector<std::string>* errors) {
  BalanceSettings s;
  Reader r{source, errors};
  // The section lookups below need an object, so any other root is reported once and the defaults
  // are returned.
  if (!doc.is_object()) {
    r.Problem("document", "(root)", "expected an object with \"balance\" and \"board\" sections");
    return s;
  }
  r.Unknown(doc, "", {"balance", "board"});
  if (auto it = doc.find("balance"); it != doc.end()) {
    if (!it->is_object()) {
      r.Problem("balance", "(section)", "expected an object");
    } else {
      const json& b = *it;
      r.Unknown(b, "balance", {"EnergyStart", "EnergyStage", "EnemyHPRatio", "EnemyHPBossRatio", "EnemySpeed",
                               "EnemyRespawn", "EnemyPerWave"});
      r.Int(b, "balance", "EnergyStart", s.EnergyStart, 0, 1000000);
      r.Int(b, "balance", "EnergyStage", s.EnergyStage, 0, 1000000);
      r.Int(b, "balance", "EnemyHPRatio", s.EnemyHPRatio, 1, 1000000);
      r.Int(b, "balance", "EnemyHPBossRatio", s.EnemyHPBossRatio, 1, 1000000);
      // Enemies that do not walk never reach a base: every battle would run until the time limit.
      r.Int(b, "balance", "EnemySpeed", s.EnemySpeed, 1, 1000);
      r.Float(b, "balance", "EnemyRespawn", s.EnemyRespawn, 0.01f, 600.0f);
      r.Int(b, "balance", "EnemyPerWave", s.EnemyPerWave, 1, 10000);
    }
  }
  if (auto it = doc.find("board"); it != doc.end()) {
    if (!it->is_object()) {
      r.Problem("board", "(section)", "expected an object");
    } else {
      const json& b = *it;
      r.Unknown(b, "board", {"moveSpeed", "heroAppearRate", "blockColors", "textColors"});
      // A cell is 2.4 units: below 1 unit per second a block takes seconds to cross one.
      r.Float(b, "board", "moveSpeed", s.moveSpeed, 1.0f, 10000.0f);
      if (auto h = b.find("heroAppearRate"); h != b.end()) {
        // The three weights are taken together or not at all. Once ok turns false the loop stops,
        // and v is dropped, so one bad entry keeps all three defaults.
        bool ok = h->is_array() && h->size() == 3;
        std::array<int, 3> v{};
        for (std::size_t i = 0; ok && i < 3; ++i) {
          ok =
              (*h)[i].is_number_integer() && (*h)[i].get<long long>() >= 0 && (*h)[i].get<long long>() <= 100;
          if (ok) v[i] = (*h)[i].get<int>();
        }
        // Each weight may be 0 by itself, as in 0, 0, 16; only a sum of 0 is refused.
        if (ok && v[0] + v[1] + v[2] == 0)
          r.Problem("board", "heroAppearRate", "all three are 0: no block would ever carry a hero");
        else if (ok)
          s.heroAppearRate = v;
        else
          r.Problem("board", "heroAppearRate",
                    "expected three whole numbers from 0 to 100 (legendary, special, common)");
      }
      r.Colors(b, "board", "blockColors", s.blockColors);
      // Starts as a copy of the current pair, so it still has two entries to index below when
      // textColors is absent or refused.
      std::vector<Color> text(s.textColors.begin(), s.textColors.end());
      r.Colors(b, "board", "textColors", text, 2);
      s.textColors = {text[0], text[1]};
    }
  }
  return s;
}

// Without a document the result is the plain defaults, and the reason is added to errors if the
// caller passed a list.
BalanceSettings BalanceSettings::LoadFile(const std::string& path, std::vector<std::string>* errors) {
  std::string why;
  auto doc = LoadJsonFile(path, &why);
  if (!doc) {
    if (errors) errors->push_back(why + "; using the built-in balance");
    return BalanceSettings{};
  }
  return FromJson(*doc, path, errors);
}

BalanceSettings BalanceSettings::LoadDefault(std::vector<std::string>* errors) {
  return LoadFile(AssetPath(kBalanceFile), errors);
}

}  // namespace qv
