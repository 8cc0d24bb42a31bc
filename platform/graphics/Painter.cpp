/*
 * Implements the painter. The constructor captures the canvas's tools and the origin into Found_,
 * and the destructor applies it back. Save pushes a fresh capture onto Saved_, and RestoreTo
 * applies one entry and drops it along with everything above it. Each drawing operation adds
 * Origin_ to its destination before forwarding to the canvas. Because the origin is part of each
 * captured state, restoring also undoes any Translate made since that save.
 */
#include "platform/graphics/Painter.h"

#include "platform/graphics/Bitmap.h"

// Origin_ is declared before Found_, so it is already zeroed when Capture reads it here.
TPainter::TPainter(TCanvas& Canvas) : Canvas_(Canvas), Found_(Capture()) {}

// States still on Saved_ are simply discarded; only the state found at construction is applied.
TPainter::~TPainter() { Apply(Found_); }

TPainter::TState TPainter::Capture() const {
  TState state;
  state.HasClip = Canvas_.HasClip();
  if (state.HasClip) state.Clip = Canvas_.ClipRect();
  state.Origin = Origin_;
  state.CopyMode = Canvas_.CopyMode();
  state.BkColor = Canvas_.BkColor();
  state.TextColor = Canvas_.TextColor();
  state.BrushColor = Canvas_.Brush().Color();
  state.BrushStyle = Canvas_.Brush().Style();
  state.PenColor = Canvas_.Pen().Color();
  state.PenWidth = Canvas_.Pen().Width();
  state.PenStyle = Canvas_.Pen().Style();
  const TFont& font = Canvas_.Font();
  state.FontName = font.Name();
  state.FontHeight = font.Height();
  state.FontStyle = font.Style();
  state.FontColor = font.Color();
  return state;
}

// The tools' setters compare first, so giving back an unchanged state notifies nobody.
void TPainter::Apply(const TState& State) {
  if (State.HasClip) {
    Canvas_.SetClipRect(State.Clip);
  } else {
    // A canvas without a clip keeps following its bitmap's size.
    Canvas_.ResetClip();
  }
  Origin_ = State.Origin;
  Canvas_.SetCopyMode(State.CopyMode);
  Canvas_.SetBkColor(State.BkColor);
  Canvas_.SetTextColor(State.TextColor);
  TBrush& brush = Canvas_.Brush();
  brush.SetColor(State.BrushColor);
  brush.SetStyle(State.BrushStyle);
  TPen& pen = Canvas_.Pen();
  pen.SetColor(State.PenColor);
  pen.SetWidth(State.PenWidth);
  pen.SetStyle(State.PenStyle);
  TFont& font = Canvas_.Font();
  font.SetName(State.FontName);
  font.SetHeight(State.FontHeight);
  font.SetStyle(State.FontStyle);
  font.SetColor(State.FontColor);
}

size_t TPainter::Save() {
  Saved_.push_back(Capture());
  return Saved_.size() - 1;
}

void TPainter::Restore() {
  if (Saved_.empty()) return;
  RestoreTo(Saved_.size() - 1);
}

void TPainter::RestoreTo(size_t Level) {
  // A level already popped (for example by an earlier RestoreTo of a lower level) does nothing.
  // Example: two Saves return 0 and 1; RestoreTo(0) applies the first capture and leaves no saved
  // states, so a later RestoreTo(1) returns at once.
  if (Level >= Saved_.size()) return;
  Apply(Saved_[Level]);
  Saved_.resize(Level);
}

void TPainter::Translate(int32_t DX, int32_t DY) {
  Origin_.X += DX;
  Origin_.Y += DY;
}

void TPainter::SetClip(const TRect& Rect) { Canvas_.SetClipRect(Map(Rect)); }

void TPainter::IntersectClip(const TRect& Rect) {
  TRect clip;
  // Narrows the clip actually in force on the canvas, already in canvas coordinates, so only the
  // new rectangle is mapped.
  IntersectRect(clip, Map(Rect), Canvas_.ClipRect());
  Canvas_.SetClipRect(clip);
}

// Example: with origin (10, 20), a canvas clip of (10, 20, 110, 70) reads back as (0, 0, 100, 50).
TRect TPainter::ClipRect() const { return Canvas_.ClipRect().Offset(-Origin_.X, -Origin_.Y); }

void TPainter::FillRect(const TRect& Rect) { Canvas_.FillRect(Map(Rect)); }

void TPainter::CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect) {
  Canvas_.CopyRect(Map(Dest), Source, SourceRect);
}

void TPainter::Draw(int32_t X, int32_t Y, const TBitmap& Graphic) {
  Canvas_.Draw(X + Origin_.X, Y + Origin_.Y, Graphic);
}

void TPainter::TextOut(int32_t X, int32_t Y, const std::string& Text) {
  Canvas_.TextOut(X + Origin_.X, Y + Origin_.Y, Text);
}

void TPainter::BitBlt(int32_t X, int32_t Y, int32_t Width, int32_t Height, const TCanvas* Source, int32_t XSrc,
                      int32_t YSrc, TRasterOp Rop) {
  ::BitBlt(Canvas_, X + Origin_.X, Y + Origin_.Y, Width, Height, Source, XSrc, YSrc, Rop);
}
