#include "platform/backends/wayland/ClientFrame.h"

#include <algorithm>

TFrameLayout TFrameLayout::Around(int32_t Width, int32_t Height) {
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
  const int32_t b = kBorder, t = kTitleHeight;
  TFrameLayout layout;
  layout.Outer = {0, 0, Width + 2 * b, Height + t + 2 * b};
  layout.TitleBar = {b, b, b + Width, b + t};
  layout.Content = {b, b + t, b + Width, b + t + Height};
  // Content narrower than the button leaves the button the whole title bar.
  layout.CloseButton = {std::max(layout.TitleBar.Left, layout.TitleBar.Right - t), b, layout.TitleBar.Right, b + t};
  return layout;
}

TFramePart TFrameLayout::PartAt(int32_t X, int32_t Y) const {
  if (!Outer.Contains(X, Y)) return TFramePart::Outside;
  if (Content.Contains(X, Y)) return TFramePart::Content;
  if (CloseButton.Contains(X, Y)) return TFramePart::CloseButton;
  if (TitleBar.Contains(X, Y)) return TFramePart::TitleBar;
  return TFramePart::Border;
}

std::vector<TRect> TFrameLayout::FrameStrips() const {
  std::vector<TRect> strips = {{Outer.Left, Outer.Top, Outer.Right, Content.Top},
                               {Outer.Left, Content.Top, Content.Left, Content.Bottom},
                               {Content.Right, Content.Top, Outer.Right, Content.Bottom},
                               {Outer.Left, Content.Bottom, Outer.Right, Outer.Bottom}};
  std::erase_if(strips, [](const TRect& r) { return r.Width() <= 0 || r.Height() <= 0; });
  return strips;
}

TFrameResponse TClientFrame::Light(bool Lit) {
  TFrameResponse response;
  response.Repaint = Lit != CloseLit_;
  CloseLit_ = Lit;
  return response;
}

// While a press of the program's is held the pointer is the program's; the windows do not
// ask the frame then. A press of the frame's keeps the pointer the frame's until released.
TFrameResponse TClientFrame::PointerMoved(int32_t X, int32_t Y) {
  TFramePart part = Layout_.PartAt(X, Y);
  TFrameResponse response = Light(part == TFramePart::CloseButton);
  response.Taken = ButtonsHeld_ > 0 || (part != TFramePart::Content && part != TFramePart::Outside);
  return response;
}

// The pointer left the surface, or the compositor took it for a move: nothing is held.
TFrameResponse TClientFrame::PointerLeft() {
  TFrameResponse response = Light(false);
  Pressed_ = TFramePart::Outside;
  ButtonsHeld_ = 0;
  return response;
}

TFrameResponse TClientFrame::ButtonPressed(int32_t X, int32_t Y, bool Primary) {
  TFramePart part = Layout_.PartAt(X, Y);
  TFrameResponse response;
  if (ButtonsHeld_ == 0 && (part == TFramePart::Content || part == TFramePart::Outside)) return response;
  // The press tells where the pointer is, should no motion have come before it.
  response = Light(part == TFramePart::CloseButton);
  response.Taken = true;
  ++ButtonsHeld_;
  if (!Primary || ButtonsHeld_ > 1) return response;
  Pressed_ = part;
  if (part == TFramePart::TitleBar) response.Move = true;
  if (part == TFramePart::CloseButton) response.Repaint = true;
  return response;
}

TFrameResponse TClientFrame::ButtonReleased(int32_t X, int32_t Y) {
  TFrameResponse response;
  if (ButtonsHeld_ == 0) return response;
  response.Taken = true;
  if (--ButtonsHeld_ > 0) return response;
  if (Pressed_ == TFramePart::CloseButton) {
    response.Repaint = true;
    response.Close = Layout_.PartAt(X, Y) == TFramePart::CloseButton;
  }
  Pressed_ = TFramePart::Outside;
  return response;
}
