#pragma once
// Fonts found once per name and style, glyphs rasterised once per face, size and glyph.
// Internal to the graphics layer.

#include <cstdint>
#include <memory>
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
  bool Missing = false;  // the face's missing-glyph box: no installed face has the character
};

// A face as the system's text renderer loaded it, and what the renderer keeps for it at one
// size (its shaping font, its system font handle): each renderer defines its own.
struct TFaceEntry;
struct TSizeEntry;

// A face at one pixel size, with the cell metrics text layout uses.
class TSizedFont {
 public:
  TSizedFont(TFaceEntry& face, int32_t emPixels);
  ~TSizedFont();
  TSizedFont(const TSizedFont&) = delete;
  TSizedFont& operator=(const TSizedFont&) = delete;

  // The glyph the face maps a character to (its missing-glyph box when it has none).
  const TGlyph& Glyph(char32_t character);
  // A glyph by the face's own glyph number, as shaping gives them.
  const TGlyph& GlyphAt(uint32_t glyphIndex);
  // Whether the face has a glyph of its own for the character.
  bool Covers(char32_t character) const;
  // The same size in the installed face that fontconfig ranks first for this font among
  // those having the character; null when no face has it.
  TSizedFont* FallbackFor(char32_t character);
  // Makes this the size the face renders at: the renderer holds one size per face at a time.
  void Select() const;

  TFaceEntry& Face() const { return Face_; }
  TSizeEntry& Size() const { return *Size_; }

  int32_t Height = 0;   // the cell
  int32_t Ascent = 0;   // cell top to baseline
  int32_t Descent = 0;
  int32_t AveCharWidth = 0;
  int32_t UnderlineOffset = 0;  // below the baseline
  int32_t LineThickness = 1;

 private:
  TFaceEntry& Face_;
  int32_t Em_;
  std::unordered_map<uint32_t, TGlyph> Glyphs_;
  std::unique_ptr<TSizeEntry> Size_;
};

// The sized face for a font's name, style and height. Raises EFontError when no font at all
// can be loaded.
TSizedFont& FindSizedFont(const TFont& font);
