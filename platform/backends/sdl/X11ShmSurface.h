#pragma once
// A window's pixels in memory shared with the X server (MIT-SHM), put on the window over a
// connection of the presenter's own without waiting for any answer.
//
// The server reads the memory when it gets to a put, some time after the request was sent,
// so the pixels must not change until it says it is done: the last put of a present asks for
// a completion event, and Fence waits for those. The connection is in no poll of the
// program's, so the completion wakes nobody; it is simply taken at the next look, which
// nearly always finds it there already.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"

struct SDL_Window;

class TX11ShmConnection {
 public:
  // A connection to the display of SDL's window when shared memory can be used there: SDL's
  // X11 driver, a local display, the MIT-SHM extension. nullptr otherwise, and in a build
  // without Xlib.
  static std::unique_ptr<TX11ShmConnection> Open(SDL_Window* Window);
  ~TX11ShmConnection();
  TX11ShmConnection(const TX11ShmConnection&) = delete;
  TX11ShmConnection& operator=(const TX11ShmConnection&) = delete;

  // Returns once the server has read every put sent: at once when their completions are in,
  // otherwise after a round trip. True when it had to wait.
  bool Fence();
  // True when a request of this connection has failed since the last call.
  bool TakeFailure();

 private:
  friend class TX11ShmSurface;
  TX11ShmConnection(void* Display, int CompletionType);
  // Takes the completions that have arrived, without blocking.
  void TakeCompletions();
  // Takes what has been read already, without reading.
  void TakeQueued();
  void Note(void* Event);

  void* Display_;  // Xlib's Display, this connection's own; XCB reads what comes back
  int CompletionType_;
  uint64_t Outstanding_ = 0;
  uint64_t Failures_ = 0;  // errors that came back as events
};

class TX11ShmSurface {
 public:
  // A segment of Width x Height pixels for SDL's window, attached at the server. nullptr when
  // the window's pixels are not 0x00RRGGBB in 32 bits, or the segment cannot be made or the
  // server refuses it.
  static std::unique_ptr<TX11ShmSurface> Make(TX11ShmConnection& Connection, SDL_Window* Window,
                                              int32_t Width, int32_t Height);
  // Detaches and frees the segment. The server keeps its own mapping until it has read what
  // was put already, so this needs no fence.
  ~TX11ShmSurface();
  TX11ShmSurface(const TX11ShmSurface&) = delete;
  TX11ShmSurface& operator=(const TX11ShmSurface&) = delete;

  int32_t Width() const { return Width_; }
  int32_t Height() const { return Height_; }
  TBitmap::TLentPixels Pixels() const;
  // One put per rectangle (inside the surface), the last asking for a completion; flushed.
  void Put(const std::vector<TRect>& Rects);

 private:
  TX11ShmSurface(TX11ShmConnection& Connection, uint64_t Window, int32_t Width, int32_t Height);
  bool Attach(void* Visual, int Depth);

  TX11ShmConnection& Connection_;
  uint64_t Window_;
  int32_t Width_, Height_;
  void* Image_ = nullptr;    // XImage
  void* Segment_ = nullptr;  // XShmSegmentInfo
  void* Gc_ = nullptr;       // GC
};
