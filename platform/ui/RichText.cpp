/*
 * Parses label markup into styled spans in one pass from left to right. ParseRichText gathers
 * characters under the current style, flushes that run before a tag changes the style, and keeps a
 * stack of open tags so that a closing tag knows what to restore. ParseColorValue decides whether
 * a colour tag is valid, and StripRichText joins the parser's spans, so both agree on what counts
 * as a tag.
 */
#include "platform/ui/RichText.h"

#include <cctype>

namespace qv {
namespace {

std::string Lower(std::string_view s) {
  std::string o(s);
  // tolower is undefined for negative values other than EOF, and bytes of UTF-8 text are negative
  // where char is signed, hence the cast.
  for (auto& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return o;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

struct Named {
  const char* name;
  std::uint8_t r, g, b;
};
constexpr Named kNames[] = {
    {"black", 0, 0, 0},       {"white", 255, 255, 255},  {"red", 255, 0, 0},        {"green", 0, 128, 0},
    {"blue", 0, 0, 255},      {"yellow", 255, 255, 0},   {"orange", 255, 128, 0},   {"purple", 160, 32, 240},
    {"grey", 128, 128, 128},  {"gray", 128, 128, 128},   {"cyan", 0, 255, 255},     {"aqua", 0, 255, 255},
    {"magenta", 255, 0, 255}, {"lightblue", 173, 216, 230}, {"brown", 165, 42, 42}, {"lime", 0, 255, 0},
    {"navy", 0, 0, 128},      {"silver", 192, 192, 192}, {"gold", 255, 215, 0},     {"pink", 255, 192, 203},
};

}  // namespace

std::optional<Color> ParseColorValue(std::string_view v) {
  // The length test keeps a lone quote from matching as both the opening and the closing one.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    std::string_view h = v.substr(1);
    // All digits are checked first, because the lambdas below use Hex without testing for -1.
    for (char c : h)
      if (Hex(c) < 0) return std::nullopt;
    auto byte = [&](size_t i) { return static_cast<std::uint8_t>(Hex(h[i]) * 16 + Hex(h[i + 1])); };
    // Multiplying by 17 repeats the digit, so F gives 255 and 8 gives 136, the same as 88 in the
    // long form.
    auto nib = [&](size_t i) { return static_cast<std::uint8_t>(Hex(h[i]) * 17); };
    if (h.size() == 6) return Color::FromRGBA8(byte(0), byte(2), byte(4));
    if (h.size() == 8) return Color::FromRGBA8(byte(0), byte(2), byte(4), byte(6));
    if (h.size() == 3) return Color::FromRGBA8(nib(0), nib(1), nib(2));
    if (h.size() == 4) return Color::FromRGBA8(nib(0), nib(1), nib(2), nib(3));
    return std::nullopt;
  }
  std::string n = Lower(v);
  for (auto& c : kNames)
    if (n == c.name) return Color::FromRGBA8(c.r, c.g, c.b);
  return std::nullopt;
}

std::vector<TextSpan> ParseRichText(std::string_view s) {
  struct Style {
    bool hasColor = false;
    Color color;
    bool strike = false, underline = false, bold = false;
  };
  enum class Kind { Color, Strike, Underline, Bold };
  struct Open {
    Kind kind;
    Style before;
    Color color;  // what a colour tag set
  };
  std::vector<TextSpan> out;
  std::vector<Open> stack;
  Style cur;
  std::string text;

  // Runs of equal style are merged, so "a<b></b>b" comes out as one span "ab". The colour is
  // compared only when one is set.
  auto flush = [&] {
    if (text.empty()) return;
    if (!out.empty()) {
      auto& last = out.back();
      if (last.hasColor == cur.hasColor && (!cur.hasColor || last.color == cur.color) &&
          last.strike == cur.strike && last.underline == cur.underline && last.bold == cur.bold) {
        last.text += text;
        text.clear();
        return;
      }
    }
    out.push_back({text, cur.hasColor, cur.color, cur.strike, cur.underline, cur.bold});
    text.clear();
  };
  // Saves the style as it was before the tag, so callers must change cur only after this call.
  auto open = [&](Kind k) {
    flush();
    stack.push_back({k, cur, {}});
  };
  // Looks for the innermost open tag of this kind. In "<b>x<u>y</b>z</u>" the </b> returns to the
  // plain style and then reapplies the underline, so z is underlined but not bold. With no match,
  // nothing changes.
  auto close = [&](Kind k) {
    for (size_t i = stack.size(); i-- > 0;) {
      if (stack[i].kind != k) continue;
      flush();
      cur = stack[i].before;
      // Tags opened after it keep their own effect (overlapping, not nested, markup).
      std::vector<Open> later(stack.begin() + i + 1, stack.end());
      stack.resize(i);
      for (auto& o : later) {
        // The saved style must be rewritten too, or closing this later tag would bring back the
        // style that has just ended.
        o.before = cur;
        stack.push_back(o);
        if (o.kind == Kind::Strike) cur.strike = true;
        if (o.kind == Kind::Underline) cur.underline = true;
        if (o.kind == Kind::Bold) cur.bold = true;
        if (o.kind == Kind::Color) cur.hasColor = true, cur.color = o.color;
      }
      return;
    }
  };

  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      text += s[i++];
      continue;
    }
    size_t end = s.find('>', i + 1);
    size_t nextOpen = s.find('<', i + 1);
    // Another '<' before the '>' makes this one literal, so in "1 < 2 <b>x</b>" the first sign is
    // kept as text and the bold tag still works.
    if (end == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < end)) {
      text += s[i++];
      continue;
    }
    std::string_view body = s.substr(i + 1, end - i - 1);
    std::string lower = Lower(body);
    bool handled = true;
    if (lower == "s") {
      open(Kind::Strike), cur.strike = true;
    } else if (lower == "/s") {
      close(Kind::Strike);
    } else if (lower == "u") {
      open(Kind::Underline), cur.underline = true;
    } else if (lower == "/u") {
      close(Kind::Underline);
    } else if (lower == "b") {
      open(Kind::Bold), cur.bold = true;
    } else if (lower == "/b") {
      close(Kind::Bold);
    } else if (lower == "/color") {
      close(Kind::Color);
    } else if (lower.rfind("color=", 0) == 0 || (!lower.empty() && lower[0] == '#')) {
      std::string_view value = lower[0] == '#' ? body : body.substr(6);
      if (auto c = ParseColorValue(value)) {
        open(Kind::Color);
        // close() needs the colour here to reapply it when an earlier tag ends first.
        stack.back().color = *c;
        cur.hasColor = true;
        cur.color = *c;
      } else {
        handled = false;
      }
    } else {
      handled = false;
    }
    if (handled) {
      i = end + 1;
    } else {
      // Only the '<' is consumed; the rest of the rejected tag is then read as ordinary text.
      text += s[i++];
    }
  }
  flush();
  return out;
}

std::string StripRichText(std::string_view markup) {
  std::string o;
  for (auto& sp : ParseRichText(markup)) o += sp.text;
  return o;
}

}  // namespace qv
