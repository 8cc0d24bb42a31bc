// Plot: the one routine behind every visible change of a sprite. With a box the sprite asks
// it to recompose the areas it leaves and enters; without one it draws on its owner form and
// restores what it covered from a buffer of its own.

#include <algorithm>
#include <memory>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/RasterOps.h"
#include "platform/ui/Forms.h"
#include "toolkit/Spritbox.h"
#include "toolkit/Spriteob.h"

// What one plot erases and draws.
struct TSprite::TPlotState {
  int32_t OldX, OldY, OldZ;
  int32_t RequestedZ;
  TFrame* OldFrame;  // nullptr: nothing to erase
  TFrame* NewFrame;  // nullptr: nothing to draw
  TRect OldRect, NewRect;
  TRect Union;
  // The old and new images share a pixel, so one area covers both.
  bool Overlap;
};

namespace {

TRect FrameRectAt(const TFrame& Frame, int32_t X, int32_t Y) {
  return Bounds(X, Y, Frame.FrameWidth(), Frame.FrameHeight());
}

}  // namespace

void TSprite::Plot(int32_t AX, int32_t AY, int32_t AZ, int32_t AIndex, bool AVisible) {
  // The handlers still see the old state, so they can compare where the sprite is with
  // where it is going.
  if (OnMove) OnMove(this, AX, AY);
  if (OnMove3D) OnMove3D(this, AX, AY, AZ);
  TCanvas& surface = PlotSurface();

  TPlotState state{};
  const bool oldVisible = Visible();
  TVSprite::SetVisible(AVisible);
  state.OldX = GetX();
  TVSprite::SetX(AX);
  state.OldY = GetY();
  TVSprite::SetY(AY);
  state.OldZ = GetZ();
  state.RequestedZ = AZ;
  AssignZ(AZ);
  const int32_t oldIndex = FrameIndex_;
  FrameIndex_ = AIndex;

  // A hidden sprite has no image to erase or draw.
  state.OldFrame = oldIndex != -1 && oldVisible ? FrameList_->Frames(oldIndex) : nullptr;
  state.NewFrame = FrameIndex_ != -1 && Visible() ? FrameList_->Frames(FrameIndex_) : nullptr;

  if (!Plotmode_.Contains(BufferBackground)) {
    // Stamping: the new image joins whatever is there; a box's picture tells its control.
    if (state.NewFrame != nullptr) state.NewFrame->Draw(surface, GetX(), GetY(), Transparent());
  } else {
    if (state.NewFrame != nullptr) state.NewRect = FrameRectAt(*state.NewFrame, GetX(), GetY());
    if (state.OldFrame != nullptr) state.OldRect = FrameRectAt(*state.OldFrame, state.OldX, state.OldY);
    if (state.OldFrame != nullptr && state.NewFrame != nullptr) {
      const TRect& a = state.OldRect;
      const TRect& b = state.NewRect;
      state.Union = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                     std::max(a.Bottom, b.Bottom)};
      // Rectangles that only touch do not overlap: their union is as wide (or high) as the
      // two together, and one area would redraw pixels neither covers.
      state.Overlap = a.Width() + b.Width() > state.Union.Width() &&
                      a.Height() + b.Height() > state.Union.Height();
    }
    if (SpriteBox_ != nullptr) {
      UpdateThroughBox(state);
    } else {
      UpdateOnForm(surface, state);
    }
  }
  if (Visible()) CheckHits();
}

TCanvas& TSprite::PlotSurface() {
  if (SpriteBox_ != nullptr) return SpriteBox_->Canvas();
  TCanvas& canvas = OwnerForm().Canvas();
  PrepareBackgroundBuffer();
  return canvas;
}

TForm& TSprite::OwnerForm() const {
  auto* form = dynamic_cast<TForm*>(Owner());
  if (form == nullptr) throw EInvalidCast();
  return *form;
}

void TSprite::PrepareBackgroundBuffer() {
  if (!BackgroundBuffer_) BackgroundBuffer_ = std::make_unique<TBitmap>();
  int32_t width = 0;
  int32_t height = 0;
  FrameList_->MaxFrameSize(width, height);
  // Grown whenever larger frames joined the list, so every frame's background fits; it
  // never shrinks, so steady movement allocates nothing.
  if (BackgroundBuffer_->Width() < width || BackgroundBuffer_->Height() < height) {
    BackgroundBuffer_->SetSize(std::max(BackgroundBuffer_->Width(), width),
                               std::max(BackgroundBuffer_->Height(), height));
  }
}

void TSprite::UpdateThroughBox(const TPlotState& State) {
  // With projection a change of depth moves and scales the area, so the two areas are
  // redrawn each at its own depth.
  const bool combined = State.Overlap &&
                        !(SpriteBox_->ThreeD().Enabled() && State.RequestedZ != State.OldZ);
  if (combined) {
    SpriteBox_->RedrawArea(State.Union, GetZ());
    return;
  }
  if (State.OldFrame != nullptr) SpriteBox_->RedrawArea(State.OldRect, State.OldZ);
  if (State.NewFrame != nullptr) SpriteBox_->RedrawArea(State.NewRect, GetZ());
}

void TSprite::UpdateOnForm(TCanvas& Form, const TPlotState& State) {
  TCanvas& buffer = BackgroundBuffer_->Canvas();
  const TFrame* oldFrame = State.OldFrame;
  TFrame* newFrame = State.NewFrame;
  if (State.Overlap) {
    // Composed off screen so that the form changes in a single copy, without flicker.
    const TRect& u = State.Union;
    if (!Scratch_) Scratch_ = std::make_unique<TBitmap>();
    // Only ever grows, so that steady movement allocates nothing; its pixels are scratch.
    if (Scratch_->Width() < u.Width() || Scratch_->Height() < u.Height())
      Scratch_->SetSizeForOverwrite(std::max(Scratch_->Width(), u.Width()), std::max(Scratch_->Height(), u.Height()));
    TCanvas& work = Scratch_->Canvas();
    const int32_t newX = GetX() - u.Left;
    const int32_t newY = GetY() - u.Top;
    BitBlt(work, 0, 0, u.Width(), u.Height(), &Form, u.Left, u.Top, SRCCOPY);
    BitBlt(work, State.OldX - u.Left, State.OldY - u.Top, oldFrame->FrameWidth(), oldFrame->FrameHeight(),
           &buffer, 0, 0, SRCCOPY);
    BitBlt(buffer, 0, 0, newFrame->FrameWidth(), newFrame->FrameHeight(), &work, newX, newY, SRCCOPY);
    newFrame->Draw(work, newX, newY, Transparent());
    BitBlt(Form, u.Left, u.Top, u.Width(), u.Height(), &work, 0, 0, SRCCOPY);
    return;
  }
  if (oldFrame != nullptr) {
    BitBlt(Form, State.OldX, State.OldY, oldFrame->FrameWidth(), oldFrame->FrameHeight(), &buffer, 0, 0,
           SRCCOPY);
  }
  if (newFrame != nullptr) {
    BitBlt(buffer, 0, 0, newFrame->FrameWidth(), newFrame->FrameHeight(), &Form, GetX(), GetY(), SRCCOPY);
    newFrame->Draw(Form, GetX(), GetY(), Transparent());
  }
}
