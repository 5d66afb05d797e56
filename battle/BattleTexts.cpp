/*
 * Looks up battle texts and fills their placeholders by plain substring replacement.
 */
#include "battle/BattleTexts.h"

#include "platform/services/Localization.h"

namespace qv {

std::string GameText(std::string_view key) {
  return Localization::Instance().Text("Game", key);
}

std::string GameText(std::string_view key,
                     std::initializer_list<std::pair<std::string_view, std::string>> values) {
  std::string s = GameText(key);
  // The search resumes behind each inserted value, so a value containing its own placeholder is
  // not expanded again.
  for (const auto& [name, value] : values)
    for (std::size_t at = s.find(name); at != std::string::npos; at = s.find(name, at + value.size()))
      s.replace(at, name.size(), value);
  return s;
}

}  // namespace qv
