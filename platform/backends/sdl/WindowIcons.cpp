#include "platform/backends/sdl/WindowIcons.h"

#include <png.h>

#include "platform/core/Resources.h"

namespace {

// Larger pictures are not icons; the limit also keeps a bad header from asking for a huge
// buffer.
constexpr png_uint_32 kLargestIcon = 256;

struct TPngImage {
  png_image Image{};
  ~TPngImage() { png_image_free(&Image); }
};

}  // namespace

std::optional<TWindowIcon> DecodeWindowIcon(std::string_view Png) {
  TPngImage png;
  png.Image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png.Image, Png.data(), Png.size())) return std::nullopt;
  if (png.Image.width == 0 || png.Image.height == 0 || png.Image.width > kLargestIcon ||
      png.Image.height > kLargestIcon)
    return std::nullopt;
  // BGRA bytes are 0xAARRGGBB words on a little-endian machine; the words are built from
  // the bytes below so that the order holds everywhere.
  png.Image.format = PNG_FORMAT_BGRA;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(png.Image));
  if (!png_image_finish_read(&png.Image, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
  TWindowIcon icon;
  icon.Width = int32_t(png.Image.width);
  icon.Height = int32_t(png.Image.height);
  icon.Argb.resize(size_t(icon.Width) * size_t(icon.Height));
  for (size_t i = 0; i < icon.Argb.size(); ++i) {
    const uint8_t* p = &bytes[i * 4];
    icon.Argb[i] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
  }
  return icon;
}

std::vector<TWindowIcon> ProgramWindowIcons(const std::string& ProgramName) {
  std::vector<TWindowIcon> icons;
  if (ProgramName.empty()) return icons;
  for (int32_t size : kWindowIconSizes) {
    std::optional<std::string_view> file = FindResource(ProgramName + "-" + std::to_string(size) + ".png");
    if (!file) continue;
    // A picture that is not the size its name says would be shown as that size: left out.
    std::optional<TWindowIcon> icon = DecodeWindowIcon(*file);
    if (icon && icon->Width == size && icon->Height == size) icons.push_back(std::move(*icon));
  }
  return icons;
}
