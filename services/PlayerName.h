#pragma once
// The rules a new player's name must pass.
//
//   CheckPlayerName(name, badWords)   kTooShort below 5 characters, kTooLong above 13 (characters are
//                                     code points, after leading and trailing spaces are dropped), kBadWord
//                                     when the lower-case name contains any listed word
//   LoadBadWords(text)                the list: one word per line; empty lines are dropped (an empty entry
//                                     would be contained in every name) and carriage returns ignored
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class NameProblem { None, TooShort, TooLong, BadWord };

inline constexpr int kNameMinLength = 5;
inline constexpr int kNameMaxLength = 13;
inline constexpr std::string_view kBadWordsFile = "badwords.txt";

NameProblem CheckPlayerName(const std::string& name, const std::vector<std::string>& badWords);
// The name as it is stored: without leading and trailing spaces.
std::string TrimPlayerName(const std::string& name);
std::vector<std::string> LoadBadWords(std::string_view text);
// The list in assets/badwords.txt (empty, with a logged error, when unreadable).
std::vector<std::string> LoadDefaultBadWords();
// The refusal message's entry key in table "Login".
const char* NameProblemKey(NameProblem p);

}  // namespace qv
