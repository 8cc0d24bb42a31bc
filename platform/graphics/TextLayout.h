#pragma once
// One line of text laid out for measuring and drawing: characters the font's face lacks come
// from an installed face that has them, mixed directions are put in order by the Unicode
// bidirectional algorithm, and runs that need it are shaped (joined, ligated, marks placed).
// The shaping engine is the system's: HarfBuzz and FriBidi where the text renderer is FreeType,
// Uniscribe where it is GDI. Both give the same glyph clusters, since the engraving cuts lines
// between them. Internal to the graphics layer.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/FontCache.h"

// One glyph of a line: X is its pen position from the line's start, Rise how far above the
// baseline its own baseline sits.
using TGlyphVisitor = std::function<void(const TGlyph& Glyph, int64_t X, int32_t Rise)>;

class TLineLayout {
 public:
  // The text must outlive the layout. Line metrics are always the font's own: glyphs from
  // other faces sit on its baseline.
  TLineLayout(TSizedFont& font, const std::u32string& text);

  // The sum of the advances.
  int64_t Width();
  // Hands each glyph to visit, in visual order from the left; gives the width.
  int64_t Draw(const TGlyphVisitor& visit);
  // The indexes of the characters where the glyph clusters start (the places where the text
  // can be cut without parting what is drawn as one), ascending, 0 first unless empty.
  std::vector<size_t> ClusterStarts();

 private:
  // Characters of one face, bidi level and script, in logical order.
  struct TRun {
    size_t Start = 0;
    size_t End = 0;
    uint8_t Level = 0;
    TSizedFont* Font = nullptr;
    uint32_t Script = 0;  // the run's script as the shaping engine names it; 0 while not known
    bool Shaped = false;  // false: each character's own glyph and advance, as the face has them
  };

  // Marks, joiners and variation selectors: they belong to the character before them.
  static bool MarkLike(char32_t character);
  TSizedFont* FaceFor(char32_t character, TSizedFont* previous);
  bool Plain(char32_t character, const TSizedFont* face) const;
  // Splits the line into runs, in logical order.
  void Itemise();
  void PutInVisualOrder();
  // Shapes one run; visit gets its glyphs (when given), clusters its cluster starts (when
  // given). Gives the run's width in pixels.
  int64_t Shape(const TRun& run, int64_t penX, const TGlyphVisitor* visit, std::vector<size_t>* clusters);

  TSizedFont& Font_;
  const std::u32string& Text_;
  std::vector<TRun> Runs_;  // in visual order, left to right
};
