#include "platform/backends/sdl/X11ShmSurface.h"

#ifdef TOLVAN_SDL_HAS_XLIB

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/backends/sdl/X11ErrorFilter.h"

namespace {

Display* Xlib(void* display) { return static_cast<Display*>(display); }

// The segment is attached by the server, so the server must run on this machine. A name with
// a host before the colon may be anywhere, "localhost:0" too (TCP).
bool IsLocal(const char* name) {
  return name != nullptr && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

// The bitmap's pixels are 32-bit words 0x00RRGGBB in this machine's byte order; the window's
// must be the same, or the pixels would need a conversion on every present. SDL gives its
// windows a DirectColor visual where there is one, with colour ramps that make it show
// pixels as TrueColor would.
bool HoldsXrgb(Display* display, const Visual& visual, int depth) {
  if ((visual.c_class != TrueColor && visual.c_class != DirectColor) || visual.red_mask != 0xFF0000 || visual.green_mask != 0xFF00 ||
      visual.blue_mask != 0xFF)
    return false;
  const int nativeOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  if (ImageByteOrder(display) != nativeOrder) return false;
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool bits32 = false;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == depth) bits32 = formats[i].bits_per_pixel == 32;
  if (formats != nullptr) XFree(formats);
  return bits32;
}

// SDL's window as this connection sees it, once the server has made it: SDL sent its
// requests over its own connection, which the server may serve after this one.
bool WindowOf(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XSync(info.info.x11.display, False);
  return true;
}

}  // namespace

TX11ShmConnection::TX11ShmConnection(void* Display, int CompletionType)
    : Display_(Display), CompletionType_(CompletionType) {
  CollectX11ErrorsOf(Display_);
}

std::unique_ptr<TX11ShmConnection> TX11ShmConnection::Open(SDL_Window* Window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  const char* name = DisplayString(info.info.x11.display);
  if (!IsLocal(name)) return nullptr;
  Display* display = XOpenDisplay(name);
  if (display == nullptr) return nullptr;
  if (!XShmQueryExtension(display)) {
    XCloseDisplay(display);
    return nullptr;
  }
  const int completion = XShmGetEventBase(display) + ShmCompletion;
  // What the server sends back (completions, and errors of requests without a reply) is read
  // through XCB: Xlib would read on every flush, and on every look read once more after the
  // last event to find the connection empty. A present then costs one write, and its
  // completion one read after the program's next sleep.
  XSetEventQueueOwner(display, XCBOwnsEventQueue);
  return std::unique_ptr<TX11ShmConnection>(new TX11ShmConnection(display, completion));
}

TX11ShmConnection::~TX11ShmConnection() {
  CollectX11ErrorsOf(nullptr);
  XCloseDisplay(Xlib(Display_));
}

// A completion, or an error of a request of this connection's; anything else is not asked for.
void TX11ShmConnection::Note(void* Event) {
  auto* event = static_cast<xcb_generic_event_t*>(Event);
  if (event->response_type == 0) {
    ++Failures_;
  } else if ((event->response_type & 0x7F) == CompletionType_ && Outstanding_ > 0) {
    --Outstanding_;
  }
  std::free(event);
}

void TX11ShmConnection::TakeCompletions() {
  // Reads what has arrived, never waits; stops as soon as nothing is outstanding, so that it
  // does not read again only to find the connection empty.
  xcb_connection_t* connection = XGetXCBConnection(Xlib(Display_));
  while (Outstanding_ > 0) {
    xcb_generic_event_t* event = xcb_poll_for_event(connection);
    if (event == nullptr) break;
    Note(event);
  }
}

void TX11ShmConnection::TakeQueued() {
  xcb_connection_t* connection = XGetXCBConnection(Xlib(Display_));
  while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection)) Note(event);
}

bool TX11ShmConnection::Fence() {
  TakeCompletions();
  if (Outstanding_ == 0) return false;
  // The server answers the sync after it has done every request before it: the completions
  // of the puts that succeeded, and the errors of those that failed, are queued by then.
  XSync(Xlib(Display_), False);
  TakeQueued();
  Outstanding_ = 0;
  return true;
}

bool TX11ShmConnection::TakeFailure() {
  const uint64_t failures = Failures_ + TakeCollectedX11Errors();
  Failures_ = 0;
  return failures > 0;
}

TX11ShmSurface::TX11ShmSurface(TX11ShmConnection& Connection, uint64_t Window, int32_t Width,
                               int32_t Height)
    : Connection_(Connection), Window_(Window), Width_(Width), Height_(Height) {}

std::unique_ptr<TX11ShmSurface> TX11ShmSurface::Make(TX11ShmConnection& Connection,
                                                     SDL_Window* Window, int32_t Width,
                                                     int32_t Height) {
  SDL_SysWMinfo info;
  if (Width <= 0 || Height <= 0 || !WindowOf(Window, info)) return nullptr;
  Display* display = Xlib(Connection.Display_);
  const ::Window xWindow = info.info.x11.window;
  XWindowAttributes attributes{};
  std::unique_ptr<TX11ShmSurface> surface;
  if (XGetWindowAttributes(display, xWindow, &attributes) != 0 &&
      HoldsXrgb(display, *attributes.visual, attributes.depth)) {
    surface.reset(new TX11ShmSurface(Connection, xWindow, Width, Height));
    if (!surface->Attach(attributes.visual, attributes.depth)) surface.reset();
  }
  // What failed on the way was this window's: the connection itself is sound.
  if (Connection.TakeFailure()) surface.reset();
  return surface;
}

bool TX11ShmSurface::Attach(void* VisualPointer, int Depth) {
  Display* display = Xlib(Connection_.Display_);
  auto* segment = new XShmSegmentInfo{};
  segment->shmid = -1;
  Segment_ = segment;
  XImage* image = XShmCreateImage(display, static_cast<Visual*>(VisualPointer), unsigned(Depth),
                                  ZPixmap, nullptr, segment, unsigned(Width_), unsigned(Height_));
  Image_ = image;
  if (image == nullptr || image->bits_per_pixel != 32) return false;
  segment->shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(Height_), IPC_CREAT | 0600);
  if (segment->shmid < 0) return false;
  void* memory = shmat(segment->shmid, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) return false;
  segment->shmaddr = image->data = static_cast<char*>(memory);
  segment->readOnly = True;
  XShmAttach(display, segment);
  // Once the server has it, the segment can be marked to go with the last mapping: then it
  // outlives neither the program nor the server, however either ends. The sync also brings
  // the refusal of a server that cannot reach the memory.
  XSync(display, False);
  Connection_.TakeQueued();
  shmctl(segment->shmid, IPC_RMID, nullptr);
  segment->shmid = -1;
  if (Connection_.TakeFailure()) return false;
  XGCValues values{};
  values.graphics_exposures = False;
  Gc_ = XCreateGC(display, ::Window(Window_), GCGraphicsExposures, &values);
  return true;
}

TX11ShmSurface::~TX11ShmSurface() {
  Display* display = Xlib(Connection_.Display_);
  auto* segment = static_cast<XShmSegmentInfo*>(Segment_);
  auto* image = static_cast<XImage*>(Image_);
  if (Gc_ != nullptr) {
    XShmDetach(display, segment);
    XFreeGC(display, static_cast<GC>(Gc_));
    XFlush(display);
  }
  if (segment != nullptr) {
    if (segment->shmaddr != nullptr) shmdt(segment->shmaddr);
    if (segment->shmid >= 0) shmctl(segment->shmid, IPC_RMID, nullptr);
  }
  if (image != nullptr) {
    image->data = nullptr;
    XDestroyImage(image);
  }
  delete segment;
}

TBitmap::TLentPixels TX11ShmSurface::Pixels() const {
  auto* image = static_cast<XImage*>(Image_);
  return {reinterpret_cast<uint32_t*>(image->data), Width_, Height_, image->bytes_per_line};
}

void TX11ShmSurface::Put(const std::vector<TRect>& Rects) {
  if (Rects.empty()) return;
  Display* display = Xlib(Connection_.Display_);
  auto* image = static_cast<XImage*>(Image_);
  for (size_t i = 0; i < Rects.size(); ++i) {
    const TRect& r = Rects[i];
    const Bool last = i + 1 == Rects.size() ? True : False;
    XShmPutImage(display, ::Window(Window_), static_cast<GC>(Gc_), image, r.Left, r.Top, r.Left,
                 r.Top, unsigned(r.Width()), unsigned(r.Height()), last);
  }
  ++Connection_.Outstanding_;
  XFlush(display);
}

#else

std::unique_ptr<TX11ShmConnection> TX11ShmConnection::Open(SDL_Window*) { return nullptr; }
TX11ShmConnection::~TX11ShmConnection() = default;
void TX11ShmConnection::TakeCompletions() {}
void TX11ShmConnection::TakeQueued() {}
void TX11ShmConnection::Note(void*) {}
bool TX11ShmConnection::Fence() { return false; }
bool TX11ShmConnection::TakeFailure() { return false; }

std::unique_ptr<TX11ShmSurface> TX11ShmSurface::Make(TX11ShmConnection&, SDL_Window*, int32_t, int32_t) {
  return nullptr;
}
TX11ShmSurface::~TX11ShmSurface() = default;
TBitmap::TLentPixels TX11ShmSurface::Pixels() const { return {}; }
void TX11ShmSurface::Put(const std::vector<TRect>&) {}

#endif
