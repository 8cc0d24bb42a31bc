#pragma once
// The sprite box on a headless form of the saver's size: recomposing one area, and painting
// the whole box, each against the plain copies that move the same pixels.

#include <cstdint>
#include <vector>

#include "bench/StoredSprites.h"
#include "bench/Summary.h"

class TForm;
class TSprite;
class TSpriteBox;

class TSpriteBoxBench {
 public:
  // Needs a headless world of at least BoxWidth x BoxHeight that outlives this object; the
  // form belongs to the application and goes with the world.
  TSpriteBoxBench(int32_t BoxWidth, int32_t BoxHeight);
  TSpriteBoxBench(const TSpriteBoxBench&) = delete;
  TSpriteBoxBench& operator=(const TSpriteBoxBench&) = delete;

  void Register(std::vector<TFigure>& Figures);

 private:
  TSprite* AddSprite(const TFrameList& Frames, int FrameIndex, int32_t X, int32_t Y, int32_t Z);
  void CheckArea();
  // The reference for one area: the background's rows (kept in the device format, as the
  // box keeps them) into a scratch, then the scratch's rows onto the form, each a memcpy.
  void CopyAreaBare();

  int32_t Width_, Height_;
  TForm* Form_ = nullptr;
  TSpriteBox* Box_ = nullptr;
  const TBitmap* Background_ = nullptr;
  std::vector<uint32_t> DeviceBackground_;  // the background in the device format
  std::vector<uint32_t> Scratch_;
  std::vector<uint32_t> FrameCopy_;  // the whole-frame reference's source
};
