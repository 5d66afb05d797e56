#pragma once
// A guard for JSON text from outside: how deep its arrays and objects nest, counted before parsing, so
// text nested deep enough to overflow the stack when parsed or written back is refused unread.
#include <cstddef>
#include <string_view>

namespace qv {

// True when the arrays and objects in `text` nest at most `limit` levels (brackets inside strings not
// counted); stops reading at the first level past `limit`.
inline bool JsonDepthWithin(std::string_view text, size_t limit) {
  size_t depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > limit) return false;
    } else if (c == '}' || c == ']') {
      if (depth) --depth;
    }
  }
  return true;
}

}  // namespace qv
