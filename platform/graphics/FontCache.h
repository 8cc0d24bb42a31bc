#pragma once
// Fonts found once per name and style, glyphs rasterised once per face, size and character.
// Internal to the graphics layer.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class TFont;

// One glyph as a two-level bitmap: Bits holds Width x Rows bytes, 1 where ink is.
struct TGlyph {
  int32_t Advance = 0;  // pen movement to the next glyph
  int32_t Left = 0;     // from the pen position to the bitmap's left edge
  int32_t Top = 0;      // from the baseline up to the bitmap's top row
  int32_t Width = 0;
  int32_t Rows = 0;
  std::vector<uint8_t> Bits;
};

struct TFaceEntry;

// A face at one pixel size, with the cell metrics text layout uses.
class TSizedFont {
 public:
  TSizedFont(TFaceEntry& face, int32_t emPixels);
  const TGlyph& Glyph(char32_t character);

  int32_t Height = 0;   // the cell
  int32_t Ascent = 0;   // cell top to baseline
  int32_t Descent = 0;
  int32_t AveCharWidth = 0;
  int32_t UnderlineOffset = 0;  // below the baseline
  int32_t LineThickness = 1;

 private:
  void Select();
  TFaceEntry& Face_;
  int32_t Em_;
  std::unordered_map<char32_t, TGlyph> Glyphs_;
};

// The sized face for a font's name, style and height. Raises EFontError when no font at all
// can be loaded.
TSizedFont& FindSizedFont(const TFont& font);

// UTF-8 to code points; a byte that does not start a well-formed sequence stands for itself
// (so Latin-1 text still shows its letters).
std::u32string DecodeUtf8(const std::string& text);
