#pragma once
// Names for generated opponents: the lines of assets/botnames.txt.
//
//   SplitBotNames(text)     every piece of the text split on '\n', in order, so a final line feed leaves an
//                           empty last piece (the name draw never takes the last piece). A trailing '\r'
//                           of a line edited on another system is dropped.
//   ReadBotNamesFile(path)  the file's text; "" after a logged error when it cannot be read.
#include <string>
#include <string_view>
#include <vector>

namespace qv {

std::vector<std::string> SplitBotNames(std::string_view text);
std::string ReadBotNamesFile(const std::string& path);

}  // namespace qv
