/*
 * Loads the sprite frames and background the benchmarks draw. LoadSpriteFrames parses
 * resources/Tolvmain.dfm, finds the named component anywhere in its tree and reads its binary
 * FrameList.Data. If any of that throws an Exception, it starts over with an empty list and adds
 * each fallback art file as a frame named after the file. MarbleBackground tiles an 8-bit picture
 * to any size. KeyedFramePixels merges a frame's 8-bit image and 1-bit mask into one bitmap, with
 * a spare index standing for transparency. All paths resolve through SourcePath.
 */
#include "bench/StoredSprites.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/Exceptions.h"
#include "platform/core/FormFile.h"
#include "platform/core/Streams.h"

#ifndef TOLVAN_SOURCE_DIR
// Used when the build defines no source folder, so paths become relative to the working directory.
#define TOLVAN_SOURCE_DIR "."
#endif

namespace {

// A file that cannot be opened throws Exception, which LoadSpriteFrames catches for the form file.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Exception("cannot open " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Depth-first: each child is checked before its descendants, so the first match in document order
// wins.
const TFormObject* FindChild(const TFormObject& parent, const std::string& name) {
  for (const TFormObject& child : parent.Children) {
    if (child.Name == name) return &child;
    if (const TFormObject* deeper = FindChild(child, name)) return deeper;
  }
  return nullptr;
}

std::vector<uint8_t> StoredFrameListData(const std::string& spriteName) {
  const std::string formPath = SourcePath("resources/Tolvmain.dfm");
  const TFormObject root = ParseForm(ReadWholeFile(formPath));
  const TFormObject* sprite = FindChild(root, spriteName);
  if (sprite == nullptr) throw Exception(spriteName + " is not in " + formPath);
  const TFormProperty* data = sprite->FindProperty("FrameList.Data");
  if (data == nullptr || data->Value.Kind != TFormValueKind::Binary)
    throw Exception(spriteName + " has no binary FrameList.Data");
  return data->Value.Bytes;
}

// "slag-w1.bmp" becomes "SLAG-W1", the name the benches look up. With no dot, rfind gives npos and
// the whole name is kept.
std::string FrameNameOf(const char* artFile) {
  std::string name = artFile;
  name = name.substr(0, name.rfind('.'));
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return name;
}

}  // namespace

// A set, non-empty TOLVAN_SOURCE_DIR takes precedence over the compiled-in folder.
std::string SourcePath(const std::string& Relative) {
  const char* root = std::getenv("TOLVAN_SOURCE_DIR");
  return std::string(root != nullptr && *root != '\0' ? root : TOLVAN_SOURCE_DIR) + "/" + Relative;
}

TStoredFrames LoadSpriteFrames(const std::string& SpriteName, TColor Transparent,
                               std::initializer_list<const char*> FallbackArt) {
  TStoredFrames frames{std::make_unique<TFrameList>(Transparent), {}};
  try {
    TMemoryStream stream(StoredFrameListData(SpriteName));
    frames.List->ReadData(stream);
    frames.Origin = SpriteName + " FrameList.Data of resources/Tolvmain.dfm";
    return frames;
  } catch (const Exception& error) {
    // Only Exception is caught. Other exceptions leave this function.
    frames.Origin = std::string("resources/art (the form could not be used: ") + error.what() + ")";
  }
  // A fresh list, so frames read before the failure are not kept.
  frames.List = std::make_unique<TFrameList>(Transparent);
  for (const char* art : FallbackArt) {
    TBitmap bitmap;
    // Load failures are not caught here, so they reach the caller.
    bitmap.LoadFromFile(SourcePath(std::string("resources/art/") + art));
    frames.List->AddFrame(FrameNameOf(art), bitmap);
  }
  return frames;
}

std::unique_ptr<TBitmap> MarbleBackground(int32_t Width, int32_t Height) {
  TBitmap marble;
  marble.LoadFromFile(SourcePath("resources/art/marble.bmp"));
  if (marble.PixelFormat() != pf8bit || marble.Empty())
    throw Exception("resources/art/marble.bmp is not an 8-bit picture");
  auto background = std::make_unique<TBitmap>(Width, Height, pf8bit);
  background->SetColorTable(marble.ColorTable());
  for (int32_t y = 0; y < Height; ++y) {
    // Rows repeat every marble.Height() lines.
    const uint8_t* tile = marble.ScanLine(y % marble.Height());
    uint8_t* row = background->WritableScanLine(y);
    // Columns step by the tile width, and the last copy is clipped: with a 100-wide tile and Width
    // 1920, the copy at x 1900 moves min(100, 20) = 20 bytes.
    for (int32_t x = 0; x < Width; x += marble.Width())
      std::memcpy(row + x, tile, size_t(std::min(marble.Width(), Width - x)));
  }
  return background;
}

TKeyedPixels KeyedFramePixels(const TFrame& Frame) {
  const TBitmap& image = Frame.ImageStrip();
  const TBitmap& mask = Frame.MaskStrip();
  // Any other format gives an empty result, which callers test through Pixels.
  if (image.PixelFormat() != pf8bit || mask.PixelFormat() != pf1bit) return {};
  const TRect place = Frame.FrameRect();
  const int32_t width = place.Width(), height = place.Height();

  // Marks every index shown by an opaque pixel, where the mask is 0. The first unmarked index
  // becomes the key, so it cannot hide a visible pixel.
  std::array<bool, 256> used{};
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* pixels = image.ScanLine(place.Top + y) + place.Left;
    const uint8_t* opaque = mask.ScanLine(place.Top + y) + place.Left;
    for (int32_t x = 0; x < width; ++x)
      if (opaque[x] == 0) used[pixels[x]] = true;
  }
  const auto unused = std::find(used.begin(), used.end(), false);
  if (unused == used.end()) return {};

  // The key is the lowest free index: if only 0 to 4 are used, KeyIndex is 5.
  TKeyedPixels keyed{std::make_unique<TBitmap>(width, height, pf8bit),
                     uint8_t(unused - used.begin())};
  keyed.Pixels->SetColorTable(image.ColorTable());
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* pixels = image.ScanLine(place.Top + y) + place.Left;
    const uint8_t* transparent = mask.ScanLine(place.Top + y) + place.Left;
    uint8_t* row = keyed.Pixels->WritableScanLine(y);
    // A set mask bit means transparent and gets the key; every other pixel keeps its index.
    for (int32_t x = 0; x < width; ++x) row[x] = transparent[x] != 0 ? keyed.KeyIndex : pixels[x];
  }
  return keyed;
}
