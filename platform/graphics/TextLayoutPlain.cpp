// Left-to-right text in the font's own face, each character's glyph at the pen and the pen
// moved on by its advance: the layout where no shaping engine is built (Windows, for now).

#include "platform/graphics/TextLayout.h"

TLineLayout::TLineLayout(TSizedFont& font, const std::u32string& text) : Font_(font), Text_(text) {}

int64_t TLineLayout::Width() {
  int64_t width = 0;
  for (char32_t character : Text_) width += Font_.Glyph(character).Advance;
  return width;
}

int64_t TLineLayout::Draw(const TGlyphVisitor& visit) {
  int64_t pen = 0;
  for (char32_t character : Text_) {
    const TGlyph& glyph = Font_.Glyph(character);
    visit(glyph, pen, 0);
    pen += glyph.Advance;
  }
  return pen;
}

std::vector<size_t> TLineLayout::ClusterStarts() {
  std::vector<size_t> starts(Text_.size());
  for (size_t i = 0; i < starts.size(); ++i) starts[i] = i;
  return starts;
}
