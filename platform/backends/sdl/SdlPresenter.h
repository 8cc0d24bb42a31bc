#pragma once
// Presentation: the window's pixel memory (a segment shared with the X server, or SDL's
// window surface) lent to the form, the damaged rectangles put on the display, and an
// exposure answered from the memory kept since. It owns the shared connection, the
// rectangle lists a present reuses and the present statistics; it sends no events; where
// new memory was lent, it says so and the backend asks the window layer for a repaint.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backends/common/PresentRecord.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/backends/sdl/X11ShmSurface.h"
#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Region.h"

struct SDL_Rect;

// What the presents have cost, for tests and benchmarks.
struct TSdlPresentStats {
  uint64_t Presents = 0;        // presents that handed pixels to SDL
  uint64_t LastPixels = 0;      // pixels handed to SDL by the latest of them
  uint64_t TotalPixels = 0;     // pixels handed to SDL by all of them
  uint64_t RestoredPixels = 0;  // pixels shown again from a window's kept surface on exposure
  uint64_t SharedPuts = 0;      // image puts from shared memory, one per rectangle
  uint64_t FenceWaits = 0;      // times drawing had to wait for the server to read a put
};

// Where the windows' pixels live.
enum class TSdlPixels {
  // In memory shared with the X server where it is local and the window's pixels are
  // 0x00RRGGBB; otherwise SDL's window surface.
  SharedWhereUsable,
  // SDL's window surface always: for comparing the two, and for testing this one.
  WindowSurface,
};

class TSdlPresenter {
 public:
  explicit TSdlPresenter(TSdlPixels Pixels);
  ~TSdlPresenter();
  TSdlPresenter(const TSdlPresenter&) = delete;
  TSdlPresenter& operator=(const TSdlPresenter&) = delete;

  // Window draws into Surface from now on: its memory is lent, the current pixels copied in.
  void Attach(TSdlWindow& Window, TBitmap& Surface);
  // Remakes the window's memory when its size changed and lends it: true when new memory
  // was lent, whose pixels are lost.
  bool Lend(TSdlWindow& Window, bool Attaching = false);
  // Shows the damaged rectangles. True when the window got new memory instead, which holds
  // nothing worth showing: the repaint asked for presents it.
  bool Present(TSdlWindow& Window, const TRegion& Damage);
  // Shows the whole window again from its kept memory.
  void Restore(TSdlWindow& Window);
  bool PixelsShared(const TSdlWindow& Window) const { return Window.Shared != nullptr; }

  // The server reads a put's pixels some time after the request went, so they must not
  // change before its completion has come back. With MayWait false only what has arrived is
  // taken. True when the shared connection failed: every window must FallBack, then
  // CloseConnection.
  bool FencePresents(bool MayWait);
  // Before a window goes on SDL's connection, the puts into it on the shared one must be
  // done: the server orders no requests across connections.
  void SettlePuts();
  // The window leaves shared memory for SDL's surface for good; true when new memory was lent.
  bool FallBack(TSdlWindow& Window);
  void CloseConnection();

  const TSdlPresentStats& Stats() const { return Stats_; }
  void ResetStats() { Stats_ = {}; }
  // Every present's rectangles, as the other backends count them (PresentRecord.h).
  const TPresentCounts& Counts() const { return Record_.Counts(); }

 private:
  TX11ShmConnection* SharedConnection(SDL_Window* Window);
  bool LendShared(TSdlWindow& Window, TBitmap::TLentPixels& Lent);
  bool LendSurface(TSdlWindow& Window, TBitmap::TLentPixels& Lent);

  TSdlPixels Pixels_;
  bool SharedTried_ = false;
  std::unique_ptr<TX11ShmConnection> Shm_;
  TSdlPresentStats Stats_;
  TPresentRecord Record_;
  // A present's rectangles, ours and as SDL takes them, kept so that presents allocate nothing.
  std::vector<TRect> Rects_;
  std::vector<SDL_Rect> SdlRects_;
};
