/*
 * Writes RGBA pixels to a PNG through libpng's row-by-row API and loads one back through its
 * simplified png_image API. Both use rows of width * 4 bytes without padding, so a picture that
 * was read can be handed straight to the writer. Failure comes back as false; only the writer logs
 * a reason.
 */
#include "platform/sdl/Png.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

#include "platform/services/Log.h"

namespace qv {

bool WritePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba) {
  // A 720x1280 picture needs 3686400 bytes; a longer buffer passes and its tail is ignored.
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) {
    Log::Error("png: refusing to write ", path, ": bad image size");
    return false;
  }
  std::error_code ec;
  // A bare file name has no parent to create. A folder that cannot be made shows up as the failed
  // fopen.
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    Log::Error("png: cannot open ", path, " for writing");
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by longjmp: a failing write call below returns here with setjmp
  // non-zero, so this block cleans up for both creation and writing.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    Log::Error("png: writing ", path, " failed");
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * w * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  bool ok = std::fclose(f) == 0;
  if (!ok) Log::Error("png: closing ", path, " failed");
  return ok;
}

bool ReadPng(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& rgba) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  // Must precede PNG_IMAGE_SIZE, which depends on the format.
  img.format = PNG_FORMAT_RGBA;
  rgba.assign(PNG_IMAGE_SIZE(img), 0);
  if (!png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&img);
    return false;
  }
  w = static_cast<int>(img.width);
  h = static_cast<int>(img.height);
  return true;
}

}  // namespace qv
