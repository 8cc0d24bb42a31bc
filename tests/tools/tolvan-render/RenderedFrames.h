#pragma once
// Reading back the PNG frames tolvan-render writes.

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

// The frame's pixels as R, G, B bytes, rows top-down; empty when the file cannot be read or
// is not Width x Height.
inline std::vector<uint8_t> ReadRgbPng(const std::filesystem::path& path, int32_t Width, int32_t Height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (image.width != uint32_t(Width) || image.height != uint32_t(Height) ||
      !png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  return rgb;
}
