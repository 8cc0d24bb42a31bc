// Text on canvases and text measuring.

#include <algorithm>
#include <climits>

#include "platform/core/Utf8.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeviceColor.h"
#include "platform/graphics/FontCache.h"
#include "platform/graphics/Text.h"
#include "platform/graphics/TextLayout.h"

TTextMetric GetTextMetrics(const TFont& Font) {
  TSizedFont& font = FindSizedFont(Font);
  return {font.Height, font.Ascent, font.Descent, font.AveCharWidth};
}

namespace {

// Saturates 64-bit pen positions and widths into int32_t instead of wrapping: x = INT32_MAX - 10
// plus a width of 100 gives INT32_MAX.
int32_t Clamped(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Sets the glyph's ink pixels that fall inside clip; returns the area touched.
TRect DrawGlyph(TBitmap& bitmap, const TGlyph& glyph, int32_t penX, int32_t baseline,
                const TRect& clip, uint32_t value) {
  // Glyph.Left is the offset from the pen, and glyph.Top is the number of rows above the baseline.
  const TRect box{penX + glyph.Left, baseline - glyph.Top, penX + glyph.Left + glyph.Width,
                  baseline - glyph.Top + glyph.Rows};
  TRect area;
  if (!IntersectRect(area, box, clip)) return TRect{};
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    // Bits holds one byte per pixel and glyph.Width bytes per row. The pointer is shifted back by
    // box.Left so that bits[x] is indexed by bitmap x.
    const uint8_t* bits = glyph.Bits.data() + size_t(y - box.Top) * glyph.Width - box.Left;
    int32_t x = area.Left;
    // Each horizontal run of nonzero bytes becomes one FillSpan call; a row that ends in blank
    // bytes passes an empty span.
    while (x < area.Right) {
      while (x < area.Right && !bits[x]) ++x;
      const int32_t runStart = x;
      while (x < area.Right && bits[x]) ++x;
      FillSpan(bitmap, y, runStart, x, value);
    }
  }
  return area;
}

TRect DrawRun(TBitmap& bitmap, TSizedFont& font, const TFont& style, int32_t x, int32_t y,
              const std::u32string& text, const TRect& clip) {
  const uint32_t value = DeviceValue(bitmap, style.Color());
  const int32_t baseline = y + font.Ascent;
  TRect touched{};
  TLineLayout layout(font, text);
  // Draw returns the pen width, so underline and strike-out run from x to the end of the last
  // glyph. Touched gathers the clipped area of every glyph.
  const int32_t end = Clamped(x + layout.Draw([&](const TGlyph& glyph, int64_t penX, int32_t rise) {
    UnionRect(touched, touched, DrawGlyph(bitmap, glyph, Clamped(x + penX), baseline - rise, clip, value));
  }));
  auto line = [&](int32_t top) {
    TRect area;
    if (!IntersectRect(area, {x, top, end, top + font.LineThickness}, clip)) return;
    for (int32_t row = area.Top; row < area.Bottom; ++row)
      FillSpan(bitmap, row, area.Left, area.Right, value);
    UnionRect(touched, touched, area);
  };
  if (style.HasStyle(fsUnderline)) line(baseline + font.UnderlineOffset);
  // Strike-out sits a third of the ascent above the baseline: 4 rows for an ascent of 12.
  if (style.HasStyle(fsStrikeOut)) line(baseline - font.Ascent / 3);
  return touched;
}

}  // namespace

TSize TextExtentOf(const TFont& Font, const std::string& Text) {
  TSizedFont& font = FindSizedFont(Font);
  const std::u32string text = DecodeUtf8(Text);
  // The height is always the cell height, so empty text still measures one line high.
  return {Clamped(TLineLayout(font, text).Width()), font.Height};
}

std::vector<size_t> GlyphClusterStarts(const TFont& Font, const std::string& Text) {
  std::vector<size_t> offsets;
  const std::u32string text = DecodeUtf8(Text, &offsets);
  std::vector<size_t> starts = TLineLayout(FindSizedFont(Font), text).ClusterStarts();
  // The layout gives character indexes, and the offsets filled by DecodeUtf8 turn them into byte
  // offsets.
  for (size_t& start : starts) start = offsets[start];
  return starts;
}

bool DrawsMissingGlyphs(const TFont& Font, const std::string& Text) {
  const std::u32string text = DecodeUtf8(Text);
  bool missing = false;
  // Lays the line out as if drawing it, only to read each glyph's Missing flag.
  TLineLayout(FindSizedFont(Font), text).Draw([&](const TGlyph& glyph, int64_t, int32_t) {
    missing = missing || glyph.Missing;
  });
  return missing;
}

TSize TCanvas::TextExtent(const std::string& Text) const { return TextExtentOf(Font_, Text); }

void TCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
  TSizedFont& font = FindSizedFont(Font_);
  const std::u32string text = DecodeUtf8(Text);
  // The width is measured before drawing so that the opaque background cell can be filled first,
  // underneath the glyphs.
  const int32_t width = Clamped(TLineLayout(font, text).Width());
  // The pen moves on to the end of the text, so further output can continue from there.
  PenPos_ = {X + width, Y};
  const TRect clip = EffectiveClip();
  TRect touched{};
  if (Brush_.Style() != bsClear) {
    const TRect cell{X, Y, X + width, Y + font.Height};
    TRect area;
    if (IntersectRect(area, cell, clip)) {
      const uint32_t value = DeviceValue(*Target_, Brush_.Color());
      for (int32_t y = area.Top; y < area.Bottom; ++y) FillSpan(*Target_, y, area.Left, area.Right, value);
      touched = area;
    }
  }
  UnionRect(touched, touched, DrawRun(*Target_, font, Font_, X, Y, text, clip));
  NotifyDamage(touched);
}

// Unlike TextOut, this clips to rect and leaves the pen where it was. An opaque brush fills the
// whole clipped rect, not just the text cell.
void TCanvas::TextRect(const TRect& rect, int32_t X, int32_t Y, const std::string& Text) {
  TSizedFont& font = FindSizedFont(Font_);
  TRect clip;
  // When rect lies entirely outside the clip, nothing is drawn or reported.
  if (!IntersectRect(clip, rect, EffectiveClip())) return;
  if (Brush_.Style() != bsClear) {
    const uint32_t value = DeviceValue(*Target_, Brush_.Color());
    for (int32_t y = clip.Top; y < clip.Bottom; ++y) FillSpan(*Target_, y, clip.Left, clip.Right, value);
  }
  TRect touched = DrawRun(*Target_, font, Font_, X, Y, DecodeUtf8(Text), clip);
  // An opaque brush changed the whole clip rectangle, so all of it is reported; otherwise only the
  // glyph and line areas are.
  NotifyDamage(Brush_.Style() != bsClear ? clip : touched);
}
