/*
 * Writes a TArtImage to a PNG file with libpng, either flattened onto a backdrop colour or with a
 * two-level alpha channel. SavePng first collects the distinct colours of the picture plus the
 * backdrop. When there are at most 256, it writes an indexed PNG whose palette holds those colours
 * in ascending RGB order; otherwise it writes 8-bit RGB. Both writers open the file through a
 * unique_ptr that closes it when the function returns or throws. They set a setjmp point so that a
 * libpng error becomes a std::runtime_error, then write the header, one reused row buffer per scan
 * line, and the end.
 */
#include "tools/artgen/PngFile.h"

#include <png.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

// Deleter that lets unique_ptr fclose the FILE on every way out of a writer, including a throw.
struct TFileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// Packs a colour as 0xRRGGBB, so the map sorts by red, then green, then blue; R=1, G=2, B=3 gives
// 0x010203.
uint32_t Key(TRgb8 c) { return (uint32_t(c.R) << 16) | (uint32_t(c.G) << 8) | c.B; }

// The picture's colours in a fixed order, or nothing when there are more than a palette holds.
std::map<uint32_t, uint8_t> ColourTable(const TArtImage& image, TRgb8 backdrop) {
  // The backdrop gets an entry first because transparent pixels are written as the backdrop and
  // need an index. Every stored pixel colour is counted below, whether the pixel is opaque or not.
  std::map<uint32_t, uint8_t> table;
  table[Key(backdrop)] = 0;
  for (TRgb8 c : image.Pixels) {
    table[Key(c)] = 0;
    // Gives up as soon as a 257th distinct colour appears; the empty map tells SavePng to fall
    // back to RGB. A picture without pixels still yields one entry, the backdrop.
    if (table.size() > 256) return {};
  }
  uint8_t next = 0;
  // Indices follow ascending key order, so the backdrop is not necessarily index 0. For example,
  // keys 0x000000, 0x102030 and 0xFFFFFF get 0, 1 and 2. At most 256 entries reach this loop, so
  // the uint8_t counter fits indices 0 to 255.
  for (auto& entry : table) entry.second = next++;
  return table;
}

}  // namespace

void SavePng(const TArtImage& image, TRgb8 backdrop, const std::string& path) {
  std::unique_ptr<FILE, TFileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot create " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  // The info struct is only created when the write struct exists, so one null test covers both
  // failures.
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("cannot start PNG output for " + path);
  }
  // The artwork uses one palette, so the sheet is stored with a colour table: a third of the
  // size of plain RGB.
  const std::map<uint32_t, uint8_t> table = ColourTable(image, backdrop);
  const bool indexed = !table.empty();
  // One byte per pixel for palette indices, three for RGB. The buffer is allocated before setjmp
  // and reused for every row.
  std::vector<uint8_t> row(size_t(image.Width) * (indexed ? 1 : 3));
  // libpng jumps back here on any write error. The structs are freed, the error becomes an
  // exception, and the unique_ptr closes the file as it leaves.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot write " + path);
  }
  png_init_io(png, file.get());
  // Eight bits per sample and no interlacing, so each row is written once, top to bottom.
  png_set_IHDR(png, info, uint32_t(image.Width), uint32_t(image.Height), 8,
               indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colours;
  // Walking the map in key order gives the same order as the indices ColourTable assigned, so
  // colours[i] is the colour with index i. In RGB mode the table is empty and this loop does
  // nothing.
  for (auto [key, index] : table) {
    colours.push_back({uint8_t(key >> 16), uint8_t((key >> 8) & 255), uint8_t(key & 255)});
  }
  // The palette has to be in the info struct before png_write_info writes the header chunks.
  if (indexed) png_set_PLTE(png, info, colours.data(), int(colours.size()));
  png_write_info(png, info);
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      TRgb8 c = image.IsOpaque(x, y) ? image.At(x, y) : backdrop;
      if (indexed) {
        // table.at throws std::out_of_range for a colour missing from the table instead of writing
        // a wrong index.
        row[size_t(x)] = table.at(Key(c));
        continue;
      }
      row[size_t(x) * 3] = c.R;
      row[size_t(x) * 3 + 1] = c.G;
      row[size_t(x) * 3 + 2] = c.B;
    }
    png_write_row(png, row.data());
  }
  // Finishes the stream and frees libpng's structs; the file itself is closed by the unique_ptr on
  // return.
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
}

// Follows the same steps as SavePng, with four bytes per pixel and no palette.
void SavePngWithAlpha(const TArtImage& image, const std::string& path) {
  std::unique_ptr<FILE, TFileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot create " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("cannot start PNG output for " + path);
  }
  std::vector<uint8_t> row(size_t(image.Width) * 4);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot write " + path);
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, uint32_t(image.Width), uint32_t(image.Height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      const bool opaque = image.IsOpaque(x, y);
      // Transparent pixels are written as black with alpha 0, so whatever colour they store never
      // reaches the file.
      const TRgb8 c = opaque ? image.At(x, y) : TRgb8{};
      uint8_t* p = &row[size_t(x) * 4];
      p[0] = c.R;
      p[1] = c.G;
      p[2] = c.B;
      p[3] = opaque ? 255 : 0;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
}
