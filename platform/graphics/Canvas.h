#pragma once
// A drawing context on a bitmap: tools, copy mode, clip rectangle, background and text
// colours, and the drawing operations.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/core/Types.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/RasterOps.h"

class TBitmap;

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

class TCanvas {
 public:
  // Draws on target, which must outlive the canvas. A bitmap makes its own canvas
  // (TBitmap::Canvas); other layers wrap further canvases around bitmaps they own.
  explicit TCanvas(TBitmap& target);
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBitmap& Bitmap() const { return *Target_; }

  TFont& Font() { return Font_; }
  const TFont& Font() const { return Font_; }
  TBrush& Brush() { return Brush_; }
  const TBrush& Brush() const { return Brush_; }
  TPen& Pen() { return Pen_; }
  const TPen& Pen() const { return Pen_; }

  // The raster operation of CopyRect, Draw and StretchDraw; SRCCOPY at first.
  TCopyMode CopyMode() const { return CopyMode_; }
  void SetCopyMode(TCopyMode mode) { CopyMode_ = mode; }

  // Colours of the drawing context used when monochrome meets colour (RasterOps.h). They
  // change only when set here; fonts and brushes leave them alone.
  TColor BkColor() const { return BkColor_; }
  void SetBkColor(TColor color) { BkColor_ = color; }
  TColor TextColor() const { return TextColor_; }
  void SetTextColor(TColor color) { TextColor_ = color; }

  // The clip rectangle: every operation draws only inside it and the bitmap. Without one
  // selected, ClipRect is the whole bitmap. SetClipRect(ClipRect()) after a change thus
  // restores the earlier clip.
  TRect ClipRect() const;
  void SetClipRect(const TRect& rect);
  void ResetClip();
  bool HasClip() const { return HasClip_; }

  // Rectangle copies with CopyMode; sizes that differ stretch, exchanged edges mirror.
  void CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect);
  void Draw(int32_t X, int32_t Y, const TBitmap& Graphic);
  void StretchDraw(const TRect& Dest, const TBitmap& Graphic);

  // With the brush: fill (nothing for bsClear) and a one-pixel frame.
  void FillRect(const TRect& rect);
  void FrameRect(const TRect& rect);
  // Outline with the pen, inside filled with the brush; right and bottom exclusive.
  void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }

  // The colour at x, y; clNone outside the bitmap. Setting respects the clip.
  TColor Pixels(int32_t x, int32_t y) const;
  void SetPixels(int32_t x, int32_t y, TColor color);

  // Lines with the pen; the end point is not drawn.
  void MoveTo(int32_t X, int32_t Y) { PenPos_ = {X, Y}; }
  void LineTo(int32_t X, int32_t Y);
  TPoint PenPos() const { return PenPos_; }
  void Polyline(std::initializer_list<TPoint> points);
  void Polyline(const TPoint* points, size_t count);

  // Text with the font, the top of its cell at Y. With a solid brush the cell is first
  // filled with the brush colour; with bsClear only the glyphs are drawn. Text is UTF-8.
  // TextOut leaves the pen position at the end of the text.
  void TextOut(int32_t X, int32_t Y, const std::string& Text);
  // As TextOut, but nothing outside rect; a solid brush fills rect first.
  void TextRect(const TRect& rect, int32_t X, int32_t Y, const std::string& Text);
  TSize TextExtent(const std::string& Text) const;
  int32_t TextWidth(const std::string& Text) const { return TextExtent(Text).cx; }
  int32_t TextHeight(const std::string& Text) const { return TextExtent(Text).cy; }

  // Each drawing operation tells its bitmap the area it changed (TBitmap::Changed), once;
  // whoever must follow the pixels (a window presenting them, a picture's control) listens
  // to the bitmap's OnChange.

  // For drawing code of the graphics layer: the clip as it applies now (clip rectangle
  // within the bitmap), and the notification after a change of area.
  TRect EffectiveClip() const;
  void NotifyDamage(const TRect& area);

 private:
  TBitmap* Target_;
  TFont Font_;
  TBrush Brush_;
  TPen Pen_;
  TCopyMode CopyMode_ = SRCCOPY;
  TColor BkColor_ = clWhite;
  TColor TextColor_ = clBlack;
  TRect Clip_{};
  bool HasClip_ = false;
  TPoint PenPos_{};
};
