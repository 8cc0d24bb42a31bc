#pragma once
// Transparent drawing of one frame: the toolkit's DrawEx against SDL's colour-keyed blit of
// the same pixels, with and without its run-length acceleration; and the frame mirrored.

#include <SDL.h>

#include <memory>
#include <vector>

#include "bench/StoredSprites.h"
#include "bench/Summary.h"

class TFrameDrawBench {
 public:
  TFrameDrawBench();
  TFrameDrawBench(const TFrameDrawBench&) = delete;
  TFrameDrawBench& operator=(const TFrameDrawBench&) = delete;

  // Registers the benchmarks that can run and appends their figures.
  void Register(std::vector<TFigure>& Figures);

 private:
  void MakeSdlSurfaces();
  void CheckSamePixels();

  TStoredFrames Hammer_;
  TFrame* Frame_ = nullptr;
  std::unique_ptr<TBitmap> Target_;
  struct TSurfaceFree {
    void operator()(SDL_Surface* Surface) const { SDL_FreeSurface(Surface); }
  };
  using TSurface = std::unique_ptr<SDL_Surface, TSurfaceFree>;

  TSurface SdlTarget_;
  TSurface SdlKeyed_;     // the 8-bit sprite with a colour key
  TSurface SdlKeyedRle_;  // the same in the target's format, run-length coded
};
