#include "app/Tolvsent.h"

#include <array>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RasterOps.h"

TSentence::TSentence(TComponent* AOwner, TSpriteBox* Box, int32_t Depth) : TSprite(AOwner) {
  SetSpriteBox(Box);
  SetZ(Depth);
}

namespace {

// What the three raster copies of a covered draw amount to per pixel, for one mask byte m:
//   canvas AND mask      -> d & Keep[m]       (mask white: the canvas's background colour,
//                                              black: its text colour)
//   face AND not mask    -> f & Pass[m]       (in a fresh copy of the face: white where the
//                                              inverted mask is white, black elsewhere)
//   canvas OR that       -> d | Face[f & Pass[m]]  (the face's index in the canvas's format)
// Tables of 256 entries make every mask byte and every face index exact, whatever the
// colours and palettes, without a scratch bitmap.
template <class T>
struct TCoverTables {
  std::array<T, 256> Keep{};
  std::array<uint8_t, 256> Pass{};
  std::array<T, 256> Face{};
};

template <class T>
void DrawCoveredRows(TBitmap& target, const TRect& area, int32_t x, int32_t y, const TBitmap& face,
                     const TBitmap& cover, const TCoverTables<T>& tables) {
  const int32_t n = area.Right - area.Left;
  for (int32_t row = area.Top; row < area.Bottom; ++row) {
    T* d = reinterpret_cast<T*>(target.ScanLine(row)) + area.Left;
    const uint8_t* f = face.ScanLine(row - y) + (area.Left - x);
    const uint8_t* m = cover.ScanLine(row - y) + (area.Left - x);
    for (int32_t i = 0; i < n; ++i) {
      d[i] = T((d[i] & tables.Keep[m[i]]) | tables.Face[f[i] & tables.Pass[m[i]]]);
    }
  }
}

void FillPass(std::array<uint8_t, 256>& pass, const TBitmap& face) {
  // The inverted mask is white only where the mask byte was 0x00.
  pass.fill(face.NearestIndex(clBlack));
  pass[0x00] = face.NearestIndex(clWhite);
}

uint32_t FaceColour(const TBitmap& face, size_t index) {
  const auto& table = face.ColorTable();
  return index < table.size() ? table[index] : PixelBlack;
}

void DrawOnto32(TCanvas& canvas, const TRect& area, int32_t x, int32_t y, const TBitmap& face,
                const TBitmap& cover) {
  TCoverTables<uint32_t> tables;
  tables.Keep.fill(ColorToPixel(canvas.TextColor()));
  tables.Keep[0xFF] = ColorToPixel(canvas.BkColor());
  FillPass(tables.Pass, face);
  for (size_t i = 0; i < 256; ++i) tables.Face[i] = FaceColour(face, i);
  DrawCoveredRows(canvas.Bitmap(), area, x, y, face, cover, tables);
}

void DrawOnto8(TCanvas& canvas, const TRect& area, int32_t x, int32_t y, const TBitmap& face,
               const TBitmap& cover) {
  const TBitmap& target = canvas.Bitmap();
  TCoverTables<uint8_t> tables;
  tables.Keep.fill(target.NearestIndex(canvas.TextColor()));
  tables.Keep[0xFF] = target.NearestIndex(canvas.BkColor());
  FillPass(tables.Pass, face);
  // Equal palettes combine by index; otherwise each face colour becomes the nearest entry.
  const bool samePalette = face.ColorTable() == target.ColorTable();
  for (size_t i = 0; i < 256; ++i) {
    tables.Face[i] = samePalette ? uint8_t(i) : target.NearestIndex(PixelToColor(FaceColour(face, i)));
  }
  DrawCoveredRows(canvas.Bitmap(), area, x, y, face, cover, tables);
}

// Other formats never meet the saver's sentence; they take the three copies themselves.
void DrawWithCopies(TCanvas& canvas, int32_t x, int32_t y, const TBitmap& face, TBitmap& cover) {
  TPainter painter(canvas);
  canvas.SetCopyMode(cmSrcAnd);
  canvas.Draw(x, y, cover);
  BitBlt(cover.Canvas(), 0, 0, cover.Width(), cover.Height(), nullptr, 0, 0, DSTINVERT);
  TBitmap temp;
  temp.Assign(&face);
  BitBlt(temp.Canvas(), 0, 0, cover.Width(), cover.Height(), &cover.Canvas(), 0, 0, SRCAND);
  BitBlt(cover.Canvas(), 0, 0, cover.Width(), cover.Height(), nullptr, 0, 0, DSTINVERT);
  canvas.SetCopyMode(cmSrcPaint);
  canvas.Draw(x, y, temp);
}

}  // namespace

void TSentence::DrawTo(TCanvas& Canvas, int32_t X, int32_t Y, const TRect& /*Origin*/) {
  // An emptied list may keep its strips, and the frame index outlives the frame; without a
  // frame to show there is nothing to draw.
  if (FrameIndex() < 0 || FrameIndex() >= FrameList().Count()) return;
  const TBitmap& face = FrameList().ImageStrip();
  TBitmap& cover = FrameList().MaskStrip();
  if (face.Empty() || cover.Empty()) return;
  const TPixelFormat format = Canvas.Bitmap().PixelFormat();
  const bool direct = face.PixelFormat() == pf8bit && cover.PixelFormat() == pf1bit &&
                      face.Width() == cover.Width() && face.Height() == cover.Height() &&
                      (format == pf32bit || format == pf8bit) && &Canvas.Bitmap() != &face &&
                      &Canvas.Bitmap() != &cover;
  if (!direct) {
    DrawWithCopies(Canvas, X, Y, face, cover);
    return;
  }
  TRect area;
  const TRect placed{X, Y, int32_t(int64_t(X) + cover.Width()), int32_t(int64_t(Y) + cover.Height())};
  if (!IntersectRect(area, placed, Canvas.EffectiveClip())) return;
  if (format == pf32bit) {
    DrawOnto32(Canvas, area, X, Y, face, cover);
  } else {
    DrawOnto8(Canvas, area, X, Y, face, cover);
  }
  Canvas.NotifyDamage(area);
}
