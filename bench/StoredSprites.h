#pragma once
// The sprite data the benchmarks draw: the saver's own frame lists, read from its main form
// exactly as loading the form would read them, so the figures are those of the real pixels.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"
#include "toolkit/Sprframe.h"

// A file of the source tree; TOLVAN_SOURCE_DIR in the environment overrides the built-in root.
std::string SourcePath(const std::string& Relative);

struct TStoredFrames {
  std::unique_ptr<TFrameList> List;
  // Where the frames came from, for the run's notes.
  std::string Origin;
};

// The FrameList.Data of the named sprite in resources/Tolvmain.dfm. When the form cannot be
// read, the frames are made from FallbackArt (files under resources/art, one frame each,
// named after the file in upper case) and Origin says so.
TStoredFrames LoadSpriteFrames(const std::string& SpriteName, TColor Transparent,
                               std::initializer_list<const char*> FallbackArt);

// An 8-bit picture of Width x Height covered with copies of the marble's tile set: the
// saver's palette and stone, without the saver's order of the tiles, which no figure here
// depends on.
std::unique_ptr<TBitmap> MarbleBackground(int32_t Width, int32_t Height);

// The frame's pixels as a freestanding pf8bit bitmap with its strip's colour table, and the
// index its transparent pixels hold (one no opaque pixel uses). Empty when the strip is not
// 8-bit.
struct TKeyedPixels {
  std::unique_ptr<TBitmap> Pixels;
  uint8_t KeyIndex = 0;
};
TKeyedPixels KeyedFramePixels(const TFrame& Frame);
