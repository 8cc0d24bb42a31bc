/*
 * Writes the X11 properties a window manager reads from a framed SDL window. The constructor
 * gathers the started name, the host name and the icon data once. The three const methods then
 * write them onto the window's X id, which they find through SDL_GetWindowWMInfo. Identify sets
 * WM_CLASS, WM_CLIENT_MACHINE, _NET_WM_PID and _NET_WM_ICON. BeforeMap sets the dialog type, the
 * Motif frame hints, WM_TRANSIENT_FOR and _NET_WM_STATE directly on the window, while ChangeModal
 * asks the window manager through a client message instead. Writes end with XFlush on SDL's own
 * connection, and without Xlib all three methods do nothing.
 */
#include "platform/backends/sdl/X11WindowProperties.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "platform/backends/sdl/WindowIcons.h"

namespace {

// The name the program was started under, as ICCCM asks of WM_CLASS's instance part.
std::string StartedName() {
  // This is glibc's short name of the started program; when it is unset the name is empty, and
  // Identify then writes no WM_CLASS.
  const char* name = program_invocation_short_name;
  return name != nullptr ? name : "";
}

std::string HostName() {
  char name[256] = {};
  // The array starts zeroed and one byte is held back, so a name that gethostname cuts short still
  // ends in a zero. A failure gives an empty host, which skips WM_CLIENT_MACHINE and _NET_WM_PID.
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

// Borderless windows get none of these properties.
bool FramedWindow(const TWindowParams& Params) { return Params.Border != TWindowBorder::None; }

}  // namespace

TX11WindowProperties::TX11WindowProperties() : Instance_(StartedName()), Host_(HostName()) {
  Class_ = Instance_;
  // Only the first byte is capitalised, and it goes through unsigned char so that bytes above 127
  // never reach toupper as negative values.
  if (!Class_.empty()) Class_[0] = char(std::toupper(static_cast<unsigned char>(Class_[0])));
  // Each icon adds its width, its height, then its pixels: a 16x16 icon adds 2 + 256 values, and
  // the sizes follow one another in the one property.
  for (const TWindowIcon& icon : ProgramWindowIcons(Instance_)) {
    Icon_.push_back(unsigned(icon.Width));
    Icon_.push_back(unsigned(icon.Height));
    Icon_.insert(Icon_.end(), icon.Argb.begin(), icon.Argb.end());
  }
}

#ifdef TOLVAN_SDL_HAS_XLIB

// Xlib's headers come last: their macros (None, Status, ...) clash with names above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

struct TX11Target {
  Display* Connection = nullptr;
  Window Xid = 0;
};

TX11Target X11TargetOf(SDL_Window* Window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // A null window, a failed query or a video driver other than X11 each give a zero target, which
  // every caller takes as nothing to do.
  if (Window == nullptr || !SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

// False: the server creates the atom if it does not know it yet.
Atom AtomNamed(Display* Connection, const char* Name) { return XInternAtom(Connection, Name, False); }

// Xlib takes format-32 data as an array of C long, hence the unsigned long values; Count is in
// items, not bytes.
void SetCardinals(const TX11Target& Target, const char* Property, const unsigned long* Values, int Count) {
  XChangeProperty(Target.Connection, Target.Xid, AtomNamed(Target.Connection, Property), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(Values), Count);
}

// The Motif hints most window managers read for the frame's buttons and the window menu.
constexpr unsigned long kMwmHintsFunctions = 1L << 0;
constexpr unsigned long kMwmHintsDecorations = 1L << 1;
constexpr unsigned long kMwmFuncMove = 1L << 2;
constexpr unsigned long kMwmFuncClose = 1L << 5;
constexpr unsigned long kMwmDecorBorder = 1L << 1;
constexpr unsigned long kMwmDecorTitle = 1L << 3;
constexpr unsigned long kMwmDecorMenu = 1L << 4;

// _NET_WM_STATE's client message actions.
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;
// The request comes from an ordinary application.
constexpr long kSourceApplication = 1;

// The window's _NET_WM_STATE less or plus _NET_WM_STATE_MODAL, the rest (SDL's above and
// full-screen states) kept.
void WriteModalState(const TX11Target& Target, bool Modal) {
  Atom state = AtomNamed(Target.Connection, "_NET_WM_STATE");
  Atom modal = AtomNamed(Target.Connection, "_NET_WM_STATE_MODAL");
  std::vector<Atom> atoms;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // At most 64 atoms are read, and the property is left in place rather than deleted.
  if (XGetWindowProperty(Target.Connection, Target.Xid, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    // A property of any other type or format is ignored, so the list starts empty.
    if (type == XA_ATOM && format == 32) {
      const Atom* listed = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < count; ++i)
        if (listed[i] != modal) atoms.push_back(listed[i]);
    }
    XFree(data);
  }
  if (Modal) atoms.push_back(modal);
  // The whole list is written back; with Modal false and no other states, this writes an empty
  // list.
  XChangeProperty(Target.Connection, Target.Xid, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()), int(atoms.size()));
}

}  // namespace

void TX11WindowProperties::Identify(SDL_Window* Window, const TWindowParams& Params) const {
  TX11Target target = X11TargetOf(Window);
  if (target.Connection == nullptr || !FramedWindow(Params)) return;
  if (!Instance_.empty()) {
    XClassHint hint;
    hint.res_name = const_cast<char*>(Instance_.c_str());
    hint.res_class = const_cast<char*>(Class_.c_str());
    XSetClassHint(target.Connection, target.Xid, &hint);
  }
  // A PID means something only together with the machine it runs on.
  if (!Host_.empty()) {
    char* names[] = {const_cast<char*>(Host_.c_str())};
    XTextProperty machine{};
    // XStringListToTextProperty allocates machine.value, which is freed right after use; if it
    // fails, no machine name is set.
    if (XStringListToTextProperty(names, 1, &machine) != 0) {
      XSetWMClientMachine(target.Connection, target.Xid, &machine);
      XFree(machine.value);
    }
    unsigned long pid = unsigned(getpid());
    SetCardinals(target, "_NET_WM_PID", &pid, 1);
  }
  if (!Icon_.empty()) SetCardinals(target, "_NET_WM_ICON", Icon_.data(), int(Icon_.size()));
  XFlush(target.Connection);
}

void TX11WindowProperties::BeforeMap(SDL_Window* Window, const TWindowParams& Params, SDL_Window* Owner) const {
  TX11Target target = X11TargetOf(Window);
  if (target.Connection == nullptr || !FramedWindow(Params)) return;
  Display* x = target.Connection;
  // Windows that are not dialogs keep whatever window type SDL gave them.
  if (Params.Dialog) {
    Atom dialog = AtomNamed(x, "_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(x, target.Xid, AtomNamed(x, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dialog), 1);
    // A dialog's frame is fixed: it can be moved and closed, nothing else.
    const unsigned long hints[5] = {kMwmHintsFunctions | kMwmHintsDecorations, kMwmFuncMove | kMwmFuncClose,
                                    kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu, 0, 0};
    // The Motif property's type is its own atom. Its five longs are flags, functions, decorations,
    // input mode and status, and only the first three are used here.
    Atom motif = AtomNamed(x, "_MOTIF_WM_HINTS");
    XChangeProperty(x, target.Xid, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints),
                    5);
  }
  TX11Target owner = X11TargetOf(Owner);
  // An owner on another connection, or no owner, clears WM_TRANSIENT_FOR, so a window mapped again
  // does not keep an earlier owner.
  if (owner.Connection == x && owner.Xid != 0)
    XSetTransientForHint(x, target.Xid, owner.Xid);
  else
    XDeleteProperty(x, target.Xid, XA_WM_TRANSIENT_FOR);
  WriteModalState(target, Params.Modal);
  XFlush(x);
}

void TX11WindowProperties::ChangeModal(SDL_Window* Window, bool Modal) const {
  TX11Target target = X11TargetOf(Window);
  if (target.Connection == nullptr) return;
  Display* x = target.Connection;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = target.Xid;
  event.xclient.message_type = AtomNamed(x, "_NET_WM_STATE");
  event.xclient.format = 32;
  // data.l[2] stays zero, so no second state is changed.
  event.xclient.data.l[0] = Modal ? kStateAdd : kStateRemove;
  event.xclient.data.l[1] = long(AtomNamed(x, "_NET_WM_STATE_MODAL"));
  event.xclient.data.l[3] = kSourceApplication;
  // EWMH state requests go to the root window with both substructure masks, which is where the
  // window manager listens.
  XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(x);
}

#else

void TX11WindowProperties::Identify(SDL_Window*, const TWindowParams&) const {}
void TX11WindowProperties::BeforeMap(SDL_Window*, const TWindowParams&, SDL_Window*) const {}
void TX11WindowProperties::ChangeModal(SDL_Window*, bool) const {}

#endif
