#pragma once
// A painter: one drawing job on a canvas, with a stack of the canvas's state. The state is
// the clip, the painter's origin, the copy mode, the background and text colours, the brush,
// the pen and the font. Save pushes it, Restore pops it, and the painter's end gives the
// canvas back the state it found, so a job that changes any of it leaves the canvas as it
// was however the job ends, an exception included. TPainterSave does the same for a block.
//
//   TPainter painter(form.Canvas());
//   painter.Translate(box.Left(), box.Top());   // box coordinates from here on
//   painter.IntersectClip(box.ClientRect());
//   {
//     TPainterSave save(painter);
//     painter.Canvas().SetCopyMode(cmSrcAnd);
//     painter.Draw(10, 10, mask);
//   }                                            // copy mode back to what it was
//
// The origin belongs to the painter, not to the canvas: the painter's own operations and its
// clip take painter coordinates and add the origin; code that draws on the canvas itself is
// handed places through Map.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/Canvas.h"

class TBitmap;

class TPainter {
 public:
  explicit TPainter(TCanvas& Canvas);
  // Restores the state the painter found.
  ~TPainter();
  TPainter(const TPainter&) = delete;
  TPainter& operator=(const TPainter&) = delete;

  TCanvas& Canvas() const { return Canvas_; }

  // Pushes the state; returns the number of states saved before, which RestoreTo takes.
  size_t Save();
  // Pops the last state saved and gives it back to the canvas; nothing when none is saved.
  void Restore();
  // Restores the state saved when there were Level saved states, dropping those above it.
  void RestoreTo(size_t Level);
  size_t SavedLevels() const { return Saved_.size(); }

  // Painter coordinates (0, 0) lie at canvas coordinates Origin(); Translate moves them.
  TPoint Origin() const { return Origin_; }
  void Translate(int32_t DX, int32_t DY);
  TPoint Map(TPoint Point) const { return {Point.X + Origin_.X, Point.Y + Origin_.Y}; }
  TRect Map(const TRect& Rect) const { return Rect.Offset(Origin_.X, Origin_.Y); }

  // The clip, in painter coordinates: SetClip replaces it, IntersectClip narrows the one in
  // force, ClipRect is the one in force within the canvas's bitmap.
  void SetClip(const TRect& Rect);
  void IntersectClip(const TRect& Rect);
  TRect ClipRect() const;

  // The canvas's operations, in painter coordinates.
  void FillRect(const TRect& Rect);
  void CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect);
  void Draw(int32_t X, int32_t Y, const TBitmap& Graphic);
  void TextOut(int32_t X, int32_t Y, const std::string& Text);
  // BitBlt onto the canvas; Source (nullptr for operations that read none) keeps its own
  // coordinates.
  void BitBlt(int32_t X, int32_t Y, int32_t Width, int32_t Height, const TCanvas* Source, int32_t XSrc,
              int32_t YSrc, TRasterOp Rop);

 private:
  struct TState {
    TRect Clip;
    bool HasClip = false;
    TPoint Origin;
    TCopyMode CopyMode = SRCCOPY;
    TColor BkColor = clWhite;
    TColor TextColor = clBlack;
    TColor BrushColor = clWhite;
    TBrushStyle BrushStyle = bsSolid;
    TColor PenColor = clBlack;
    int32_t PenWidth = 1;
    TPenStyle PenStyle = psSolid;
    std::string FontName;
    int32_t FontHeight = 0;
    TFontStyles FontStyle = 0;
    TColor FontColor = clBlack;
  };
  TState Capture() const;
  void Apply(const TState& State);

  TCanvas& Canvas_;
  TPoint Origin_{};
  // The state the painter found, given back at its end; then the saved states, oldest first.
  TState Found_;
  std::vector<TState> Saved_;
};

// Saves a painter's state for one block and restores it however the block ends.
class TPainterSave {
 public:
  explicit TPainterSave(TPainter& Painter) : Painter_(Painter), Level_(Painter.Save()) {}
  ~TPainterSave() { Painter_.RestoreTo(Level_); }
  TPainterSave(const TPainterSave&) = delete;
  TPainterSave& operator=(const TPainterSave&) = delete;

 private:
  TPainter& Painter_;
  size_t Level_;
};
