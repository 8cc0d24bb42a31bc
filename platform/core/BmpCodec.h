#pragma once
// Reading and writing Windows BMP files. The codec's image is plain data; the bitmap class
// of the graphics layer is built on it.

#include <cstdint>
#include <string>
#include <vector>

class TStream;

struct TBmpImage {
  int32_t Width = 0;
  int32_t Height = 0;
  // 1, 4, 8, 24 or 32 as read; the writer takes 1, 8, 24 and 32 (4-bit images are widened
  // to 8 bits when read).
  int BitsPerPixel = 32;
  // Colour table as RGBQUAD words: 0x00RRGGBB (blue in the low byte, as stored in the file;
  // the reserved top byte is read and written as 0).
  std::vector<uint32_t> Palette;
  // Rows top-down, each Stride() bytes, packed the way the file packs them (1 bpp: most
  // significant bit first; 24 bpp: B, G, R; 32 bpp: B, G, R, X), without the file's padding.
  std::vector<uint8_t> Pixels;

  // Header fields kept from the file so that a file read and written again gives the same
  // bytes; a new image gets the usual defaults.
  int32_t XPelsPerMeter = 0;
  int32_t YPelsPerMeter = 0;
  uint32_t ClrImportant = 0;
  uint32_t ClrUsedField = 0;     // as stored (0 means "all")
  uint32_t SizeImageField = 0;   // as stored (0 allowed for BI_RGB)
  bool HasSizeImageField = false;

  int Stride() const { return (Width * BitsPerPixel + 7) / 8; }
  bool Empty() const { return Width <= 0 || Height <= 0; }
};

// Reads one whole BMP file (starting at "BM") from bytes. Raises EInvalidGraphic ("Bitmap
// image is not valid") for anything malformed and EReadError when the data ends early.
TBmpImage ReadBmp(const uint8_t* data, size_t size);
TBmpImage ReadBmpStream(TStream& stream, size_t size);

// Writes a whole BMP file with a 40-byte info header, bottom-up rows padded to 4 bytes.
std::vector<uint8_t> WriteBmp(const TBmpImage& image);

TBmpImage LoadBmpFile(const std::string& path);
void SaveBmpFile(const TBmpImage& image, const std::string& path);
