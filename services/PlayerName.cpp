/*
 * Checks and cleans a new player's name and reads the list of refused words. Names and listed
 * words go through the same lower-casing, which is what lets a plain substring search ignore case.
 * The length is counted on the trimmed name.
 */
#include "services/PlayerName.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/services/Assets.h"
#include "platform/services/Log.h"
#include "platform/ui/Controls.h"

namespace qv {
namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  // Works byte by byte; the cast is needed because std::tolower is undefined for negative char
  // values.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

std::string TrimPlayerName(const std::string& name) {
  const auto first = name.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = name.find_last_not_of(" \t");
  // For two spaces, "Anna" and a tab, first is 2 and last is 5, so four characters are kept.
  return name.substr(first, last - first + 1);
}

NameProblem CheckPlayerName(const std::string& name, const std::vector<std::string>& badWords) {
  const std::string trimmed = TrimPlayerName(name);
  const std::string lower = Lower(trimmed);
  // Words come before length, so a short name containing a listed word reports BadWord. The list
  // must already be in lower case, as LoadBadWords leaves it.
  for (const std::string& w : badWords)
    if (!w.empty() && lower.find(w) != std::string::npos) return NameProblem::BadWord;
  const int length = Utf8Length(trimmed);
  if (length < kNameMinLength) return NameProblem::TooShort;
  if (length > kNameMaxLength) return NameProblem::TooLong;
  return NameProblem::None;
}

std::vector<std::string> LoadBadWords(std::string_view text) {
  std::vector<std::string> words;
  size_t start = 0;
  // Equality admits one last empty line, which is dropped; start then passes the size and the loop
  // ends.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) words.push_back(Lower(line));
    start = end + 1;
  }
  return words;
}

std::vector<std::string> LoadDefaultBadWords() {
  std::ifstream in(AssetPath(kBadWordsFile), std::ios::binary);
  if (!in) {
    // With an empty list the length limits still apply.
    Log::Error("names: ", kBadWordsFile, " cannot be read; no word is refused");
    return {};
  }
  std::stringstream s;
  s << in.rdbuf();
  return LoadBadWords(s.str());
}

const char* NameProblemKey(NameProblem p) {
  switch (p) {
    case NameProblem::TooShort:
      return "NameTooShort";
    case NameProblem::TooLong:
      return "NameTooLong";
    case NameProblem::BadWord:
      return "NameBadWord";
    default:
      return "";
  }
}

}  // namespace qv
