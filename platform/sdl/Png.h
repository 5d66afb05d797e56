#pragma once
// PNG files from RGBA pixels (row 0 at the top) and back, through libpng.
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// Writes the image; false (and one logged error) when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
// Reads an 8-bit RGB or RGBA PNG into RGBA; false on any problem.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);

}  // namespace qv
