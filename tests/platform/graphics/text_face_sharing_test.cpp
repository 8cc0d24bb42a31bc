// Text in faces that several font names share (fontconfig maps the interface font and the
// metric-compatible names to one font file).

#include <gtest/gtest.h>

#include "platform/graphics/Text.h"

// The interface font and the metric-compatible names come from one font file, whose loaded
// face they share; text in one of them must not take the size last used by another. (Sizes
// no other test uses, so that no glyph of the small font is cached before.)
TEST(Text, NamesSharingAFaceKeepTheirOwnSizes) {
  auto font = [](const char* name, int32_t height) {
    TFont f;
    f.SetName(name);
    f.SetHeight(height);
    return f;
  };
  const TFont small = font("MS Sans Serif", -17);
  TextExtentOf(small, "x");                         // the shared face is set to 17 pixels,
  TextExtentOf(font("Liberation Sans", -53), "W");  // then to 53 through another name
  const int32_t width = TextExtentOf(small, "Cancel").cx;
  EXPECT_EQ(width, TextExtentOf(font("Liberation Sans", -17), "Cancel").cx);
  EXPECT_LT(width, 6 * 17);
}
