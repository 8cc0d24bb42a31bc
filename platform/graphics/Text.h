#pragma once
// Measuring text without a canvas (labels sizing themselves to their caption use this).
// Fonts are found by name through fontconfig: "Arial" is the installed Arial-metric face,
// "MS Sans Serif" and "System" a plain sans face; bold and italic pick those faces.
// Characters the face lacks are drawn from the installed face fontconfig ranks next that has
// them; a line in a right-to-left script reads from the right, and scripts whose letters join
// are shaped. The line's height and baseline stay the font's own face's.
// On Windows GDI finds the fonts by name ("System" is the interface font, MS Sans Serif),
// characters the face lacks come from the first of the faces a Windows desktop has for other
// scripts that has them, and Uniscribe orders and shapes the line.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GraphicsObjects.h"

// No font at all could be loaded for a name (no usable font installed).
class EFontError : public Exception {
 public:
  using Exception::Exception;
};

struct TTextMetric {
  int32_t Height = 0;   // the cell: what TextHeight gives
  int32_t Ascent = 0;   // from the top of the cell to the baseline
  int32_t Descent = 0;  // Height - Ascent
  int32_t AveCharWidth = 0;
};

TTextMetric GetTextMetrics(const TFont& Font);
// Width: the sum of the glyph advances; height: the cell height (also for empty text).
TSize TextExtentOf(const TFont& Font, const std::string& Text);
// The byte offsets at which the UTF-8 text's glyph clusters start, ascending (0 first unless
// the text is empty): where it can be cut without parting a letter from its accents or a
// ligature into halves.
std::vector<size_t> GlyphClusterStarts(const TFont& Font, const std::string& Text);
// Whether some character of the text is drawn as the face's missing-glyph box, as no installed
// face has it.
bool DrawsMissingGlyphs(const TFont& Font, const std::string& Text);
