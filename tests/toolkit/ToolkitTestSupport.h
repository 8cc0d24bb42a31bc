#pragma once
// Small helpers shared by the toolkit tests: bitmaps painted from a picture of characters,
// a stand-in sprite for the sequence classes, and byte-level stream access.

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "toolkit/Sprframe.h"
#include "toolkit/Sprsqnce.h"

namespace toolkit_test {

// One character per pixel, rows top-down; every character names a colour.
inline const std::map<char, TColor>& Palette() {
  static const std::map<char, TColor> colours = {
      {'.', clBlack}, {'W', clWhite}, {'B', clBlue}, {'R', clRed},
      {'G', clLime},  {'Y', clYellow}, {'g', clGray},
  };
  return colours;
}

// A pf8bit picture uses IndexedTable(): the colours of Palette() first, in map order.
inline std::vector<uint32_t> IndexedTable() {
  std::vector<uint32_t> table;
  for (const auto& entry : Palette()) table.push_back(ColorToPixel(entry.second));
  for (uint32_t i = uint32_t(table.size()); i < 256; ++i) table.push_back(0x00103050u + i);
  return table;
}

inline std::unique_ptr<TBitmap> Picture(const std::vector<std::string>& rows,
                                        TPixelFormat format = pf24bit) {
  const int32_t width = int32_t(rows.empty() ? 0 : rows[0].size());
  const int32_t height = int32_t(rows.size());
  if (format == pf8bit) {
    auto bitmap = std::make_unique<TBitmap>(width, height, pf8bit);
    bitmap->SetColorTable(IndexedTable());
    for (size_t y = 0; y < rows.size(); ++y) {
      for (size_t x = 0; x < rows[y].size(); ++x) {
        bitmap->WritableScanLine(int32_t(y))[x] = uint8_t(std::distance(Palette().begin(), Palette().find(rows[y][x])));
      }
    }
    return bitmap;
  }
  auto bitmap = std::make_unique<TBitmap>(width, height, pf32bit);
  for (size_t y = 0; y < rows.size(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(bitmap->WritableScanLine(int32_t(y)));
    for (size_t x = 0; x < rows[y].size(); ++x) row[x] = ColorToPixel(Palette().at(rows[y][x]));
  }
  if (format != pf32bit) bitmap->SetPixelFormat(format);
  return bitmap;
}

// The pixels of r in bitmap as characters of Palette(); '?' for other colours.
inline std::vector<std::string> Read(const TBitmap& bitmap, const TRect& r) {
  std::vector<std::string> rows;
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    std::string row;
    for (int32_t x = r.Left; x < r.Right; ++x) {
      char c = '?';
      for (const auto& [name, colour] : Palette()) {
        if (bitmap.PixelColor(x, y) == colour) c = name;
      }
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}
inline std::vector<std::string> Read(const TBitmap& bitmap) { return Read(bitmap, bitmap.BoundsRect()); }

// Every pixel of r as a colour, rows top-down: for pictures whose colours Palette() lacks.
inline std::vector<TColor> Colours(const TBitmap& bitmap, const TRect& r) {
  std::vector<TColor> colours;
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    for (int32_t x = r.Left; x < r.Right; ++x) colours.push_back(bitmap.PixelColor(x, y));
  }
  return colours;
}
inline std::vector<TColor> Colours(const TBitmap& bitmap) { return Colours(bitmap, bitmap.BoundsRect()); }

// A file of the tests' own data (tests/toolkit/data), found through the source folder that
// ctest passes in TOLVAN_SOURCE_DIR.
inline std::string TestDataFile(const std::string& name) {
  const char* source = std::getenv("TOLVAN_SOURCE_DIR");
  return std::string(source != nullptr ? source : ".") + "/tests/toolkit/data/" + name;
}

inline std::vector<std::string> Fill(int32_t width, int32_t height, char c) {
  return std::vector<std::string>(size_t(height), std::string(size_t(width), c));
}

// A sprite as the sequence classes see it.
class TFakeSprite : public TSequenceOwner {
 public:
  explicit TFakeSprite(std::string version = "1.1e", TFrameList* frames = nullptr)
      : Version(std::move(version)), Frames(frames) {}
  TFrameList* GetFrameList() const override { return Frames; }
  std::string GetAboutVersion() const override { return Version; }

  std::string Version;
  TFrameList* Frames;
};

inline std::vector<uint8_t> Bytes(const TMemoryStream& stream) { return stream.Bytes(); }

inline int16_t I16(const std::vector<uint8_t>& b, size_t at) {
  return int16_t(uint16_t(b.at(at) | (b.at(at + 1) << 8)));
}
inline int32_t I32(const std::vector<uint8_t>& b, size_t at) {
  return int32_t(uint32_t(b.at(at)) | (uint32_t(b.at(at + 1)) << 8) |
                 (uint32_t(b.at(at + 2)) << 16) | (uint32_t(b.at(at + 3)) << 24));
}

// Appends little-endian values to a hand-made stream.
class TBytes {
 public:
  TBytes& U8(uint8_t v) {
    Data.push_back(v);
    return *this;
  }
  TBytes& I16(int16_t v) {
    Data.push_back(uint8_t(v));
    Data.push_back(uint8_t(uint16_t(v) >> 8));
    return *this;
  }
  TBytes& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) Data.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return *this;
  }
  // A length byte and an 80-byte buffer holding name and then zeros.
  TBytes& Name(const std::string& name) {
    U8(uint8_t(name.size()));
    for (size_t i = 0; i < 80; ++i) Data.push_back(i < name.size() ? uint8_t(name[i]) : 0);
    return *this;
  }
  TBytes& Raw(const std::vector<uint8_t>& bytes) {
    Data.insert(Data.end(), bytes.begin(), bytes.end());
    return *this;
  }
  std::vector<uint8_t> Data;
};

}  // namespace toolkit_test
