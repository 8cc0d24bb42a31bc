#pragma once
// The plain frame a dialog gets where the compositor draws none: a one-pixel border and a
// title bar with the window's title and a close button, around the window's content. The
// surface holds frame and content; the program sees and draws only the content.
//
// Here is where its parts lie and what the pointer does over them, apart from any
// compositor; ClientFramePaint.h draws it, and the windows (WaylandWindows.h) act on what
// it asks: a press in the title bar moves the window, a click on the close button closes it
// as the compositor's close would.

#include <cstdint>
#include <vector>

#include "platform/core/Types.h"

enum class TFramePart { Outside, Border, TitleBar, CloseButton, Content };

// In surface coordinates: the surface's top-left corner is 0, 0.
struct TFrameLayout {
  static constexpr int32_t kBorder = 1;
  static constexpr int32_t kTitleHeight = 24;

  TRect Outer;        // the whole surface
  TRect TitleBar;     // the close button included
  TRect CloseButton;  // a square at the title bar's right end
  TRect Content;      // the program's pixels, of the size it asked for

  // The frame around content of Width x Height.
  static TFrameLayout Around(int32_t Width, int32_t Height);
  TFramePart PartAt(int32_t X, int32_t Y) const;
  // Outer without Content: the strips the frame's pixels fill.
  std::vector<TRect> FrameStrips() const;
};

// What the pointer over a frame asks of its window.
struct TFrameResponse {
  bool Taken = false;    // the event was the frame's: the program is not told of it
  bool Repaint = false;  // the close button's look changed
  bool Move = false;     // start the compositor's interactive move, with the press's serial
  bool Close = false;    // the close button was clicked
};

// The frame's layout and the pointer's state over it: the close button lights while the
// pointer is over it, and closes the window when the primary button is pressed and released
// on it. Pointer positions are in surface coordinates.
class TClientFrame {
 public:
  TClientFrame(int32_t Width, int32_t Height) : Layout_(TFrameLayout::Around(Width, Height)) {}

  const TFrameLayout& Layout() const { return Layout_; }
  // The pointer is over the close button (and, while pressed there, the press held on it).
  bool CloseLit() const { return CloseLit_; }
  bool ClosePressed() const { return Pressed_ == TFramePart::CloseButton && CloseLit_; }

  TFrameResponse PointerMoved(int32_t X, int32_t Y);
  TFrameResponse PointerLeft();
  // Primary: the left button; the others do nothing on a frame but are still its.
  TFrameResponse ButtonPressed(int32_t X, int32_t Y, bool Primary);
  // Taken when the matching press was the frame's.
  TFrameResponse ButtonReleased(int32_t X, int32_t Y);

 private:
  TFrameResponse Light(bool Lit);

  TFrameLayout Layout_;
  bool CloseLit_ = false;
  TFramePart Pressed_ = TFramePart::Outside;  // where the frame's press went; Outside for none
  int ButtonsHeld_ = 0;                       // presses the frame took and not yet released
};
