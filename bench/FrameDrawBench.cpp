/*
 * Benchmarks one sprite frame drawn with transparency by the toolkit's DrawEx against SDL
 * colour-keyed blits of the same pixels, plain and run-length coded. The constructor loads the
 * hammer frames and picks SLAG-W1. It fills a 32-bit target and builds the SDL surfaces from the
 * frame's keyed pixels. It then draws both sides once and prints how many pixels disagree.
 * Register, called on the built object, adds the timed loops. Target_ and SdlTarget_ are separate
 * targets of the same size, so each side compares and redraws only on its own target.
 */
#include "bench/FrameDrawBench.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/graphics/Canvas.h"

namespace {

// Both targets have this size, so the toolkit bitmap and the SDL surface compare row for row and
// pixel for pixel.
constexpr int32_t kTargetWidth = 256, kTargetHeight = 192;
constexpr int32_t kDrawX = 40, kDrawY = 30;
// Both targets start with this value. CheckSamePixels counts a pixel as opaque only when it no
// longer holds it, so a frame pixel of exactly this value would go uncounted.
constexpr uint32_t kTargetFill = 0x00808080u;

// Throws with SDL's error text, so construction stops instead of going on with a null surface.
SDL_Surface* CheckedSurface(SDL_Surface* surface) {
  if (surface == nullptr) throw Exception(std::string("SDL: ") + SDL_GetError());
  return surface;
}

// The colour table's entries are read as 0x00RRGGBB: 0x00FF8000 gives r=255, g=128, b=0. Palette
// entries past the table stay opaque black.
SDL_Surface* IndexedSurface(const TBitmap& pixels, uint8_t key) {
  SDL_Surface* surface = CheckedSurface(
      SDL_CreateRGBSurfaceWithFormat(0, pixels.Width(), pixels.Height(), 8, SDL_PIXELFORMAT_INDEX8));
  std::vector<SDL_Color> colors(256, SDL_Color{0, 0, 0, 255});
  const std::vector<uint32_t>& table = pixels.ColorTable();
  for (size_t i = 0; i < table.size() && i < colors.size(); ++i)
    colors[i] = SDL_Color{uint8_t(table[i] >> 16), uint8_t(table[i] >> 8), uint8_t(table[i]), 255};
  SDL_SetPaletteColors(surface->format->palette, colors.data(), 0, 256);
  // Copied row by row because the surface's pitch can be wider than Width bytes.
  for (int32_t y = 0; y < pixels.Height(); ++y)
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, pixels.ScanLine(y),
                size_t(pixels.Width()));
  SDL_SetColorKey(surface, SDL_TRUE, key);
  return surface;
}

// Rows are written as uint32_t, so the bitmap must be 32-bit, as Target_ is.
void Fill(TBitmap& target) {
  for (int32_t y = 0; y < target.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(target.WritableScanLine(y));
    for (int32_t x = 0; x < target.Width(); ++x) row[x] = kTargetFill;
  }
}

}  // namespace

// Hammer_ is declared before Target_, so it is initialised first. Its Origin says whether the
// stored form data or the fallback art was used.
TFrameDrawBench::TFrameDrawBench()
    : Hammer_(LoadSpriteFrames("spriteHamer", clBlue, {"slag-w1.bmp", "slag-w2.bmp", "slag-w3.bmp"})),
      Target_(std::make_unique<TBitmap>(kTargetWidth, kTargetHeight, pf32bit)) {
  std::printf("note: hammer frames from %s\n", Hammer_.Origin.c_str());
  // Looked up by name because the index depends on which source loaded. A missing frame throws, so
  // Frame_ is never null once construction succeeds.
  const int index = Hammer_.List->IndexOfFrame("SLAG-W1");
  if (index < 0) throw Exception("the hammer has no frame SLAG-W1");
  Frame_ = Hammer_.List->Frames(index);
  // The order matters: the target must hold the fill before CheckSamePixels draws on it, and the
  // SDL surfaces must exist before they are compared.
  Fill(*Target_);
  MakeSdlSurfaces();
  CheckSamePixels();
}

void TFrameDrawBench::MakeSdlSurfaces() {
  TKeyedPixels keyed = KeyedFramePixels(*Frame_);
  // No bitmap comes back when the strips are not an 8-bit image with a 1-bit mask, or when the
  // frame uses all 256 indices and leaves none for the key.
  if (!keyed.Pixels) throw Exception("the hammer's strips are not 8-bit with a mask");
  SdlTarget_.reset(CheckedSurface(
      SDL_CreateRGBSurfaceWithFormat(0, kTargetWidth, kTargetHeight, 32, SDL_PIXELFORMAT_RGB888)));
  SdlKeyed_.reset(IndexedSurface(*keyed.Pixels, keyed.KeyIndex));
  // SDL codes runs only for a source already in the target's format, so the accelerated
  // reference gets the sprite converted the way an SDL program would prepare it.
  SdlKeyedRle_.reset(CheckedSurface(SDL_ConvertSurface(SdlKeyed_.get(), SdlTarget_->format, 0)));
  // The conversion carries the key over as a 32-bit pixel value. It is read back and set again
  // with SDL_RLEACCEL, so run-length coding works on that value.
  uint32_t key = 0;
  SDL_GetColorKey(SdlKeyedRle_.get(), &key);
  SDL_SetColorKey(SdlKeyedRle_.get(), SDL_TRUE | SDL_RLEACCEL, key);
  SDL_SetSurfaceRLE(SdlKeyedRle_.get(), 1);
}

// Both sides must draw the same picture, or the comparison means nothing.
void TFrameDrawBench::CheckSamePixels() {
  // Uses the same arguments as the DrawEx_SlagW1 loop, so the checked picture is the timed one.
  Frame_->DrawEx(Target_->Canvas(), kDrawX, kDrawY, false, false, true, 1.0);
  int opaque = 0;
  for (int32_t y = 0; y < kTargetHeight; ++y) {
    const auto* ours = reinterpret_cast<const uint32_t*>(Target_->ScanLine(y));
    for (int32_t x = 0; x < kTargetWidth; ++x) opaque += ours[x] != kTargetFill;
  }
  std::printf("note: SLAG-W1 is %d x %d with about %d opaque pixels; figures are per frame pixel\n",
              int(Frame_->FrameWidth()), int(Frame_->FrameHeight()), opaque);

  // Refills the SDL target, blits the source at the draw position, and counts pixels whose low 24
  // bits differ. The top byte is left out of the comparison.
  const auto differing = [this](SDL_Surface* source) {
    SDL_FillRect(SdlTarget_.get(), nullptr, kTargetFill);
    SDL_Rect place{kDrawX, kDrawY, 0, 0};
    SDL_BlitSurface(source, nullptr, SdlTarget_.get(), &place);
    int count = 0;
    for (int32_t y = 0; y < kTargetHeight; ++y) {
      const auto* ours = reinterpret_cast<const uint32_t*>(Target_->ScanLine(y));
      const auto* theirs = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(SdlTarget_->pixels) + y * SdlTarget_->pitch);
      for (int32_t x = 0; x < kTargetWidth; ++x) count += (ours[x] & 0xFFFFFFu) != (theirs[x] & 0xFFFFFFu);
    }
    return count;
  };
  for (auto [name, source] : {std::pair{"colour-keyed blit", SdlKeyed_.get()},
                              std::pair{"run-length coded blit", SdlKeyedRle_.get()}}) {
    const int count = differing(source);
    std::printf("note: DrawEx and SDL's %s %s (%d of %d pixels differ)\n", name,
                count == 0 ? "draw the same pixels" : "DISAGREE", count, kTargetWidth * kTargetHeight);
  }
  // The flag is read after both comparison blits have run on the coded surface.
  std::printf("note: SDL %s the run-length coded sprite (converted to 32-bit first)\n",
              (SdlKeyedRle_->flags & SDL_RLEACCEL) != 0 ? "blits" : "could NOT code");
}

// pixels is the frame's area: a 40 x 30 frame gives 1200 items per iteration. The lambdas capture
// this, so the object must outlive the run, as Main's held pointer makes sure.
void TFrameDrawBench::Register(std::vector<TFigure>& Figures) {
  const double pixels = double(Frame_->FrameWidth()) * Frame_->FrameHeight();
  benchmark::RegisterBenchmark("DrawEx_SlagW1", [this, pixels](benchmark::State& state) {
    TCanvas& canvas = Target_->Canvas();
    // Built once outside the loop, so the conversion is not timed.
    const TReal48 scale = TReal48::FromDouble(1.0);
    for (auto _ : state) {
      Frame_->DrawEx(canvas, kDrawX, kDrawY, false, false, true, scale);
      // Keeps the compiler from treating the stores to the target as unused.
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * pixels));
  });
  // A mirrored frame (a sprite walking the other way) against the same unmirrored blit: SDL's
  // blits cannot mirror, and a mirrored draw has the same pixels to put.
  benchmark::RegisterBenchmark("DrawEx_SlagW1_Mirrored", [this, pixels](benchmark::State& state) {
    TCanvas& canvas = Target_->Canvas();
    const TReal48 scale = TReal48::FromDouble(1.0);
    for (auto _ : state) {
      Frame_->DrawEx(canvas, kDrawX, kDrawY, true, false, true, scale);
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * pixels));
  });
  // The target is not refilled inside the loop. This matches the DrawEx loops, which also draw
  // over their earlier output.
  auto sdlBlit = [this, pixels](benchmark::State& state, SDL_Surface* source) {
    for (auto _ : state) {
      SDL_Rect place{kDrawX, kDrawY, 0, 0};
      SDL_BlitSurface(source, nullptr, SdlTarget_.get(), &place);
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * pixels));
  };
  // The extra argument is passed to sdlBlit as source, so one lambda serves both SDL benchmarks.
  benchmark::RegisterBenchmark("SdlBlit_ColorKey", sdlBlit, SdlKeyed_.get());
  benchmark::RegisterBenchmark("SdlBlit_ColorKeyRle", sdlBlit, SdlKeyedRle_.get());
  // Each figure pairs a measured benchmark with its reference. The mirrored figure differs from
  // the first only in its name, its measured benchmark and its last field.
  Figures.push_back({"frame_drawex_vs_sdl", "DrawEx_SlagW1", "SdlBlit_ColorKey", "ns/px", pixels, 1.0, false});
  Figures.push_back({"frame_drawex_vs_sdl_rle", "DrawEx_SlagW1", "SdlBlit_ColorKeyRle", "ns/px", pixels, 1.0, false});
  Figures.push_back({"frame_mirrored_vs_sdl", "DrawEx_SlagW1_Mirrored", "SdlBlit_ColorKey", "ns/px", pixels, 1.0, true});
}
