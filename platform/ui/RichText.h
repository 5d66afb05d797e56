#pragma once
// Rich-text markup of labels, parsed into spans of plain text with their style.
//
// Tags understood (case-insensitive names):
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=#RGB> <color=red> <color="red">   colour until </color>
//   <#RRGGBB> <#RRGGBBAA>                                                      same, short form
//   <s> ... </s>      strikethrough        <u> ... </u>   underline        <b> ... </b>   bold
// Tags nest: each closing tag restores the style that was in force before its opening tag. A closing
// tag with nothing open is dropped. Anything else that starts with '<' (an unknown tag, a bad colour
// value, a lone '<' or '<' without a closing '>') is kept as literal text, so player-typed text and
// designer typos show as written instead of vanishing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace qv {

struct TextSpan {
  std::string text;
  bool hasColor = false;  // false: the label's own colour
  Color color;
  bool strike = false;
  bool underline = false;
  bool bold = false;
  bool operator==(const TextSpan&) const = default;
};

std::vector<TextSpan> ParseRichText(std::string_view markup);
// Plain text of a markup string (tags removed as the parser removes them).
std::string StripRichText(std::string_view markup);
// "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a colour name ("red", "orange", ...).
std::optional<Color> ParseColorValue(std::string_view value);

}  // namespace qv
