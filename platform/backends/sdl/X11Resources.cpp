/*
 * Opens a short-lived display and parses the resource string the display holds into an Xrm
 * database. It then looks up Xft.dpi there. The display and database are released by unique_ptr on
 * every return.
 */
#include "platform/backends/sdl/X11Resources.h"

#ifdef TOLVAN_SDL_HAS_XLIB

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstring>
#include <memory>

namespace {

struct TDisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

struct TDatabaseCloser {
  void operator()(_XrmHashBucketRec* database) const { XrmDestroyDatabase(database); }
};

}  // namespace

std::string ReadXftDpi() {
  std::unique_ptr<Display, TDisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return {};
  const char* resources = XResourceManagerString(display.get());
  if (resources == nullptr) return {};
  // The Xrm quark tables must be set up before any database call.
  XrmInitialize();
  std::unique_ptr<_XrmHashBucketRec, TDatabaseCloser> database(XrmGetStringDatabase(resources));
  if (!database) return {};
  char* type = nullptr;
  XrmValue value{};
  if (!XrmGetResource(database.get(), "Xft.dpi", "Xft.Dpi", &type, &value) || value.addr == nullptr) return {};
  // strnlen bounds the copy by value.size and stops at the first NUL, so a size that counts the
  // terminator leaves it out.
  return std::string(value.addr, strnlen(value.addr, value.size));
}

#else

std::string ReadXftDpi() { return {}; }

#endif
