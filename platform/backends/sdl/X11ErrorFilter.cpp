/*
 * Two Xlib error handlers share one test. An error is dropped when it is about the foreign window
 * or is BadWindow from a SendEvent, and counted when it came on the collected display. Anything
 * else goes on to the handler each filter replaced. The state lives in atomics: it is set by
 * IgnoreX11ErrorsAbout and CollectX11ErrorsOf, and read by whichever thread Xlib calls the
 * process-wide handler on.
 */
#include "platform/backends/sdl/X11ErrorFilter.h"

#ifdef TOLVAN_SDL_HAS_XLIB

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>

namespace {

// Two filters, each with the handler it was put over: one filter with one "previous" would
// call itself through SDL's handler, which passes errors on to what was beneath it.
XErrorHandler BeneathSdlPrevious = nullptr;
XErrorHandler OverSdlPrevious = nullptr;

// Atomic because the handler runs on whatever thread met the error, while the setters may run on
// another.
std::atomic<uint64_t> ForeignWindow{0};
std::atomic<Display*> Collected{nullptr};
std::atomic<uint64_t> CollectedErrors{0};

bool IsDropped(const XErrorEvent& error) {
  // 0 means no window was given, so a resource id of 0 is never dropped on that ground.
  if (ForeignWindow != 0 && error.resourceid == ForeignWindow) return true;
  return error.error_code == BadWindow && error.request_code == X_SendEvent;
}

bool IsCollected(Display* display) {
  // Errors on any other connection go on to the previous handler; only the collected one's are
  // counted.
  if (display == nullptr || display != Collected) return false;
  ++CollectedErrors;
  return true;
}

int FilterBeneathSdl(Display* display, XErrorEvent* error) {
  if (IsDropped(*error) || IsCollected(display)) return 0;
  return BeneathSdlPrevious != nullptr ? BeneathSdlPrevious(display, error) : 0;
}

int FilterOverSdl(Display* display, XErrorEvent* error) {
  if (IsDropped(*error) || IsCollected(display)) return 0;
  return OverSdlPrevious != nullptr ? OverSdlPrevious(display, error) : 0;
}

void Install(XErrorHandler filter, XErrorHandler& previous) {
  XErrorHandler current = XSetErrorHandler(filter);
  // When the filter is already in place, previous keeps its old value; otherwise the filter would
  // become its own predecessor and call itself without end.
  if (current != filter) previous = current;
}

}  // namespace

void InstallX11ErrorFilterBeneathSdl() { Install(FilterBeneathSdl, BeneathSdlPrevious); }

void InstallX11ErrorFilter() { Install(FilterOverSdl, OverSdlPrevious); }

void IgnoreX11ErrorsAbout(uint64_t Window) { ForeignWindow = Window; }

void CollectX11ErrorsOf(void* Display) {
  Collected = static_cast<::Display*>(Display);
  CollectedErrors = 0;
}

// Reading and resetting in one step keeps an error counted in between from being lost.
uint64_t TakeCollectedX11Errors() { return CollectedErrors.exchange(0); }

#else

void InstallX11ErrorFilterBeneathSdl() {}
void InstallX11ErrorFilter() {}
void IgnoreX11ErrorsAbout(uint64_t) {}
void CollectX11ErrorsOf(void*) {}
uint64_t TakeCollectedX11Errors() { return 0; }

#endif
