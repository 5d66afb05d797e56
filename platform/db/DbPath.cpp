/*
 * Defines which paths, keys and values the database accepts, and the one form in which they are
 * kept. SplitPath breaks a path into segments and passes each to CheckKey, and CanonicalPath joins
 * them again with single slashes. The helpers after it work on that canonical form by plain text
 * search, without checking again. NormaliseValue applies the same key and depth rules to a JSON
 * value before it is stored.
 */
#include "platform/db/DbPath.h"

#include <cmath>
#include <cstdint>

namespace qv {

// Makes text fit for a log line: a control byte such as 0x0a becomes the four characters \x0a, and
// empty text becomes "/". The limit is tested before each byte, so an escape and the dots can run
// slightly past maxBytes.
std::string Printable(std::string_view text, size_t maxBytes) {
  if (text.empty()) return "/";
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (out.size() >= maxBytes) return out + "...";
    unsigned char c = text[i];
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int n;
    std::uint32_t cp;
    // Lead bytes 0xc0 and 0xc1 are left out because they could only begin overlong forms. n is the
    // number of continuation bytes: e2 82 ac has n = 2 and builds 0x2, 0x82, then 0x20ac.
    if (c >= 0xc2 && c <= 0xdf)
      n = 1, cp = c & 0x1f;
    else if (c >= 0xe0 && c <= 0xef)
      n = 2, cp = c & 0x0f;
    else if (c >= 0xf0 && c <= 0xf4)
      n = 3, cp = c & 0x07;
    else
      return false;
    if (end - p <= n) return false;
    for (int i = 1; i <= n; ++i) {
      if ((p[i] & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3f);
    }
    // Rejects overlong forms, surrogates and values above the Unicode range, which the bit
    // patterns alone would let through.
    if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
      return false;
    p += n + 1;
  }
  return true;
}

// Returns the reason a key is refused, or an empty string when it is acceptable.
std::string CheckKey(std::string_view key) {
  if (key.empty()) return "empty key";
  if (!IsValidUtf8(key)) return "key \"" + Printable(key) + "\" is not valid UTF-8";
  if (key.size() > kMaxKeyBytes) return "key longer than " + std::to_string(kMaxKeyBytes) + " bytes";
  for (unsigned char c : key) {
    if (c < 0x20 || c == 0x7f) return "key \"" + Printable(key) + "\" contains a control character";
    switch (c) {
      case '.':
      case '$':
      case '#':
      case '[':
      case ']':
      case '/':
        return "key \"" + Printable(key) + "\" contains '" + static_cast<char>(c) + "'";
      default:
        break;
    }
  }
  return {};
}

bool SplitPath(std::string_view path, std::vector<std::string>& segments, std::string& error) {
  segments.clear();
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string_view::npos) j = path.size();
    std::string_view seg = path.substr(i, j - i);
    // Leading, trailing and doubled slashes give empty segments, which are dropped: "/gold" and
    // "gold/" both become "gold".
    if (!seg.empty()) {
      if (std::string why = CheckKey(seg); !why.empty()) {
        error = "invalid path: " + why;
        return false;
      }
      segments.emplace_back(seg);
    }
    i = j + 1;
  }
  if (segments.size() > kMaxDepth) {
    error = "path deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  return true;
}

// The root and a failure both return an empty string, so callers must look at `error`; it is not
// cleared here and has to be empty on entry.
std::string CanonicalPath(std::string_view path, std::string& error) {
  std::vector<std::string> segs;
  if (!SplitPath(path, segs, error)) return {};
  std::string out;
  for (auto& s : segs) {
    if (!out.empty()) out += '/';
    out += s;
  }
  return out;
}

std::string JoinPath(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  std::string out(a);
  out += '/';
  out += b;
  return out;
}

std::string ParentPath(std::string_view path) {
  size_t p = path.rfind('/');
  return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p));
}

std::string LastKey(std::string_view path) {
  size_t p = path.rfind('/');
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

// Counts slashes, so it needs a canonical path: "users/u1/gold" is 3, but a doubled slash would
// add a level.
size_t PathDepth(std::string_view path) {
  if (path.empty()) return 0;
  size_t n = 1;
  for (char c : path) n += c == '/';
  return n;
}

bool PathContains(std::string_view outer, std::string_view inner) {
  if (outer.empty()) return true;
  if (inner.size() < outer.size() || inner.compare(0, outer.size(), outer) != 0) return false;
  // The character after the prefix must be a slash, or "users/u1" would seem to contain
  // "users/u10".
  return inner.size() == outer.size() || inner[outer.size()] == '/';
}

namespace {

bool Normalise(const nlohmann::json& in, size_t depth, nlohmann::json& out, std::string& error) {
  // Checks one child and adds it to `out`. A child that normalises to null is left out, and `out`
  // becomes an object only when the first one is stored, so {"a": {"b": null}} and {} both end as
  // null.
  auto child = [&](const std::string& key, const nlohmann::json& v) -> bool {
    if (std::string why = CheckKey(key); !why.empty()) {
      error = "invalid value: " + why;
      return false;
    }
    if (depth + 1 > kMaxDepth) {
      error = "value nested deeper than " + std::to_string(kMaxDepth) + " levels";
      return false;
    }
    nlohmann::json n;
    if (!Normalise(v, depth + 1, n, error)) return false;
    if (!n.is_null()) out[key] = std::move(n);
    return true;
  };
  out = nullptr;
  if (in.is_object()) {
    for (auto it = in.begin(); it != in.end(); ++it)
      if (!child(it.key(), it.value())) return false;
  } else if (in.is_array()) {
    // Arrays turn into objects keyed by index: [5, null, 7] becomes {"0": 5, "2": 7}.
    for (size_t i = 0; i < in.size(); ++i)
      if (!child(std::to_string(i), in[i])) return false;
  } else if (in.is_number_float() && !std::isfinite(in.get<double>())) {
    error = "invalid value: number is not finite";
    return false;
  } else if (in.is_string() && !IsValidUtf8(in.get_ref<const std::string&>())) {
    error =
        "invalid value: text \"" + Printable(in.get_ref<const std::string&>(), 40) + "\" is not valid UTF-8";
    return false;
  } else if (in.is_binary() || in.is_discarded()) {
    error = "invalid value: not JSON data";
    return false;
  } else {
    out = in;
  }
  return true;
}

}  // namespace

// baseDepth is the depth of the node that will hold the value, so path and nesting together stay
// within kMaxDepth. On failure `out` may be partly filled and must not be used.
bool NormaliseValue(const nlohmann::json& in, size_t baseDepth, nlohmann::json& out, std::string& error) {
  return Normalise(in, baseDepth, out, error);
}

}  // namespace qv
