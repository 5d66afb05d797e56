/*
 * Loads a bot-name list as raw text and splits it into one entry per line; a file that cannot be
 * opened is logged and yields empty text.
 */
#include "data/BotNames.h"

#include <fstream>
#include <sstream>

#include "platform/services/Log.h"

namespace qv {

// Accepts both line endings and keeps blank lines: "a\r\n\nb" gives "a", "" and "b". A final
// newline adds an empty last entry, and empty text gives a single empty entry.
std::vector<std::string> SplitBotNames(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.emplace_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

std::string ReadBotNamesFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error(path, ": cannot open the bot-name list; generated opponents get a stand-in name");
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace qv
