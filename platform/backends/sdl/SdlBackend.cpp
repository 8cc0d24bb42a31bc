#include "platform/backends/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/backends/sdl/DamageMerge.h"
#include "platform/backends/sdl/DisplayLoss.h"
#include "platform/backends/sdl/HostWindow.h"
#include "platform/backends/sdl/MonitorWatch.h"
#include "platform/backends/sdl/X11Monitors.h"
#include "platform/backends/sdl/QuitSignals.h"
#include "platform/backends/sdl/SdlKeyMap.h"
#include "platform/backends/sdl/X11ErrorFilter.h"
#include "platform/graphics/Bitmap.h"
#include "platform/system/InstanceClaim.h"
#include "platform/ui/Utf8.h"

namespace {

// The longest single wait; a longer one is made of several, which changes nothing.
constexpr int64_t kLongestWaitMs = 60 * 60 * 1000;

// Only drivers that show windows on a desktop; SDL would otherwise fall back to an
// off-screen driver and run invisibly when there is no display. X11 first, XWayland
// included: its window surfaces are shared-memory images updated by the damaged
// rectangles, while SDL's Wayland driver has only the texture path that uploads the whole
// window. Wayland only when its display is named, because its client library complains on
// stderr when it finds none.
std::string DesktopVideoDrivers() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (wayland != nullptr && *wayland != '\0') ? "x11,wayland" : "x11";
}

void SetHints() {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, DesktopVideoDrivers().c_str());
  // These decide how the program ends and must not be overridden from outside.
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0", SDL_HINT_OVERRIDE);
  // The rest are defaults that the environment may change, for measuring or for a desktop
  // that needs it.
  // SDL would keep the desktop's screen saver off as long as it runs; only the saver's own
  // window should, and only while the flag is set.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
  // The password prompt takes the focus from the full-screen window, which must stay.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The click that activates a window also counts as a click (it ends the saver).
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

// SDL's reason alone ("x11 not available") does not say which display was tried.
std::string NoDisplayReason(const std::string& sdlReason) {
  std::string named;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    named += (named.empty() ? "" : ", ") + std::string(variable) + "=" + value;
  }
  if (named.empty()) return "DISPLAY and WAYLAND_DISPLAY are not set";
  return (sdlReason.empty() ? std::string("unknown error") : sdlReason) + " (" + named + ")";
}

SDL_Rect ToSdlRect(const TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

bool CoversScreen(const TWindowParams& params, const TScreenSize& screen) {
  const TRect& b = params.ClientBounds;
  return params.Border == TWindowBorder::None && b.Left <= 0 && b.Top <= 0 &&
         b.Right >= screen.Width && b.Bottom >= screen.Height;
}

bool HoldsXrgb(const SDL_Surface& surface) {
  return surface.format->format == SDL_PIXELFORMAT_XRGB8888 ||
         surface.format->format == SDL_PIXELFORMAT_ARGB8888;
}

// Converts a rectangle of 0x00RRGGBB pixels into a window surface of another format.
void ConvertRect(const TBitmap& source, SDL_Surface& target, const TRect& r) {
  const uint8_t* from = source.ScanLine(r.Top) + size_t(r.Left) * 4;
  auto* to = static_cast<uint8_t*>(target.pixels) + size_t(r.Top) * size_t(target.pitch) +
             size_t(r.Left) * target.format->BytesPerPixel;
  SDL_ConvertPixels(r.Width(), r.Height(), SDL_PIXELFORMAT_XRGB8888, from, source.Stride(),
                    target.format->format, to, target.pitch);
}

TShiftState KeyModifiers(uint16_t mod) {
  TShiftState shift = 0;
  if (mod & KMOD_SHIFT) shift |= ssShift;
  if (mod & KMOD_ALT) shift |= ssAlt;
  if (mod & KMOD_CTRL) shift |= ssCtrl;
  return shift;
}

bool ButtonOf(uint8_t sdlButton, TMouseButton& button, uint32_t& flag) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: button = mbLeft; flag = ssLeft; return true;
    case SDL_BUTTON_RIGHT: button = mbRight; flag = ssRight; return true;
    case SDL_BUTTON_MIDDLE: button = mbMiddle; flag = ssMiddle; return true;
    default: return false;
  }
}

}  // namespace

void RegisterSdlBackend() {
  RegisterBackend("sdl", [] { return std::make_unique<TSdlBackend>(); });
}

TSdlPresentStats SdlPresentStats() {
  if (auto* sdl = dynamic_cast<TSdlBackend*>(CurrentBackend())) return sdl->PresentStats();
  return {};
}

TSdlBackend::TSdlBackend() {
  SetHints();
  InstallX11ErrorFilterBeneathSdl();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::string reason = SDL_GetError();
    SDL_Quit();
    throw EDisplayUnavailable(NoDisplayReason(reason));
  }
  // On X11 a window surface through a texture would upload far more than what changed, and
  // Mesa often draws that GL in software; plain image puts of the damaged rectangles cost a
  // fraction. Other drivers have no surface but the texture one.
  if (VideoDriver() == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    InstallX11ErrorFilter();
    InstallDisplayLossExit();
    MonitorEventType_ = SDL_RegisterEvents(1);
    uint32_t monitorType = MonitorEventType_;
    MonitorWatch_ = std::make_unique<TMonitorWatch>([monitorType] {
      SDL_Event event{};
      event.type = monitorType;
      SDL_PushEvent(&event);
    });
  }
  ReadMonitors();
  SDL_StartTextInput();
  QuitEventType_ = SDL_RegisterEvents(1);
  uint32_t quitType = QuitEventType_;
  Signals_ = std::make_unique<TQuitSignals>([quitType] {
    SDL_Event event{};
    event.type = quitType;
    SDL_PushEvent(&event);  // thread-safe, and wakes a waiting SDL_WaitEventTimeout
  });
}

TSdlBackend::~TSdlBackend() {
  Signals_.reset();
  MonitorWatch_.reset();
  Host_.reset();
  SetInputGrab(0);
  SDL_EnableScreenSaver();
  SDL_ShowCursor(SDL_ENABLE);
  for (auto& [handle, window] : Windows_) {
    if (window.Attached != nullptr) window.Attached->TakeBackPixels();
    SDL_DestroyWindow(window.Sdl);
  }
  Windows_.clear();
  SDL_Quit();
}

TScreenSize TSdlBackend::ScreenSize() const {
  // The size SDL draws at once it draws into the host, which changes with its resize events.
  for (const auto& [handle, window] : Windows_) {
    if (!window.Hosted) continue;
    TScreenSize size;
    SDL_GetWindowSize(window.Sdl, &size.Width, &size.Height);
    return size;
  }
  if (Host_ != nullptr) return Host_->Size();
  return Monitors_.Size;
}

TRect TSdlBackend::PrimaryArea() const {
  if (Host_ != nullptr) {
    TScreenSize size = ScreenSize();
    return {0, 0, size.Width, size.Height};
  }
  return Monitors_.Primary;
}

// X lists every monitor and marks the primary; elsewhere SDL's first display is the screen.
bool TSdlBackend::ReadMonitors() {
  TMonitorLayout layout = LayOutMonitors(ReadX11Monitors());
  if (layout.Size.Width <= 0 || layout.Size.Height <= 0) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) == 0) layout = LayOutMonitors({{{0, 0, bounds.w, bounds.h}, true}});
  }
  bool changed = layout.Size.Width != Monitors_.Size.Width || layout.Size.Height != Monitors_.Size.Height ||
                 layout.Primary != Monitors_.Primary;
  Monitors_ = layout;
  return changed;
}

std::string TSdlBackend::VideoDriver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name != nullptr ? name : "";
}

TSdlBackend::TWindow* TSdlBackend::Find(TWindowHandle Window) {
  auto it = Windows_.find(Window);
  return it == Windows_.end() ? nullptr : &it->second;
}

const TSdlBackend::TWindow* TSdlBackend::Find(TWindowHandle Window) const {
  auto it = Windows_.find(Window);
  return it == Windows_.end() ? nullptr : &it->second;
}

TWindowHandle TSdlBackend::HandleOf(uint32_t SdlWindowId) const {
  for (const auto& [handle, window] : Windows_)
    if (SDL_GetWindowID(window.Sdl) == SdlWindowId) return handle;
  return 0;
}

TWindowHandle TSdlBackend::CreateWindow(const TWindowParams& Params) {
  if (Host_ != nullptr && CoversScreen(Params, ScreenSize()) &&
      std::none_of(Windows_.begin(), Windows_.end(), [](const auto& w) { return w.second.Hosted; })) {
    SDL_Window* sdl = SDL_CreateWindowFrom(reinterpret_cast<const void*>(uintptr_t(Host_->Window())));
    if (sdl == nullptr) throw Exception(std::string("cannot draw into the window: ") + SDL_GetError());
    TWindowHandle handle = NextHandle_++;
    TWindow& window = Windows_[handle];
    window.Sdl = sdl;
    window.Params = Params;
    window.Hosted = true;
    FollowHostWindowSize(sdl);
    return handle;
  }
  const TRect& b = Params.ClientBounds;
  uint32_t flags = SDL_WINDOW_HIDDEN;
  if (Params.Border == TWindowBorder::None) flags |= SDL_WINDOW_BORDERLESS;
  if (Params.StayOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  SDL_Window* sdl = SDL_CreateWindow(Params.Title.c_str(), b.Left, b.Top,
                                     std::max(1, b.Width()), std::max(1, b.Height()), flags);
  if (sdl == nullptr) throw Exception(std::string("cannot create a window: ") + SDL_GetError());
  TWindowHandle handle = NextHandle_++;
  TWindow& window = Windows_[handle];
  window.Sdl = sdl;
  window.Params = Params;
  window.Params.Visible = false;
  ClaimTitle(window);
  ApplyPlacement(window, Params);
  if (Params.Visible) {
    window.Params.Visible = true;
    ShowAndFocus(handle, window);
  }
  return handle;
}

void TSdlBackend::UpdateWindow(TWindowHandle Window, const TWindowParams& Params) {
  TWindow* window = Find(Window);
  if (window == nullptr) return;
  TWindowParams old = window->Params;
  window->Params = Params;
  // The host's title, place, size and visibility are its owner's.
  if (window->Hosted) return;
  if (Params.Title != old.Title) {
    SDL_SetWindowTitle(window->Sdl, Params.Title.c_str());
    ClaimTitle(*window);
  }
  if (Params.Border != old.Border)
    SDL_SetWindowBordered(window->Sdl, Params.Border == TWindowBorder::None ? SDL_FALSE : SDL_TRUE);
  if (Params.StayOnTop != old.StayOnTop) ApplyStayOnTop(Window, *window);
  ApplyPlacement(*window, Params);
  if (Params.Visible && !old.Visible) {
    ShowAndFocus(Window, *window);
  } else if (!Params.Visible && old.Visible) {
    SDL_HideWindow(window->Sdl);
    if (Focus_ == Window) MoveFocus(0);
  }
  // A new size, or a full-screen window shown, makes a new surface.
  Lend(Window, *window);
}

// A borderless window over the whole screen of one monitor is made a desktop full-screen
// window: window managers keep panels and docks off it then, and Wayland places windows only
// that way. SDL's full screen fills one monitor only, so over several the window stays a
// borderless one on top, placed and sized to cover them all.
void TSdlBackend::ApplyPlacement(TWindow& Window, const TWindowParams& Params) {
  const TRect& b = Params.ClientBounds;
  bool fullScreen = CoversScreen(Params, ScreenSize()) && !Monitors_.Several;
  bool isFullScreen = (SDL_GetWindowFlags(Window.Sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                      SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (!fullScreen && isFullScreen) SDL_SetWindowFullscreen(Window.Sdl, 0);
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(Window.Sdl, &x, &y);
  SDL_GetWindowSize(Window.Sdl, &w, &h);
  if (w != b.Width() || h != b.Height())
    SDL_SetWindowSize(Window.Sdl, std::max(1, b.Width()), std::max(1, b.Height()));
  if (x != b.Left || y != b.Top) SDL_SetWindowPosition(Window.Sdl, b.Left, b.Top);
  if (fullScreen && !isFullScreen) SDL_SetWindowFullscreen(Window.Sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void TSdlBackend::ShowAndFocus(TWindowHandle Handle, TWindow& Window) {
  SDL_ShowWindow(Window.Sdl);
  SDL_RaiseWindow(Window.Sdl);
  // Without a window manager nobody else gives the keyboard to a new window. Wayland
  // refuses this call, and there the compositor does it.
  SDL_SetWindowInputFocus(Window.Sdl);
  MoveFocus(Handle);
}

// Other instances find the program by its window titles too. The application's claim
// covers a window of the same title, so that the claim outlives the window.
void TSdlBackend::ClaimTitle(TWindow& Window) {
  Window.Claim.reset();
  const std::string& title = Window.Params.Title;
  if (!title.empty() && title != ApplicationTitle_) Window.Claim = TInstanceClaim::Claim(title);
}

void TSdlBackend::DestroyWindow(TWindowHandle Window) {
  TWindow* window = Find(Window);
  if (window == nullptr) return;
  if (Grab_ == Window) SetInputGrab(0);
  if (Focus_ == Window) MoveFocus(0);
  if (window->Attached != nullptr) window->Attached->TakeBackPixels();
  SDL_DestroyWindow(window->Sdl);
  Windows_.erase(Window);
}

void TSdlBackend::RaiseWindow(TWindowHandle Window) {
  TWindow* window = Find(Window);
  if (window == nullptr || window->Hosted) return;
  SDL_RaiseWindow(window->Sdl);
  SDL_SetWindowInputFocus(window->Sdl);
  MoveFocus(Window);
}

// Key events that were pumped, or are still held, while another window had the keyboard
// belong to that window: the new one never sees them (see TKeyGate).
void TSdlBackend::MoveFocus(TWindowHandle Window) {
  if (Window == Focus_) return;
  Focus_ = Window;
  DiscardQueuedKeys();
  KeyGate_.FocusMoved();
}

void TSdlBackend::DiscardQueuedKeys() {
  std::erase_if(Pending_, [](const TInputEvent& e) {
    return e.Kind == TInputKind::KeyDown || e.Kind == TInputKind::KeyUp ||
           e.Kind == TInputKind::Char;
  });
  SDL_PumpEvents();
  SDL_Event events[64];
  int count = 0;
  while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_KEYDOWN, SDL_TEXTINPUT)) > 0) {
    for (int i = 0; i < count; ++i) {
      const SDL_Event& e = events[i];
      if (e.type == SDL_KEYDOWN)
        KeyGate_.Discard(TKeyGate::TKind::Down, e.key.keysym.scancode);
      else if (e.type == SDL_KEYUP)
        KeyGate_.Discard(TKeyGate::TKind::Up, e.key.keysym.scancode);
    }
  }
}

void TSdlBackend::ApplyStayOnTop(TWindowHandle Handle, TWindow& Window) {
  bool onTop = Window.Params.StayOnTop || Handle == Grab_;
  SDL_SetWindowAlwaysOnTop(Window.Sdl, onTop ? SDL_TRUE : SDL_FALSE);
}

// The window holding the grab is the program's topmost: the password prompt must come
// above the stay-on-top saver window even though the prompt is an ordinary dialog.
void TSdlBackend::SetInputGrab(TWindowHandle Window) {
  if (Window == Grab_) return;
  TWindowHandle previous = Grab_;
  Grab_ = Window;
  if (TWindow* old = Find(previous)) {
    SDL_SetWindowKeyboardGrab(old->Sdl, SDL_FALSE);
    SDL_SetWindowMouseGrab(old->Sdl, SDL_FALSE);
    ApplyStayOnTop(previous, *old);
  }
  if (TWindow* now = Find(Window); now != nullptr && !now->Hosted) {
    ApplyStayOnTop(Window, *now);
    // SDL takes the grab on the display when the window has the focus.
    SDL_RaiseWindow(now->Sdl);
    SDL_SetWindowInputFocus(now->Sdl);
    SDL_SetWindowKeyboardGrab(now->Sdl, SDL_TRUE);
    SDL_SetWindowMouseGrab(now->Sdl, SDL_TRUE);
    MoveFocus(Window);
  } else {
    Grab_ = 0;
  }
}

bool TSdlBackend::HoldsKeyboardGrab(TWindowHandle Window) const {
  const TWindow* window = Find(Window);
  return window != nullptr && SDL_GetGrabbedWindow() == window->Sdl &&
         SDL_GetWindowKeyboardGrab(window->Sdl) == SDL_TRUE;
}

// The window surface is the attached bitmap's memory. SDL_GetWindowSurface after a size
// change frees the old surface and makes a new one, so this is the one place that calls it,
// and the bitmap gets the new memory before anything can draw again. A surface lent here
// carries its window in userdata, which tells a remade one even at the old address. True
// when new memory was lent; its pixels are lost then, and unless the bitmap is just being
// attached the window layer is sent Expose to paint them again.
bool TSdlBackend::Lend(TWindowHandle Handle, TWindow& Window, bool Attaching) {
  if (Window.Attached == nullptr) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(Window.Sdl);
  if (surface != nullptr && surface == Window.Surface && surface->userdata == &Window) return false;
  Window.Surface = surface;
  TBitmap::TLentPixels lent;
  if (surface != nullptr && HoldsXrgb(*surface)) {
    Window.Converted = {};
    lent = {static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch};
  } else {
    const int32_t width = surface != nullptr ? surface->w : 0, height = surface != nullptr ? surface->h : 0;
    Window.Converted.assign(size_t(width) * size_t(height), 0);
    lent = {Window.Converted.data(), width, height, width * 4};
  }
  if (surface != nullptr) surface->userdata = &Window;
  Window.Attached->LendPixels(lent, Attaching);
  if (!Attaching) {
    TInputEvent expose;
    expose.Kind = TInputKind::Expose;
    expose.Window = Handle;
    Push(expose);
  }
  return true;
}

void TSdlBackend::AttachSurface(TWindowHandle Window, TBitmap& Surface) {
  TWindow* window = Find(Window);
  if (window == nullptr) return;
  window->Attached = &Surface;
  window->Surface = nullptr;
  Lend(Window, *window, true);
}

void TSdlBackend::Present(TWindowHandle Window, const std::vector<TRect>& Damage) {
  TWindow* window = Find(Window);
  // New memory holds nothing worth showing: the repaint asked for presents it.
  if (window == nullptr || window->Attached == nullptr || Lend(Window, *window) || window->Surface == nullptr) return;
  SDL_Surface& target = *window->Surface;
  const TRect bounds{0, 0, target.w, target.h};
  std::vector<TRect> damage;
  damage.reserve(Damage.size());
  for (const TRect& damaged : Damage) {
    TRect r;
    if (IntersectRect(r, damaged, bounds)) damage.push_back(r);
  }
  MergeDamage(damage);
  std::vector<SDL_Rect> rects;
  uint64_t pixels = 0;
  for (const TRect& r : damage) {
    if (!window->Converted.empty()) ConvertRect(*window->Attached, target, r);
    rects.push_back(ToSdlRect(r));
    pixels += uint64_t(r.Width()) * uint64_t(r.Height());
  }
  if (rects.empty()) return;
  SDL_UpdateWindowSurfaceRects(window->Sdl, rects.data(), int(rects.size()));
  ++Stats_.Presents;
  Stats_.LastPixels = pixels;
  Stats_.TotalPixels += pixels;
}

void TSdlBackend::Restore(TWindow& Window) {
  if (Window.Surface == nullptr) return;
  SDL_UpdateWindowSurface(Window.Sdl);
  Stats_.RestoredPixels += uint64_t(Window.Surface->w) * uint64_t(Window.Surface->h);
}

void TSdlBackend::SetCursorVisible(bool Visible) {
  SDL_ShowCursor(Visible ? SDL_ENABLE : SDL_DISABLE);
}

int64_t TSdlBackend::Now() { return int64_t(SDL_GetTicks64()); }

bool TSdlBackend::WaitEvent(TInputEvent& Event, int64_t Deadline) {
  for (;;) {
    if (!Pending_.empty()) {
      Event = Pending_.front();
      Pending_.pop_front();
      return true;
    }
    int64_t left = Deadline == kNoDeadline ? kLongestWaitMs : Deadline - Now();
    SDL_Event sdlEvent;
    int got = left <= 0 ? SDL_PollEvent(&sdlEvent)
                        : SDL_WaitEventTimeout(&sdlEvent, int(std::min(left, kLongestWaitMs)));
    if (got != 0) {
      Translate(sdlEvent);
    } else if (left <= 0) {
      return false;
    }
  }
}

TShiftState TSdlBackend::ShiftState() const {
  return TShiftState(KeyModifiers(uint16_t(SDL_GetModState())) | ButtonsDown_);
}

void TSdlBackend::Translate(const SDL_Event& Event) {
  TInputEvent out;
  switch (Event.type) {
    case SDL_QUIT:
      out.Kind = TInputKind::Quit;
      Push(out);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = Event.type == SDL_KEYDOWN;
      int32_t scancode = Event.key.keysym.scancode;
      if (!KeyGate_.Admit(down ? TKeyGate::TKind::Down : TKeyGate::TKind::Up, scancode)) return;
      out.Kind = down ? TInputKind::KeyDown : TInputKind::KeyUp;
      out.Window = HandleOf(Event.key.windowID);
      if (out.Window == 0) out.Window = Focus_;
      out.Key = VirtualKeyOf(Event.key.keysym.sym, scancode);
      out.Shift = TShiftState(KeyModifiers(Event.key.keysym.mod) | ButtonsDown_);
      if (out.Window != 0) Push(out);
      return;
    }
    case SDL_TEXTINPUT: {
      if (!KeyGate_.Admit(TKeyGate::TKind::Text, 0)) return;
      out.Kind = TInputKind::Char;
      out.Window = HandleOf(Event.text.windowID);
      if (out.Window == 0) out.Window = Focus_;
      if (out.Window == 0) return;
      for (char32_t code : DecodeUtf8(Event.text.text)) {
        out.Char = uint32_t(code);
        Push(out);
      }
      return;
    }
    case SDL_MOUSEMOTION:
      out.Kind = TInputKind::MouseMove;
      out.Window = HandleOf(Event.motion.windowID);
      out.X = Event.motion.x;
      out.Y = Event.motion.y;
      out.Shift = ShiftState();
      if (out.Window != 0) Push(out);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      uint32_t flag = 0;
      if (!ButtonOf(Event.button.button, out.Button, flag)) return;
      bool down = Event.type == SDL_MOUSEBUTTONDOWN;
      ButtonsDown_ = down ? (ButtonsDown_ | flag) : (ButtonsDown_ & ~flag);
      out.Kind = down ? TInputKind::MouseDown : TInputKind::MouseUp;
      out.Window = HandleOf(Event.button.windowID);
      out.X = Event.button.x;
      out.Y = Event.button.y;
      out.Shift = ShiftState();
      if (down && Event.button.clicks == 2) out.Shift |= ssDouble;
      if (out.Window != 0) Push(out);
      return;
    }
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(Event);
      return;
    default:
      // The host window gone: the daemon or the preview's owner is done with the program.
      // A monitor came, went or moved. A host window's size is its own business.
      if (MonitorEventType_ != 0 && Event.type == MonitorEventType_) {
        if (ReadMonitors() && Host_ == nullptr) {
          out.Kind = TInputKind::DisplayChange;
          Push(out);
        }
        return;
      }
      if (Event.type == QuitEventType_ || Event.type == HostEventType_) {
        out.Kind = TInputKind::Quit;
        Push(out);
      }
      return;
  }
}

void TSdlBackend::TranslateWindowEvent(const SDL_Event& Event) {
  TWindowHandle handle = HandleOf(Event.window.windowID);
  TWindow* window = Find(handle);
  if (window == nullptr) return;
  TInputEvent out;
  out.Window = handle;
  switch (Event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      out.Kind = TInputKind::Close;
      Push(out);
      return;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Lend(handle, *window);
      if (window->Hosted) {
        out.Kind = TInputKind::DisplayChange;
        out.Window = 0;
        Push(out);
      }
      return;
    case SDL_WINDOWEVENT_EXPOSED:
      // The kept surface answers when it is current; otherwise the window layer repaints.
      if (window->Attached == nullptr) {
        out.Kind = TInputKind::Expose;
        Push(out);
      } else if (!Lend(handle, *window)) {
        Restore(*window);
      }
      return;
    default:
      return;
  }
}

TWindowHandle TSdlBackend::FindWindow(const std::string& Title) {
  for (const auto& [handle, window] : Windows_)
    if (window.Params.Title == Title) return handle;
  if (!ApplicationTitle_.empty() && ApplicationTitle_ == Title) return kOtherProcessWindow;
  return InstanceExists(Title) ? kOtherProcessWindow : 0;
}

void TSdlBackend::SetApplicationTitle(const std::string& Title) {
  if (Title == ApplicationTitle_) return;
  ApplicationTitle_ = Title;
  ApplicationClaim_.reset();
  // Windows give up a claim on the new title and take one on the old.
  for (auto& [handle, window] : Windows_) ClaimTitle(window);
  if (!Title.empty()) ApplicationClaim_ = TInstanceClaim::Claim(Title);
}

void TSdlBackend::UseHostWindow(uint64_t Window) {
  if (HostEventType_ == 0) HostEventType_ = SDL_RegisterEvents(1);
  uint32_t type = HostEventType_;
  Host_ = std::make_unique<THostWindow>(Window, [type] {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
  });
  // Drawing races the window's end: what the server says about it once it is gone is
  // expected, and the end follows.
  IgnoreX11ErrorsAbout(Host_->Window());
}

bool TSdlBackend::ClaimApplicationTitle(const std::string& Title) {
  if (Title == ApplicationTitle_) return ApplicationClaim_ != nullptr || !InstanceExists(Title);
  for (const auto& [handle, window] : Windows_)
    if (window.Params.Title == Title) return false;
  // The claim is the test: the kernel lets only one socket have the name. A claim that
  // failed while nobody holds the title (no socket to be had) does not keep the program out.
  std::unique_ptr<TInstanceClaim> claim = TInstanceClaim::Claim(Title);
  if (claim == nullptr && InstanceExists(Title)) return false;
  ApplicationTitle_ = Title;
  ApplicationClaim_ = std::move(claim);
  for (auto& [handle, window] : Windows_) ClaimTitle(window);
  return true;
}

bool TSdlBackend::SetScreenSaverRunning(bool Running) {
  bool previous = ScreenSaverRunning_;
  ScreenSaverRunning_ = Running;
  if (Running) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
    SetInputGrab(0);
  }
  return previous;
}
