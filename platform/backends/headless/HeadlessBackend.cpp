/*
 * Runs the program against no display at all. Windows are memory buffers lent to the forms'
 * bitmaps, presents only record their damage, and input comes from a time-ordered script replayed
 * against a virtual clock. WaitEvent moves that clock from event to event and routes keys to the
 * grab or the topmost visible window. It routes screen-positioned mouse events by the window under
 * the point, and answers Quit once a wait would pass the time limit. ComposeScreen paints the
 * visible windows, with their frames, over a teal desktop in z-order.
 */
#include "platform/backends/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GraphicsObjects.h"

namespace {

// What FindWindow answers for the application's own (hidden) window.
constexpr TWindowHandle kApplicationWindow = 0x7FFFFFFF;
// Frame width and caption height in pixels, which OuterBounds adds around a bordered client: a
// 100x50 client at 10,30 gets outer bounds from 7,8 to 113,83.
constexpr int32_t kFrame = 3;
constexpr int32_t kCaption = 19;

// A TOLVAN_SCREEN_SIZE that does not parse, or has a side outside 1..16384, keeps 640x480:
// "800x600" gives 800 by 600, while "0x600" gives the default.
TScreenSize ScreenSizeFromEnvironment() {
  TScreenSize size{640, 480};
  if (const char* text = std::getenv("TOLVAN_SCREEN_SIZE")) {
    int width = 0;
    int height = 0;
    if (std::sscanf(text, "%dx%d", &width, &height) == 2 && width > 0 && height > 0 && width <= 16384 &&
        height <= 16384)
      size = {width, height};
  }
  return size;
}

bool IsKeyboardEvent(TInputKind kind) {
  return kind == TInputKind::KeyDown || kind == TInputKind::KeyUp || kind == TInputKind::Char;
}

bool IsMouseEvent(TInputKind kind) {
  return kind == TInputKind::MouseMove || kind == TInputKind::MouseDown || kind == TInputKind::MouseUp;
}

// Copies the rows of area from one pf32bit bitmap to another at the same place, or with an
// offset, clipped to both.
void CopyPixels(TBitmap& dest, int32_t destX, int32_t destY, const TBitmap& source, TRect area) {
  // The area is clipped to the source, moved by the offset, then clipped to the destination, and
  // the offset is taken back off to find the source pixel: a client at -10,0 copies from source
  // column 10 onward into screen column 0.
  TRect clipped;
  if (!IntersectRect(clipped, area, source.BoundsRect())) return;
  TRect target;
  if (!IntersectRect(target, clipped.Offset(destX, destY), dest.BoundsRect())) return;
  int32_t width = target.Width() * 4;
  for (int32_t y = target.Top; y < target.Bottom; ++y) {
    const uint8_t* from = source.ScanLine(y - destY) + (target.Left - destX) * 4;
    std::memcpy(dest.WritableScanLine(y) + target.Left * 4, from, size_t(width));
  }
  dest.Changed(target);
}

}  // namespace

void RegisterHeadlessBackend() {
  // The screen size is read from the environment each time the backend is made.
  RegisterBackend("headless", [] {
    TScreenSize size = ScreenSizeFromEnvironment();
    return std::make_unique<THeadlessBackend>(size.Width, size.Height);
  });
}

THeadlessBackend::THeadlessBackend(int32_t ScreenWidth, int32_t ScreenHeight)
    : Screen_{ScreenWidth, ScreenHeight}, Primary_{0, 0, ScreenWidth, ScreenHeight} {}

// An index outside the list throws before anything changes, so an empty list always throws.
void THeadlessBackend::SetMonitors(const std::vector<TRect>& Monitors, size_t Primary) {
  if (Primary >= Monitors.size()) throw Exception("no such primary monitor");
  Screen_ = {};
  for (const TRect& monitor : Monitors) {
    Screen_.Width = std::max(Screen_.Width, monitor.Right);
    Screen_.Height = std::max(Screen_.Height, monitor.Bottom);
  }
  Primary_ = Monitors[Primary];
}

THeadlessBackend::~THeadlessBackend() {
  // Each attached surface takes its pixels back before the memory it was lent is freed along with
  // the windows.
  for (auto& [handle, window] : Windows_)
    if (window->Surface != nullptr) window->Surface->TakeBackPixels();
}

// Negative client sizes count as zero. An unchanged size with memory already allocated keeps the
// old buffer and its contents.
void THeadlessBackend::SizeMemory(TWindow& Window) {
  const int32_t width = std::max(Window.Params.ClientBounds.Width(), 0);
  const int32_t height = std::max(Window.Params.ClientBounds.Height(), 0);
  if (width == Window.Pixels.Width() && height == Window.Pixels.Height() && !Window.Memory.empty()) return;
  // New window memory is black until the form paints it, as a new shared image on a display
  // is. A screen-sized buffer comes as zeroed pages: filling it would cost as much again.
  const size_t pixels = size_t(width) * size_t(height);
  std::vector<uint32_t, TPixelAllocator<uint32_t>> memory(pixels);
  if (!FreshPixelMemoryIsZero(pixels * sizeof(uint32_t))) std::fill(memory.begin(), memory.end(), 0u);
  const TBitmap::TLentPixels lent{memory.data(), width, height, width * 4};
  // The old memory is still there to copy from; the surface's pixels need no repaint.
  if (Window.Surface != nullptr) Window.Surface->LendPixels(lent, true);
  Window.Pixels.LendPixels(lent, Window.Surface == nullptr);
  // The swap comes last, so the old buffer stays alive while both bitmaps are lent the new one; it
  // is freed when memory goes out of scope.
  Window.Memory.swap(memory);
}

TWindowHandle THeadlessBackend::CreateWindow(const TWindowParams& Params) {
  // Handles come from a counter that only counts up. A new window goes to the top of its layer in
  // the raise order.
  TWindowHandle handle = NextHandle_++;
  auto window = std::make_unique<TWindow>();
  window->Params = Params;
  SizeMemory(*window);
  Windows_[handle] = std::move(window);
  RaiseOrder_.push_back(handle);
  return handle;
}

void THeadlessBackend::UpdateWindow(TWindowHandle Window, const TWindowParams& Params) {
  auto it = Windows_.find(Window);
  if (it == Windows_.end()) return;
  it->second->Params = Params;
  SizeMemory(*it->second);
}

void THeadlessBackend::AttachSurface(TWindowHandle Window, TBitmap& Surface) {
  auto it = Windows_.find(Window);
  if (it == Windows_.end()) return;
  TWindow& window = *it->second;
  window.Surface = &Surface;
  // The surface borrows the window's current memory; SizeMemory lends it the new buffer whenever
  // the size changes.
  Surface.LendPixels({window.Memory.data(), window.Pixels.Width(), window.Pixels.Height(), window.Pixels.Width() * 4},
                     true);
}

void THeadlessBackend::DestroyWindow(TWindowHandle Window) {
  auto it = Windows_.find(Window);
  // The surface takes its pixels back before the window's memory is freed. An unknown handle
  // changes nothing, and the window's grab, if it holds one, is released.
  if (it != Windows_.end() && it->second->Surface != nullptr) it->second->Surface->TakeBackPixels();
  Windows_.erase(Window);
  RaiseOrder_.erase(std::remove(RaiseOrder_.begin(), RaiseOrder_.end(), Window), RaiseOrder_.end());
  if (Grab_ == Window) Grab_ = 0;
}

void THeadlessBackend::RaiseWindow(TWindowHandle Window) {
  // Raising moves the window to the end of the raise order; a stay-on-top window still sorts above
  // every ordinary one in ZOrder.
  if (Windows_.count(Window) == 0) return;
  RaiseOrder_.erase(std::remove(RaiseOrder_.begin(), RaiseOrder_.end(), Window), RaiseOrder_.end());
  RaiseOrder_.push_back(Window);
}

// Only records: the damage clipped to the window's pixels becomes LastDamage and adds to
// PresentedPixels_, and PresentCount grows even when clipping leaves nothing.
void THeadlessBackend::Present(TWindowHandle Window, const TRegion& Damage) {
  auto it = Windows_.find(Window);
  if (it == Windows_.end()) return;
  TWindow& window = *it->second;
  // Parts of disjoint rectangles stay disjoint: clipping needs no region of its own.
  window.LastDamage.clear();
  for (const TRect& damaged : Damage.Rects()) {
    TRect r;
    if (!IntersectRect(r, damaged, window.Pixels.BoundsRect())) continue;
    window.LastDamage.push_back(r);
    PresentedPixels_ += uint64_t(r.Width()) * uint64_t(r.Height());
  }
  ++window.PresentCount;
}

// Events queued here are not screen positions: mouse events keep the window and coordinates they
// were given.
void THeadlessBackend::Queue(int64_t Time, const TInputEvent& Event) { QueueScripted({Time, Event, false}); }

void THeadlessBackend::QueueScripted(const TScripted& Scripted) {
  // Events of equal time keep the order they were queued in.
  auto at = std::upper_bound(Script_.begin(), Script_.end(), Scripted.Time,
                             [](int64_t time, const TScripted& s) { return time < s.Time; });
  Script_.insert(at, Scripted);
}

bool THeadlessBackend::WaitEvent(TInputEvent& Event, int64_t Deadline) {
  for (;;) {
    // An event that is due by the virtual clock is delivered first, even when the deadline has
    // already passed.
    if (!Script_.empty() && Script_.front().Time <= Clock_) {
      TScripted scripted = Script_.front();
      Script_.pop_front();
      if (Deliver(scripted, Event)) return true;
      continue;  // nobody to take it: dropped, as input to no window is
    }
    // When nothing is due, a deadline already reached returns false without moving the clock.
    if (Deadline <= Clock_) return false;
    int64_t next = Script_.empty() ? kNoDeadline : Script_.front().Time;
    int64_t wake = std::min(next, Deadline);
    // A wait that would go past the time limit answers Quit instead. The clock stops at the limit,
    // or stays put when neither an event nor a deadline would ever wake it.
    if (wake > TimeLimit_) {
      if (OnIdle && TimeLimit_ >= Clock_) OnIdle(Clock_, TimeLimit_);
      if (wake != kNoDeadline) Clock_ = std::max(Clock_, TimeLimit_);
      QuitAtTimeLimit_ = true;
      Event = TInputEvent{};
      Event.Kind = TInputKind::Quit;
      return true;
    }
    // OnIdle is given the span the clock skips, up to the tick before the wake: from 100 to a wake
    // at 250 it gets 100 and 249.
    if (OnIdle && wake > Clock_) OnIdle(Clock_, wake - 1);
    Clock_ = wake;
    // Reaching the deadline with no event at that time returns false; when an event falls on the
    // deadline, the next pass delivers it instead.
    if (wake == Deadline && wake != next) return false;
  }
}

// Under a grab, and on a window's caption, mouse coordinates become client-relative even when they
// fall outside the client and turn negative. A point at 50,60 over a client at 10,30 arrives as
// 40,30.
bool THeadlessBackend::Deliver(const TScripted& Scripted, TInputEvent& Event) const {
  Event = Scripted.Event;
  if (IsKeyboardEvent(Event.Kind) && Event.Window == 0) {
    Event.Window = Grab_ != 0 ? Grab_ : FocusedWindow();
  } else if (IsMouseEvent(Event.Kind) && Scripted.ScreenPosition) {
    Event.Window = Grab_ != 0 ? Grab_ : WindowAt(Event.X, Event.Y);
    const TWindow* window = this->Window(Event.Window);
    // With no grab and no window under the point, the event is dropped.
    if (window == nullptr) return false;
    Event.X -= window->Params.ClientBounds.Left;
    Event.Y -= window->Params.ClientBounds.Top;
  }
  if (Event.Kind == TInputKind::Quit || Event.Kind == TInputKind::DisplayChange) return true;
  return Windows_.count(Event.Window) != 0;
}

// The raced title answers 0 on its first lookup and the application window on every later one.
// Real window titles are searched before the claimed application title.
TWindowHandle THeadlessBackend::FindWindow(const std::string& Title) {
  if (!RacedTitle_.empty() && RacedTitle_ == Title) {
    if (!RaceLooked_) {
      RaceLooked_ = true;
      return 0;
    }
    return kApplicationWindow;
  }
  for (const auto& [handle, window] : Windows_)
    if (window->Params.Title == Title) return handle;
  if (!ApplicationTitle_.empty() && ApplicationTitle_ == Title) return kApplicationWindow;
  return 0;
}

bool THeadlessBackend::ClaimApplicationTitle(const std::string& Title) {
  // The raced title is tested first, so claiming it never uses up its first lookup. An empty title
  // always succeeds and clears the claim, since FindWindow ignores an empty application title.
  if (!Title.empty() && (Title == RacedTitle_ || FindWindow(Title) != 0)) return false;
  ApplicationTitle_ = Title;
  return true;
}

// Returns the state before the change.
bool THeadlessBackend::SetScreenSaverRunning(bool Running) {
  bool previous = ScreenSaverRunning_;
  ScreenSaverRunning_ = Running;
  return previous;
}

const THeadlessBackend::TWindow* THeadlessBackend::Window(TWindowHandle Handle) const {
  auto it = Windows_.find(Handle);
  return it == Windows_.end() ? nullptr : it->second.get();
}

// Bottom to top: the ordinary windows in raise order, then the stay-on-top ones in raise order. A
// raise order of A (stay on top), B, C gives B, C, A.
std::vector<TWindowHandle> THeadlessBackend::ZOrder() const {
  std::vector<TWindowHandle> order;
  for (bool onTop : {false, true}) {
    for (TWindowHandle handle : RaiseOrder_)
      if (Windows_.at(handle)->Params.StayOnTop == onTop) order.push_back(handle);
  }
  return order;
}

TRect THeadlessBackend::OuterBounds(const TWindowParams& Params) const {
  TRect r = Params.ClientBounds;
  // A borderless window is only its client area; other borders add kFrame on three sides and
  // kFrame plus kCaption above.
  if (Params.Border == TWindowBorder::None) return r;
  return {r.Left - kFrame, r.Top - kFrame - kCaption, r.Right + kFrame, r.Bottom + kFrame};
}

// Hit testing walks down from the top, counts the frame and caption as the window's, and skips
// hidden windows; 0 means the desktop.
TWindowHandle THeadlessBackend::WindowAt(int32_t X, int32_t Y) const {
  std::vector<TWindowHandle> order = ZOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const TWindow& window = *Windows_.at(*it);
    if (window.Params.Visible && OuterBounds(window.Params).Contains(X, Y)) return *it;
  }
  return 0;
}

// The focused window is the topmost visible window, with stay-on-top windows coming first.
TWindowHandle THeadlessBackend::FocusedWindow() const {
  std::vector<TWindowHandle> order = ZOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (Windows_.at(*it)->Params.Visible) return *it;
  return 0;
}

// Paints a raised frame: a silver fill over the whole outer rectangle, then an outer bevel and an
// inner bevel, then a navy caption with the title. The client area is filled too, and
// ComposeScreen then covers it with the window's pixels.
void THeadlessBackend::DrawFrame(TBitmap& Screen, const TWindow& Window) const {
  TCanvas canvas(Screen);
  TRect outer = OuterBounds(Window.Params);
  auto fill = [&](TRect r, TColor color) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(color);
    canvas.FillRect(r);
  };
  auto bevel = [&](TRect r, TColor topLeft, TColor bottomRight) {
    // The top and left edges stop one pixel short, so the bottom-right color owns the two corners
    // it shares with them.
    fill({r.Left, r.Top, r.Right - 1, r.Top + 1}, topLeft);
    fill({r.Left, r.Top, r.Left + 1, r.Bottom - 1}, topLeft);
    fill({r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottomRight);
    fill({r.Right - 1, r.Top, r.Right, r.Bottom}, bottomRight);
  };
  fill(outer, clSilver);
  bevel(outer, clSilver, clBlack);
  bevel({outer.Left + 1, outer.Top + 1, outer.Right - 1, outer.Bottom - 1}, clWhite, clGray);
  // The caption spans the client's width and ends one pixel above the client, leaving a single
  // silver row between them.
  TRect caption{outer.Left + kFrame, outer.Top + kFrame, outer.Right - kFrame, outer.Top + kFrame + kCaption - 1};
  fill(caption, clNavy);
  canvas.SetClipRect(caption);
  canvas.Font().SetName("MS Sans Serif");
  canvas.Font().SetHeight(-11);
  canvas.Font().SetStyle(fsBold);
  canvas.Font().SetColor(clWhite);
  canvas.Brush().SetStyle(bsClear);
  int32_t textHeight = canvas.TextHeight(Window.Params.Title);
  // The text starts 3 pixels into the caption: an 18-pixel bar with 13-pixel text places the text
  // 2 pixels down.
  canvas.TextOut(caption.Left + 3, caption.Top + (caption.Height() - textHeight) / 2, Window.Params.Title);
}

// Builds a fresh bitmap on each call: the teal desktop first, then each visible window from the
// bottom up, with its frame before its pixels, so upper windows cover lower ones.
std::unique_ptr<TBitmap> THeadlessBackend::ComposeScreen() const {
  auto screen = std::make_unique<TBitmap>(Screen_.Width, Screen_.Height, pf32bit);
  {
    TCanvas canvas(*screen);
    canvas.Brush().SetColor(clTeal);
    canvas.FillRect(screen->BoundsRect());
  }
  for (TWindowHandle handle : ZOrder()) {
    const TWindow& window = *Windows_.at(handle);
    if (!window.Params.Visible) continue;
    if (window.Params.Border != TWindowBorder::None) DrawFrame(*screen, window);
    const TRect& client = window.Params.ClientBounds;
    // The pixels are copied at the client position and clipped to the screen, so a window partly
    // off the screen shows only its visible part.
    CopyPixels(*screen, client.Left, client.Top, window.Pixels, window.Pixels.BoundsRect());
  }
  return screen;
}
