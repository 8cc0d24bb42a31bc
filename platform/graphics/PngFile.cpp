/*
 * Writes a bitmap as PNG. Every pixel is first flattened through ReadPixel into a packed RGB
 * buffer, whatever the bitmap's format. That buffer is encoded with libpng's simplified API in two
 * passes: the first learns the size and the second fills a buffer of that size. SavePngFile then
 * writes those bytes to a file.
 */
#include "platform/graphics/PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceColor.h"

namespace {

std::vector<uint8_t> RgbRows(const TBitmap& bitmap) {
  std::vector<uint8_t> rgb(size_t(bitmap.Width()) * size_t(bitmap.Height()) * 3);
  size_t at = 0;
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7 of the value read.
      const uint32_t pixel = ReadPixel(bitmap, x, y);
      rgb[at++] = uint8_t(pixel >> 16);
      rgb[at++] = uint8_t(pixel >> 8);
      rgb[at++] = uint8_t(pixel);
    }
  return rgb;
}

}  // namespace

std::vector<uint8_t> EncodePng(const TBitmap& Bitmap) {
  if (Bitmap.Empty()) throw EWriteError("An empty bitmap cannot be written as PNG");
  const std::vector<uint8_t> rgb = RgbRows(Bitmap);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(Bitmap.Width());
  image.height = png_uint_32(Bitmap.Height());
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // A null buffer makes libpng only report the needed byte count in size; a row stride of 0 means
  // tightly packed rows of Width * 3 bytes.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr))
    throw EWriteError("PNG encoding failed: " + std::string(image.message));
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr))
    throw EWriteError("PNG encoding failed: " + std::string(image.message));
  // Keeps only the byte count the second pass reports having written.
  bytes.resize(size);
  return bytes;
}

void SavePngFile(const TBitmap& Bitmap, const std::string& FileName) {
  const std::vector<uint8_t> bytes = EncodePng(Bitmap);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(FileName.c_str(), "wb"),
                                                       &std::fclose);
  // The unique_ptr closes the file on every path, including when the throw leaves this function.
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    throw EWriteError("Cannot write " + FileName);
}
