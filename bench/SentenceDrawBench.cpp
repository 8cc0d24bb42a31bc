/*
 * Times the sentence drawing its 8-bit face through its cover onto a 32-bit bitmap, against SDL's
 * colour-keyed blit of a surface built to show the same pixels. The constructor fills a face with
 * random palette indices and gives it to the sentence as its one frame. It paints a block pattern
 * into the cover. It then builds the SDL surface with the strip's index where the cover is 0 and
 * the key index elsewhere. CheckSamePixels draws both once and reports disagreements. Register's
 * loops then draw again onto the same targets.
 */
#include "bench/SentenceDrawBench.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>

#include "app/Tolvsent.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Forms.h"

namespace {

// A rule line as the saver engraves it: a line of letters on a wide strip, half its blows
// struck. Index 0 is black and 255 white as in the scene's palette; index 1 is left unused
// for SDL's colour key.
constexpr int32_t kFaceWidth = 1200, kFaceHeight = 48;
// Leaves room for the face at its offset: 40 + 1200 = 1240 fits in 1280, and 8 + 48 = 56 fits in
// 64.
constexpr int32_t kTargetWidth = 1280, kTargetHeight = 64;
constexpr int32_t kDrawX = 40, kDrawY = 8;
constexpr uint32_t kTargetFill = 0x00808080u;
// Face pixels use only indices 2 to 254, so index 1 never appears among the shown pixels.
constexpr uint8_t kKeyIndex = 1;

// Throws with SDL's error text rather than going on with a null surface.
SDL_Surface* CheckedSurface(SDL_Surface* surface) {
  if (surface == nullptr) throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
  return surface;
}

// Rows are written as uint32_t, so the bitmap must be 32-bit.
void Fill(TBitmap& target) {
  for (int32_t y = 0; y < target.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(target.WritableScanLine(y));
    for (int32_t x = 0; x < target.Width(); ++x) row[x] = kTargetFill;
  }
}

}  // namespace

// Form_ is initialised before Sentence_, which is created as the form's child and is freed with
// it.
TSentenceDrawBench::TSentenceDrawBench()
    : Form_(std::make_unique<TForm>(nullptr)),
      Sentence_(new TSentence(Form_.get(), nullptr, 1)),
      Target_(std::make_unique<TBitmap>(kTargetWidth, kTargetHeight, pf32bit)) {
  // A fixed seed gives every run the same table and face, so timings compare across runs.
  std::mt19937 random(20261217);
  std::vector<uint32_t> table(256);
  // Each channel is 0x20 plus at most 0xBF, so it stays within 0x20 to 0xDF and never carries into
  // the next channel: all mask bits set gives 0x00DFDFDF.
  for (uint32_t& entry : table) entry = 0x00202020u + (random() & 0x00BFBFBFu);
  table[0] = PixelBlack;
  table[255] = PixelWhite;
  TBitmap face(kFaceWidth, kFaceHeight, pf8bit);
  face.SetColorTable(table);
  for (int32_t y = 0; y < kFaceHeight; ++y) {
    uint8_t* row = face.WritableScanLine(y);
    // 2 + a value from 0 to 252 gives indices 2 to 254, leaving out 0, 1 and 255.
    for (int32_t x = 0; x < kFaceWidth; ++x) row[x] = uint8_t(2 + random() % 253);
  }
  Sentence_->FrameList().AddFrame("LINE", face);
  Sentence_->SetFrameIndex(0);
  // Letters of 6 x 8 blocks, every other one struck: the cover is black where struck.
  TBitmap& cover = Sentence_->FrameList().MaskStrip();
  for (int32_t y = 0; y < cover.Height(); ++y) {
    uint8_t* row = cover.WritableScanLine(y);
    // Blocks alternate by the parity of x/6 + y/8. For x 0–5 and y 0–7 the sum is 0, so the cover
    // is 0x00; at x 6 it becomes 1, giving 0xFF. About half the pixels are struck.
    for (int32_t x = 0; x < cover.Width(); ++x) row[x] = ((x / 6 + y / 8) % 2 == 0) ? 0x00 : 0xFF;
  }
  cover.Changed();
  Fill(*Target_);

  SdlTarget_.reset(CheckedSurface(
      SDL_CreateRGBSurfaceWithFormat(0, kTargetWidth, kTargetHeight, 32, SDL_PIXELFORMAT_RGB888)));
  // Read back from the frame list rather than from face, so the SDL surface gets the table and
  // layout the sentence actually draws from.
  const TBitmap& strip = Sentence_->FrameList().ImageStrip();
  SdlKeyed_.reset(CheckedSurface(
      SDL_CreateRGBSurfaceWithFormat(0, strip.Width(), strip.Height(), 8, SDL_PIXELFORMAT_INDEX8)));
  std::vector<SDL_Color> colors(256, SDL_Color{0, 0, 0, 255});
  const std::vector<uint32_t>& stripTable = strip.ColorTable();
  for (size_t i = 0; i < stripTable.size() && i < colors.size(); ++i)
    colors[i] = SDL_Color{uint8_t(stripTable[i] >> 16), uint8_t(stripTable[i] >> 8), uint8_t(stripTable[i]), 255};
  SDL_SetPaletteColors(SdlKeyed_->format->palette, colors.data(), 0, 256);
  for (int32_t y = 0; y < strip.Height(); ++y) {
    auto* out = static_cast<uint8_t*>(SdlKeyed_->pixels) + y * SdlKeyed_->pitch;
    // Cover and strip are read at the same coordinates, so the cover must be at least as large as
    // the strip.
    for (int32_t x = 0; x < strip.Width(); ++x) out[x] = cover.ScanLine(y)[x] == 0 ? strip.ScanLine(y)[x] : kKeyIndex;
  }
  SDL_SetColorKey(SdlKeyed_.get(), SDL_TRUE, kKeyIndex);
  CheckSamePixels();
}

// Defined here, where TForm and TSentence are complete types, because the unique_ptr member's
// deleter needs the full type.
TSentenceDrawBench::~TSentenceDrawBench() = default;

// Both sides must draw the same picture, or the comparison means nothing.
void TSentenceDrawBench::CheckSamePixels() {
  TCanvas& canvas = Target_->Canvas();
  Sentence_->DrawTo(canvas, kDrawX, kDrawY, TRect{});
  SDL_FillRect(SdlTarget_.get(), nullptr, kTargetFill);
  SDL_Rect place{kDrawX, kDrawY, 0, 0};
  SDL_BlitSurface(SdlKeyed_.get(), nullptr, SdlTarget_.get(), &place);
  int count = 0;
  for (int32_t y = 0; y < kTargetHeight; ++y) {
    const auto* ours = reinterpret_cast<const uint32_t*>(Target_->ScanLine(y));
    const auto* theirs =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(SdlTarget_->pixels) + y * SdlTarget_->pitch);
    // Only the low 24 bits are compared, leaving out the top byte.
    for (int32_t x = 0; x < kTargetWidth; ++x) count += (ours[x] & 0xFFFFFFu) != (theirs[x] & 0xFFFFFFu);
  }
  std::printf("note: the sentence (%d x %d, palette face) and SDL's colour-keyed blit %s (%d of %d pixels differ)\n",
              int(kFaceWidth), int(kFaceHeight), count == 0 ? "draw the same pixels" : "DISAGREE", count,
              kTargetWidth * kTargetHeight);
}

void TSentenceDrawBench::Register(std::vector<TFigure>& Figures) {
  // 1200 x 48 = 57600 face pixels per draw, so the rates come out per face pixel.
  const double pixels = double(kFaceWidth) * kFaceHeight;
  benchmark::RegisterBenchmark("SentenceDraw_Palette", [this, pixels](benchmark::State& state) {
    TCanvas& canvas = Target_->Canvas();
    for (auto _ : state) {
      Sentence_->DrawTo(canvas, kDrawX, kDrawY, TRect{});
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * pixels));
  });
  benchmark::RegisterBenchmark("SdlBlit_SentenceColorKey", [this, pixels](benchmark::State& state) {
    for (auto _ : state) {
      SDL_Rect place{kDrawX, kDrawY, 0, 0};
      SDL_BlitSurface(SdlKeyed_.get(), nullptr, SdlTarget_.get(), &place);
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * pixels));
  });
  // The one figure pairs the sentence draw with the SDL blit of the same face.
  Figures.push_back({"sentence_palette_vs_sdl", "SentenceDraw_Palette", "SdlBlit_SentenceColorKey", "ns/px",
                     pixels, 1.0, true});
}
