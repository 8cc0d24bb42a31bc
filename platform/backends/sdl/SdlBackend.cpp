#include "platform/backends/sdl/SdlBackend.h"

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/backends/sdl/DisplayLoss.h"
#include "platform/backends/sdl/HostWindow.h"
#include "platform/backends/sdl/MonitorWatch.h"
#include "platform/backends/sdl/X11Monitors.h"
#include "platform/backends/sdl/X11Resources.h"
#include "platform/backends/common/QuitSignals.h"
#include "platform/backends/sdl/X11ErrorFilter.h"
#include "platform/graphics/Bitmap.h"

namespace {

// Only SDL's X11 driver, on a Wayland desktop through XWayland: its window surfaces are
// shared-memory images updated by the damaged rectangles. SDL's Wayland driver shows a
// full-screen window that other windows can cover, that gets no input and that shows only a
// part of the picture on some compositors; Wayland desktops have the Wayland backend.
const char* DesktopVideoDrivers() { return "x11"; }

void SetHints() {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, DesktopVideoDrivers());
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

// Turns a call from another thread (a signal's watcher, an X watcher) into an SDL event of
// this type: SDL_PushEvent is thread-safe and wakes a waiting SDL_WaitEventTimeout, and the
// wake-up ends the program's own wait.
std::function<void()> PostsEvent(uint32_t type, TSdlEventSource& events) {
  return [type, &events] {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
    events.Wake();
  };
}

}  // namespace

void RegisterSdlBackend() {
  RegisterBackend("sdl", [] { return std::make_unique<TSdlBackend>(); });
}

TSdlBackend::TSdlBackend(TSdlPixels Pixels) : Presenter_(Pixels) {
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
    MonitorWatch_ = std::make_unique<TMonitorWatch>(PostsEvent(MonitorEventType_, Events_));
  }
  ReadMonitors();
  SDL_StartTextInput();
  QuitEventType_ = SDL_RegisterEvents(1);
  Signals_ = std::make_unique<TQuitSignals>(PostsEvent(QuitEventType_, Events_));
}

TSdlBackend::~TSdlBackend() {
  Signals_.reset();
  MonitorWatch_.reset();
  Host_.reset();
  Grabs_.Release();
  for (auto& [handle, window] : Windows_) {
    if (window.Attached != nullptr) window.Attached->TakeBackPixels();
    window.Shared.reset();
  }
  Presenter_.SettlePuts();
  Windows_.DestroyAll();
  Presenter_.CloseConnection();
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

std::string TSdlBackend::DesktopDpi() const { return ReadXftDpi(); }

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

TWindowHandle TSdlBackend::FindWindow(const std::string& Title) { return Titles_.Find(Title); }

void TSdlBackend::SetApplicationTitle(const std::string& Title) { Titles_.SetApplicationTitle(Title); }

void TSdlBackend::UseHostWindow(uint64_t Window) {
  if (HostEventType_ == 0) HostEventType_ = SDL_RegisterEvents(1);
  Host_ = std::make_unique<THostWindow>(Window, PostsEvent(HostEventType_, Events_));
  // Drawing races the window's end: what the server says about it once it is gone is
  // expected, and the end follows.
  IgnoreX11ErrorsAbout(Host_->Window());
  // The host's size is the screen now and the monitors no longer matter: one X watcher
  // thread is enough.
  MonitorWatch_.reset();
}

bool TSdlBackend::ClaimApplicationTitle(const std::string& Title) {
  return Titles_.ClaimApplicationTitle(Title);
}

TSdlPresentStats SdlPresentStats() {
  // The services are the backend object itself at every scale.
  TBackend* backend = CurrentBackend();
  if (backend == nullptr) return {};
  if (auto* sdl = dynamic_cast<TSdlBackend*>(&backend->Services())) return sdl->PresentStats();
  return {};
}

bool TSdlBackend::PixelsShared(TWindowHandle Window) const {
  const TWindow* window = Windows_.Find(Window);
  return window != nullptr && Presenter_.PixelsShared(*window);
}

void TSdlBackend::AttachSurface(TWindowHandle Window, TBitmap& Surface) {
  if (TWindow* window = Windows_.Find(Window)) Presenter_.Attach(*window, Surface);
}

void TSdlBackend::Present(TWindowHandle Window, const TRegion& Damage) {
  TWindow* window = Windows_.Find(Window);
  if (window != nullptr && Presenter_.Present(*window, Damage)) AskForRepaint(Window);
}

// New memory holds nothing worth showing: unless the bitmap is just being attached, the
// window layer is sent Expose to paint it.
bool TSdlBackend::Lend(TWindowHandle Handle, TWindow& Window, bool Attaching) {
  if (!Presenter_.Lend(Window, Attaching)) return false;
  if (!Attaching) AskForRepaint(Handle);
  return true;
}

void TSdlBackend::AskForRepaint(TWindowHandle Window) {
  TInputEvent expose;
  expose.Kind = TInputKind::Expose;
  expose.Window = Window;
  Input_.Push(expose);
}

void TSdlBackend::FencePresents(bool MayWait) {
  if (Presenter_.FencePresents(MayWait)) FallBackToWindowSurfaces();
}

void TSdlBackend::PrepareToDraw() { FencePresents(true); }

// A request on the shared connection failed: every window goes back to SDL's surface.
void TSdlBackend::FallBackToWindowSurfaces() {
  Presenter_.SettlePuts();
  for (auto& [handle, window] : Windows_)
    if (Presenter_.FallBack(window)) AskForRepaint(handle);
  Presenter_.CloseConnection();
}

// --- Windows: made by TSdlWindows; the focus, titles and pixels that go with them ---------

TWindowHandle TSdlBackend::CreateWindow(const TWindowParams& Params) {
  // The first borderless window over the whole screen draws into the host window.
  if (Host_ != nullptr && CoversScreen(Params, ScreenSize()) && Windows_.Hosted() == 0) {
    TWindowHandle handle = Windows_.CreateHosted(Host_->Window(), Params);
    Titles_.SetWindowTitle(handle, Params.Title, false);
    Events_.Attach(Windows_.Find(handle)->Sdl);
    return handle;
  }
  TWindowHandle handle = Windows_.Create(Params, Screen());
  TWindow& window = *Windows_.Find(handle);
  Titles_.SetWindowTitle(handle, Params.Title);
  Events_.Attach(window.Sdl);
  if (Params.Visible) Show(handle, window);
  return handle;
}

void TSdlBackend::UpdateWindow(TWindowHandle Window, const TWindowParams& Params) {
  TWindow* window = Windows_.Find(Window);
  if (window == nullptr) return;
  const bool wasVisible = window->Params.Visible;
  Titles_.SetWindowTitle(Window, Params.Title, !window->Hosted);
  Windows_.Update(*window, Params, Screen(), Params.StayOnTop || Grabs_.Grabbed() == Window);
  // The host's title, place, size and visibility are its owner's.
  if (window->Hosted) {
    window->Params.Visible = Params.Visible;
    return;
  }
  if (Params.Visible && !wasVisible) {
    Show(Window, *window);
  } else if (!Params.Visible && wasVisible) {
    Windows_.Hide(*window);
    if (Input_.Focus() == Window) Input_.MoveFocus(0);
  }
  // A new size, or a full-screen window shown, makes a new surface.
  Lend(Window, *window);
}

void TSdlBackend::Show(TWindowHandle Handle, TWindow& Window) {
  Windows_.Show(Window);
  Input_.MoveFocus(Handle);
}

void TSdlBackend::DestroyWindow(TWindowHandle Window) {
  TWindow* window = Windows_.Find(Window);
  if (window == nullptr) return;
  if (Grabs_.Grabbed() == Window) Grabs_.SetInputGrab(0);
  if (Input_.Focus() == Window) Input_.MoveFocus(0);
  if (window->Attached != nullptr) window->Attached->TakeBackPixels();
  if (window->Shared != nullptr) {
    window->Shared.reset();
    Presenter_.SettlePuts();
  }
  Windows_.Destroy(Window);
  Titles_.ForgetWindow(Window);
}

void TSdlBackend::RaiseWindow(TWindowHandle Window) {
  TWindow* window = Windows_.Find(Window);
  if (window == nullptr || window->Hosted) return;
  Windows_.Raise(*window);
  Input_.MoveFocus(Window);
}

// --- Grabs, cursor and the screen-saver flag: TSdlGrabs -------------------------------------

void TSdlBackend::SetInputGrab(TWindowHandle Window) { Grabs_.SetInputGrab(Window); }
bool TSdlBackend::HoldsKeyboardGrab(TWindowHandle Window) const { return Grabs_.HoldsKeyboardGrab(Window); }
void TSdlBackend::SetCursorVisible(bool Visible) { Grabs_.SetCursorVisible(Visible); }
bool TSdlBackend::SetScreenSaverRunning(bool Running) { return Grabs_.SetScreenSaverRunning(Running); }

// --- Events ------------------------------------------------------------------------------

int64_t TSdlBackend::Now() { return TSdlEventSource::Now(); }

// The program draws only after a return from here, so the puts of the last present are
// fenced on the way out: an event handed out may be drawn in its handler, and a wait that ran
// to its deadline is followed by the timers' ticks. That costs nothing in the usual course,
// where the completion came in while the program slept. A mere look (a deadline already
// past) that finds nothing leaves the puts alone, though: the window layer looks for input
// right after each present, and waiting there would be a round trip per frame again.
// What it draws after such a look (a paint, a tick that has come due meanwhile) it announces
// with PrepareToDraw, which waits if it must. The window layer presents once per wake-up,
// after all that is ready has been served.
bool TSdlBackend::WaitEvent(TInputEvent& Event, int64_t Deadline) {
  const bool look = Deadline <= Now();
  bool got = false;
  for (;;) {
    if (Input_.Pop(Event)) {
      got = true;
      break;
    }
    SDL_Event sdlEvent;
    if (!Events_.Next(sdlEvent, Deadline)) break;
    if (!Input_.Translate(sdlEvent)) Dispatch(sdlEvent);
  }
  FencePresents(got || !look);
  return got;
}

void TSdlBackend::Dispatch(const SDL_Event& Event) {
  if (Event.type == SDL_WINDOWEVENT) {
    DispatchWindowEvent(Event);
    return;
  }
  TInputEvent out;
  // A monitor came, went or moved. A host window's size is its own business.
  if (MonitorEventType_ != 0 && Event.type == MonitorEventType_) {
    if (ReadMonitors() && Host_ == nullptr) {
      out.Kind = TInputKind::DisplayChange;
      Input_.Push(out);
    }
    return;
  }
  // A quit signal, or the host window gone: the daemon or the preview's owner is done with
  // the program.
  if (Event.type == QuitEventType_ || Event.type == HostEventType_) {
    out.Kind = TInputKind::Quit;
    Input_.Push(out);
  }
}

void TSdlBackend::DispatchWindowEvent(const SDL_Event& Event) {
  TWindowHandle handle = Windows_.HandleOf(Event.window.windowID);
  TWindow* window = Windows_.Find(handle);
  if (window == nullptr) return;
  TInputEvent out;
  out.Window = handle;
  switch (Event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Lend(handle, *window);
      if (window->Hosted) {
        out.Kind = TInputKind::DisplayChange;
        out.Window = 0;
        Input_.Push(out);
      }
      return;
    case SDL_WINDOWEVENT_EXPOSED:
      // The kept surface answers when it is current; otherwise the window layer repaints.
      if (window->Attached == nullptr) {
        out.Kind = TInputKind::Expose;
        Input_.Push(out);
      } else if (!Lend(handle, *window)) {
        Presenter_.Restore(*window);
      }
      return;
    default:
      return;
  }
}
