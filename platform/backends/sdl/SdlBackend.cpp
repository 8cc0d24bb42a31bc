#include "platform/backends/sdl/SdlBackend.h"

#include <SDL.h>

#include <cstdlib>
#include <functional>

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
std::function<void()> PostsEvent(uint32_t type, TEventWait& wait) {
  return [type, &wait] {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
    wait.Wake();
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
    MonitorWatch_ = std::make_unique<TMonitorWatch>(PostsEvent(MonitorEventType_, Wait_));
  }
  ReadMonitors();
  SDL_StartTextInput();
  QuitEventType_ = SDL_RegisterEvents(1);
  Signals_ = std::make_unique<TQuitSignals>(PostsEvent(QuitEventType_, Wait_));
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
    window.Shared.reset();
  }
  Presenter_.SettlePuts();
  for (auto& [handle, window] : Windows_) SDL_DestroyWindow(window.Sdl);
  Windows_.Clear();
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

TWindowHandle TSdlBackend::HandleOf(uint32_t SdlWindowId) const {
  return Windows_.HandleWhere([&](const TWindow& window) { return SDL_GetWindowID(window.Sdl) == SdlWindowId; });
}

TWindowHandle TSdlBackend::FindWindow(const std::string& Title) { return Titles_.Find(Title); }

void TSdlBackend::SetApplicationTitle(const std::string& Title) { Titles_.SetApplicationTitle(Title); }

void TSdlBackend::UseHostWindow(uint64_t Window) {
  if (HostEventType_ == 0) HostEventType_ = SDL_RegisterEvents(1);
  Host_ = std::make_unique<THostWindow>(Window, PostsEvent(HostEventType_, Wait_));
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
  const TWindow* window = Find(Window);
  return window != nullptr && Presenter_.PixelsShared(*window);
}

void TSdlBackend::AttachSurface(TWindowHandle Window, TBitmap& Surface) {
  if (TWindow* window = Find(Window)) Presenter_.Attach(*window, Surface);
}

void TSdlBackend::Present(TWindowHandle Window, const TRegion& Damage) {
  TWindow* window = Find(Window);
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
  Push(expose);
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
