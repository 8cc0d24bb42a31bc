#pragma once
// Measuring text without a canvas (labels sizing themselves to their caption use this).
// Fonts are found by name through fontconfig: "Arial" is the installed Arial-metric face,
// "MS Sans Serif" and "System" a plain sans face; bold and italic pick those faces.

#include <cstdint>
#include <string>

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
