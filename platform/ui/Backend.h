#pragma once
// The one interface between the window layer and whatever shows its windows: a real desktop
// (the SDL backend) or memory and a virtual clock (the headless backend). The layers above
// platform/backends/ talk only to this interface and never learn which backend runs.
//
// Division of work: a backend owns every window's pixel memory, the one buffer the window is
// shown from, and lends it to the window layer's surface for the window (a pf32bit TBitmap,
// 0x00RRGGBB), which draws straight into it; a present only says which rectangles changed.
// The window layer decides what to paint and when, runs the timers and the message loop. A
// backend shows windows and their pixels, tells the time and delivers input. All calls come
// from the one user-interface thread.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Types.h"
#include "platform/graphics/Region.h"
#include "platform/ui/Messages.h"

class TBitmap;

// A backend's name for one of its top-level windows; 0 is no window.
using TWindowHandle = uint32_t;

enum class TWindowBorder {
  None,    // no frame, no caption: the client area is the whole window
  Dialog,  // fixed-size frame with a caption bar showing the title, no resize handles
};

struct TWindowParams {
  TRect ClientBounds;  // the client area in screen pixels; its size is the surface's size
  std::string Title;
  TWindowBorder Border = TWindowBorder::Dialog;
  bool StayOnTop = false;
  bool Visible = false;
  // A dialog box rather than an application window: desktops frame it as one and offer no
  // minimise or maximise for it.
  bool Dialog = false;
  // The program's window it was opened from, 0 for none: the desktop keeps it above that
  // window and groups it with it.
  TWindowHandle Owner = 0;
  // While set, Owner takes no input until this window closes.
  bool Modal = false;
};

enum class TInputKind {
  KeyDown,    // Key, Shift; sent for every key, auto-repeat included
  KeyUp,      // Key, Shift
  Char,       // Char: a character the user typed (text input). Keys that type control
              // characters (Enter, Esc, Tab, Backspace) come only as KeyDown; the window
              // layer makes their characters itself.
  MouseMove,  // X, Y, Shift
  MouseDown,  // X, Y, Button, Shift
  MouseUp,    // X, Y, Button, Shift
  Close,      // the user asked to close the window (close box, Alt+F4)
  Expose,     // the window's pixels were lost or covered: the window layer repaints it
  SysCommand, // Command: a system command for the window, such as SC_SCREENSAVE
  Quit,       // the backend asks the program to end (a desktop quit, a headless time limit)
  DisplayChange,  // ScreenSize or PrimaryArea changed (a host window was resized, a monitor
                  // came or went); Window is 0
};

struct TInputEvent {
  TInputKind Kind = TInputKind::KeyDown;
  TWindowHandle Window = 0;  // the window the event is for; 0 for Quit
  uint16_t Key = 0;          // virtual key code (Messages.h)
  TShiftState Shift = 0;
  uint32_t Char = 0;         // a Unicode code point
  int32_t X = 0;             // mouse position in the window's client coordinates
  int32_t Y = 0;
  // On a scaled display (TScaledBackend) X, Y are the device position divided by the scale,
  // and these its remainders: which of the device pixels of that one the mouse is on. So a
  // move of a single device pixel still shows as a move. 0 elsewhere.
  int32_t SubX = 0;
  int32_t SubY = 0;
  TMouseButton Button = mbLeft;
  uintptr_t Command = 0;     // SysCommand: the WM_SYSCOMMAND WParam
};

struct TScreenSize {
  int32_t Width = 0;
  int32_t Height = 0;
};

// The desktop's keyboard is held by another program (a screen locker, a menu held open) and
// the program could not have it: raised by SetInputGrab while the screen-saver flag is set. A
// saver that keys cannot reach must not stay over the screen, so the program ends.
class EKeyboardHeld : public Exception {
 public:
  EKeyboardHeld() : Exception("another program holds the keyboard (a screen locker?); the saver does not start") {}
};

// Milliseconds on the backend's clock. kNoDeadline waits for input however long it takes.
constexpr int64_t kNoDeadline = std::numeric_limits<int64_t>::max();

// The part of a backend a scale touches: the screen's size, windows placed on it, their
// pixel memory and presents, and input with its positions. A scale laid over a backend
// (ScaledBackend.h) replaces this part alone.
class TBackendDisplay {
 public:
  virtual ~TBackendDisplay() = default;

  // The screen spans every monitor: ScreenSize is the size of the smallest rectangle from 0,0
  // that holds them all, and PrimaryArea the primary monitor's rectangle inside it (the whole
  // screen when there is one monitor, or a host window).
  virtual TScreenSize ScreenSize() const = 0;
  virtual TRect PrimaryArea() const = 0;

  // Top-level windows. CreateWindow returns a fresh non-zero handle. UpdateWindow takes the
  // full new parameters (bounds, title, border, stay-on-top, visibility) whenever one of them
  // changes; a window shown or raised gets the keyboard focus.
  virtual TWindowHandle CreateWindow(const TWindowParams& params) = 0;
  virtual void UpdateWindow(TWindowHandle window, const TWindowParams& params) = 0;
  virtual void DestroyWindow(TWindowHandle window) = 0;

  // Makes surface draw into the window's own pixel memory, the current pixels copied in,
  // right after CreateWindow; the backend keeps surface's address until DestroyWindow, which
  // empties it again. The memory has the window's size, which the backend may have to
  // choose; when it remakes it (a resize), it lends the new memory before anything can draw
  // again, and sends Expose when the pixels were lost. What is drawn there reaches the screen
  // at the next Present.
  virtual void AttachSurface(TWindowHandle window, TBitmap& surface) = 0;
  // Shows exactly the damaged rectangles (client coordinates, clipped to the surface,
  // disjoint) of the window's attached surface. A hidden window's pixels count all the same,
  // so that it shows them when it becomes visible.
  virtual void Present(TWindowHandle window, const TRegion& damage) = 0;

  // The next input event. Returns true with the event as soon as one is there; returns
  // false once Now() has reached the deadline without one. A deadline at or before Now()
  // only polls. The headless backend never sleeps: it moves its virtual clock straight to
  // the earlier of its next scripted event and the deadline.
  virtual bool WaitEvent(TInputEvent& event, int64_t deadline) = 0;
};

// The part of a backend a scale leaves alone: the clock, titles, grabs, the cursor, the
// desktop's message box and DPI, host windows and the screen-saver flag. Window handles pass
// through a scale unchanged, so what only names a window is here too.
class TBackendServices {
 public:
  virtual ~TBackendServices() = default;

  // "headless", "sdl".
  virtual const char* Name() const = 0;

  // Brings the window to the front of its level (stay-on-top windows stay above the others)
  // and gives it the keyboard focus.
  virtual void RaiseWindow(TWindowHandle window) = 0;

  // The desktop's Xft.dpi resource as the display holds it, for the scale factor
  // (ScaleFactor.h); empty when there is none or the backend has no such thing.
  virtual std::string DesktopDpi() const { return {}; }

  // A desktop's own message box (MessageBox's flags), modal over the program's windows; the
  // button pressed (IDOK). nullopt when the backend has none: the window layer makes its own.
  virtual std::optional<int> SystemMessageBox(const std::string& /*text*/,
                                              const std::string& /*caption*/, uint32_t /*flags*/) {
    return std::nullopt;
  }

  // The mouse cursor over every window of the program.
  virtual void SetCursorVisible(bool visible) = 0;

  // Milliseconds since an arbitrary start; never decreases.
  virtual int64_t Now() = 0;
  // How long after its due time a timer tick may wait for others due soon after it, so that
  // they all share one wake-up. A virtual clock keeps 0: there every tick comes exactly on time.
  virtual int64_t TimerSlack() const { return 0; }
  // The step timers are started on (see TTimerQueue::Aligned), so that timers of related
  // rates tick in the same wake-ups whenever they were started. A virtual clock keeps 0.
  virtual int64_t TimerGrid() const { return 0; }

  // Said before the program draws anything but in the handler of an event WaitEvent has just
  // handed out or right after a WaitEvent that waited: a paint, a timer's tick, or whatever a
  // handler draws after a message loop of its own. A backend whose presents are read from
  // the windows' memory after Present has returned waits here until they have been.
  virtual void PrepareToDraw() {}

  // A top-level window of this program or of another running instance whose title is
  // exactly title, or the title of such a program's application (SetApplicationTitle);
  // 0 when there is none. The headless backend sees only its own world.
  virtual TWindowHandle FindWindow(const std::string& title) = 0;
  // The program's application title, which FindWindow of other instances must find even
  // when no window shows it.
  virtual void SetApplicationTitle(const std::string& title) = 0;
  // The same, taken only when no other running instance has it, in one step: two programs
  // started together cannot both look, find nothing and go on. False, with nothing changed,
  // when another instance holds the title.
  virtual bool ClaimApplicationTitle(const std::string& title) = 0;

  // The screen becomes a window of another program (0: the root window), as when a
  // screen-saver daemon hands the program its window: ScreenSize is that window's size, and
  // the first borderless window covering the screen draws into it instead of being made.
  // No input comes from it; when it is destroyed the backend sends Quit. Raises Exception
  // when there is no such window.
  virtual void UseHostWindow(uint64_t window) = 0;

  // The program's dialogs answer a window of another program, as Windows' display settings
  // ask a screen saver for its settings: they belong to it, stay above it, are centred over
  // it, and it takes no input while one is shown. 0, or an id that names no window: the
  // window the user was in when the program started. Backends whose desktop has no owned
  // windows ignore it.
  virtual void UseCallerWindow(uint64_t /*window*/) {}

  // The system's screen-saver-running flag: while it is set, the desktop's own screen saver
  // and its task switching keys stay off. Returns the previous state.
  virtual bool SetScreenSaverRunning(bool running) = 0;
  // All keyboard and mouse input goes to this window while it is set; 0 releases the grab.
  // The window layer holds it on the active window while the screen-saver flag is set.
  // Raises EKeyboardHeld, holding nothing, when the program had no grab and another program
  // keeps the keyboard beyond a short wait.
  virtual void SetInputGrab(TWindowHandle window) = 0;
};

// What the window layer talks to: a display and the services of the backend behind it. A
// backend is both (TCustomBackend); a scale is a display of its own over a backend's, and
// shares that backend's services object itself, so nothing is forwarded by hand and nothing
// can be left behind. The services' names below are shorthands for Services().
class TBackend : public TBackendDisplay {
 public:
  // The services of the backend that shows the windows; the same object at every scale, so
  // a backend's own figures (its present statistics) are read from it.
  virtual TBackendServices& Services() = 0;
  virtual const TBackendServices& Services() const = 0;

  const char* Name() const { return Services().Name(); }
  void RaiseWindow(TWindowHandle window) { Services().RaiseWindow(window); }
  std::string DesktopDpi() const { return Services().DesktopDpi(); }
  std::optional<int> SystemMessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
    return Services().SystemMessageBox(text, caption, flags);
  }
  void SetCursorVisible(bool visible) { Services().SetCursorVisible(visible); }
  int64_t Now() { return Services().Now(); }
  int64_t TimerSlack() const { return Services().TimerSlack(); }
  int64_t TimerGrid() const { return Services().TimerGrid(); }
  void PrepareToDraw() { Services().PrepareToDraw(); }
  TWindowHandle FindWindow(const std::string& title) { return Services().FindWindow(title); }
  void SetApplicationTitle(const std::string& title) { Services().SetApplicationTitle(title); }
  bool ClaimApplicationTitle(const std::string& title) { return Services().ClaimApplicationTitle(title); }
  void UseHostWindow(uint64_t window) { Services().UseHostWindow(window); }
  void UseCallerWindow(uint64_t window) { Services().UseCallerWindow(window); }
  bool SetScreenSaverRunning(bool running) { return Services().SetScreenSaverRunning(running); }
  void SetInputGrab(TWindowHandle window) { Services().SetInputGrab(window); }
};

// What every backend derives from: its own display and its own services in one object.
class TCustomBackend : public TBackend, public TBackendServices {
 public:
  TBackendServices& Services() final { return *this; }
  const TBackendServices& Services() const final { return *this; }
  // A backend's own calls reach its services directly; the shorthands are for the window layer.
  using TBackendServices::ClaimApplicationTitle;
  using TBackendServices::DesktopDpi;
  using TBackendServices::FindWindow;
  using TBackendServices::Name;
  using TBackendServices::Now;
  using TBackendServices::PrepareToDraw;
  using TBackendServices::RaiseWindow;
  using TBackendServices::SetApplicationTitle;
  using TBackendServices::SetCursorVisible;
  using TBackendServices::SetInputGrab;
  using TBackendServices::SetScreenSaverRunning;
  using TBackendServices::SystemMessageBox;
  using TBackendServices::TimerGrid;
  using TBackendServices::TimerSlack;
  using TBackendServices::UseCallerWindow;
  using TBackendServices::UseHostWindow;
};

// Backends known to the program, by name. A program that links tolvan_backends has every
// backend of the build registered before main, the most preferred first; tests register
// the ones they use. Registering a name again replaces its factory but not its place.
using TBackendFactory = std::function<std::unique_ptr<TBackend>()>;
void RegisterBackend(const std::string& name, TBackendFactory factory);
bool IsBackendRegistered(const std::string& name);
// The first backend registered, or "" when there is none.
std::string PreferredBackendName();

// $TOLVAN_BACKEND when it is set and not empty, otherwise programDefault.
std::string ChosenBackendName(const std::string& programDefault);

// What the program is about to show, said before a backend is selected, for desktops that
// show the two differently: GNOME's Wayland lets a program fill an output with a window of its
// own but frames no dialogs, which its XWayland does.
enum class TDisplayUse { Windows, FullScreen };
void SetDisplayUse(TDisplayUse use);
TDisplayUse DisplayUse();

// Creates the named backend without installing it, for a backend that hands the desktop on
// to another; raises as SelectBackend does.
std::unique_ptr<TBackend> CreateBackend(const std::string& name);

// Creates the named backend and installs it. Raises Exception "Unknown backend: <name>"
// when no backend of that name is registered, "No backend is registered" for "".
void SelectBackend(const std::string& name);

// Installs a backend made elsewhere (the headless test world does this); nullptr removes
// the current one. Every window must be gone before a backend is replaced.
void InstallBackend(std::unique_ptr<TBackend> backend);

// The installed backend, or nullptr before one is selected.
TBackend* CurrentBackend();
