#pragma once
// The battle screens' texts, from the localisation table "Game".
//
//   GameText("Resume")                              the entry in the selected locale
//   GameText("WaveN", {{"(wave)", "4"}})            with its "(name)" placeholders filled in
//
// Falls back as Localization does (English, then the key itself). Main thread only.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace qv {

std::string GameText(std::string_view key);
std::string GameText(std::string_view key,
                     std::initializer_list<std::pair<std::string_view, std::string>> values);

}  // namespace qv
