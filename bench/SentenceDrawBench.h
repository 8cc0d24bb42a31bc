#pragma once
// The rule line being engraved: the sentence's draw of its palette face through its cover
// onto a screen-format canvas, against SDL's colour-keyed blit of the same pixels.

#include <SDL.h>

#include <memory>
#include <vector>

#include "bench/Summary.h"
#include "platform/graphics/Bitmap.h"

class TForm;
class TSentence;

class TSentenceDrawBench {
 public:
  TSentenceDrawBench();
  ~TSentenceDrawBench();
  TSentenceDrawBench(const TSentenceDrawBench&) = delete;
  TSentenceDrawBench& operator=(const TSentenceDrawBench&) = delete;

  // Registers the benchmarks and appends their figure.
  void Register(std::vector<TFigure>& Figures);

 private:
  void CheckSamePixels();

  std::unique_ptr<TForm> Form_;   // the sentence's owner, as in the saver
  TSentence* Sentence_ = nullptr;  // freed with Form_
  std::unique_ptr<TBitmap> Target_;
  struct TSurfaceFree {
    void operator()(SDL_Surface* Surface) const { SDL_FreeSurface(Surface); }
  };
  using TSurface = std::unique_ptr<SDL_Surface, TSurfaceFree>;
  TSurface SdlTarget_;
  TSurface SdlKeyed_;  // the face with the covered pixels set to an unused, keyed index
};
