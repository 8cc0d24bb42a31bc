// fuzz-link: tolvan_core
// Feeds arbitrary bytes to the BMP reader: it must raise its two errors or return an image
// that is consistent with its header, and an image it accepts must write and read back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/BmpCodec.h"
#include "platform/core/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBmpImage image;
  try {
    image = ReadBmp(data, size);
  } catch (const EInvalidGraphic&) {
    return 0;
  } catch (const EReadError&) {
    return 0;
  }
  if (image.Pixels.size() != size_t(image.Stride()) * size_t(image.Height)) std::abort();
  std::vector<uint8_t> written = WriteBmp(image);
  TBmpImage back = ReadBmp(written.data(), written.size());
  if (back.Pixels != image.Pixels || back.Palette != image.Palette) std::abort();
  return 0;
}
