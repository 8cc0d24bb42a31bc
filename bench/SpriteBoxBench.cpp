/*
 * Benchmarks the sprite box on a form of the given size. It times recomposing a 200 x 200 area
 * against two row-by-row memcpy passes over the same area, and painting the whole box against a
 * full-frame memcpy. The constructor builds the form and box over a tiled marble background and
 * turns that background into 32-bit values once. It adds three sprites, two over the area and one
 * away from it. It then checks that RedrawArea changes only pixels inside the overlapping sprites'
 * bounds. The form is created with Application as owner and is never freed here.
 */
#include "bench/SpriteBoxBench.h"

#include <cstdio>
#include <cstring>

#include "platform/graphics/Canvas.h"
#include "platform/ui/Ui.h"
#include "toolkit/Spritbox.h"
#include "toolkit/Spriteob.h"

namespace {

// The recomposed area holds the hammer and the logo; the third sprite lies outside it.
constexpr TRect kArea{400, 300, 600, 500};
// Must match kArea's extent: 600 - 400 by 500 - 300.
constexpr int32_t kAreaWidth = 200, kAreaHeight = 200;

// Throws instead of returning -1, so construction fails when a frame is missing from whichever
// source loaded.
int FrameIndexOf(const TFrameList& frames, const char* name) {
  const int index = frames.IndexOfFrame(name);
  if (index < 0) throw Exception(std::string("no frame ") + name);
  return index;
}

}  // namespace

// FrameCopy_ is only the source of the full-frame memcpy, so its constant contents do not matter.
TSpriteBoxBench::TSpriteBoxBench(int32_t BoxWidth, int32_t BoxHeight)
    : Width_(BoxWidth),
      Height_(BoxHeight),
      Scratch_(size_t(kAreaWidth) * kAreaHeight),
      FrameCopy_(size_t(BoxWidth) * BoxHeight, 0x00404040u) {
  RegisterSpriteClasses();
  Form_ = new TForm(&Application);
  Form_->SetBorderStyle(bsNone);
  Form_->SetBounds(0, 0, Width_, Height_);
  Box_ = new TSpriteBox(Form_);
  Box_->SetParent(Form_);
  Box_->SetBounds(0, 0, Width_, Height_);
  Box_->Picture().SetGraphic(MarbleBackground(Width_, Height_));
  Background_ = Box_->Picture().Graphic();
  // Expands the 8-bit background through its colour table into one uint32_t per pixel, with 0 for
  // an index past the table. The reference copies then do no palette lookups.
  const std::vector<uint32_t>& table = Background_->ColorTable();
  DeviceBackground_.resize(size_t(Width_) * size_t(Height_));
  for (int32_t y = 0; y < Height_; ++y) {
    const uint8_t* indices = Background_->ScanLine(y);
    uint32_t* row = DeviceBackground_.data() + size_t(y) * size_t(Width_);
    for (int32_t x = 0; x < Width_; ++x) row[x] = indices[x] < table.size() ? table[indices[x]] : 0;
  }
  Form_->Show();
  Application.ProcessMessages();

  const TStoredFrames hammer =
      LoadSpriteFrames("spriteHamer", clBlue, {"slag-w1.bmp", "slag-w2.bmp", "slag-w3.bmp"});
  const TStoredFrames logo = LoadSpriteFrames("spriteLogo", clBlue, {"logo-01.bmp"});
  std::printf("note: box sprites from %s and %s\n", hammer.Origin.c_str(), logo.Origin.c_str());
  // The hammer at 430,330 and the logo at 500,420 lie inside 400–600 by 300–500. The third sprite
  // at 1300,800 lies well outside.
  AddSprite(*hammer.List, FrameIndexOf(*hammer.List, "SLAG-W1"), 430, 330, 0);
  AddSprite(*logo.List, 0, 500, 420, 10);
  AddSprite(*hammer.List, FrameIndexOf(*hammer.List, "SLAG-W2"), 1300, 800, 5);
  Application.ProcessMessages();
  CheckArea();
}

// The sprite is owned by Form_. The returned pointer is not needed to free it.
TSprite* TSpriteBoxBench::AddSprite(const TFrameList& Frames, int FrameIndex, int32_t X, int32_t Y,
                                    int32_t Z) {
  auto* sprite = new TSprite(Form_);
  sprite->SetFrameList(&Frames);
  sprite->AssignZ(Z);
  sprite->MoveTo(X, Y);
  sprite->SetSpriteBox(Box_);
  sprite->SetFrameIndex(FrameIndex);
  sprite->SetVisible(true);
  return sprite;
}

// First pass: each of the 200 rows copies 800 bytes from the background, starting at (300 + y) *
// Width_ + 400.
void TSpriteBoxBench::CopyAreaBare() {
  for (int32_t y = 0; y < kAreaHeight; ++y) {
    std::memcpy(Scratch_.data() + size_t(y) * kAreaWidth,
                DeviceBackground_.data() + size_t(kArea.Top + y) * size_t(Width_) + kArea.Left,
                size_t(kAreaWidth) * 4);
  }
  // Second pass: the scratch rows go onto the form's surface at the same place, which assumes
  // 4-byte surface pixels.
  TBitmap& surface = Form_->Surface();
  for (int32_t y = 0; y < kAreaHeight; ++y) {
    std::memcpy(surface.WritableScanLine(kArea.Top + y) + size_t(kArea.Left) * 4,
                Scratch_.data() + size_t(y) * kAreaWidth, size_t(kAreaWidth) * 4);
  }
}

// The recomposed area must differ from the bare background exactly where sprites can be,
// or the two sides of the comparison would not do the same job.
void TSpriteBoxBench::CheckArea() {
  Box_->RedrawArea(kArea, 0);
  // After this, Scratch_ holds the bare background of the area, and the second RedrawArea puts the
  // sprites back on the form.
  CopyAreaBare();  // fills the scratch; the form is redrawn below
  Box_->RedrawArea(kArea, 0);
  // The union covers only sprites that intersect the area, so the third sprite's bounds do not
  // widen the allowed region.
  TRect sprites{};
  for (int i = 0; i < Box_->SpriteCount(); ++i) {
    TRect bounds = Box_->GetSprite(i)->GetBounds();
    if (Box_->GetSprite(i)->Intersects(kArea)) UnionRect(sprites, sprites, bounds);
  }
  int changed = 0, stray = 0;
  const TBitmap& surface = Form_->Surface();
  for (int32_t y = 0; y < kAreaHeight; ++y) {
    const auto* shown = reinterpret_cast<const uint32_t*>(surface.ScanLine(kArea.Top + y)) + kArea.Left;
    for (int32_t x = 0; x < kAreaWidth; ++x) {
      // A pixel equal to the bare background counts as unchanged. Any other pixel is a sprite
      // pixel, and it is stray if it lies outside the union.
      if ((shown[x] & 0xFFFFFFu) == (Scratch_[size_t(y) * kAreaWidth + x] & 0xFFFFFFu)) continue;
      ++changed;
      const TPoint at{kArea.Left + x, kArea.Top + y};
      if (at.X < sprites.Left || at.X >= sprites.Right || at.Y < sprites.Top || at.Y >= sprites.Bottom) ++stray;
    }
  }
  // WRONG is printed when nothing changed or when any changed pixel lies outside the sprites.
  std::printf("note: RedrawArea shows %d sprite pixels over the background, %d outside the sprites%s\n",
              changed, stray, changed > 0 && stray == 0 ? "" : " (WRONG)");
}

void TSpriteBoxBench::Register(std::vector<TFigure>& Figures) {
  // 200 x 200 = 40000 pixels per redraw.
  const double areaPixels = double(kAreaWidth) * kAreaHeight;
  benchmark::RegisterBenchmark("RedrawArea_200x200", [this, areaPixels](benchmark::State& state) {
    for (auto _ : state) {
      Box_->RedrawArea(kArea, 0);
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * areaPixels));
  });
  benchmark::RegisterBenchmark("AreaCopies_200x200", [this, areaPixels](benchmark::State& state) {
    for (auto _ : state) {
      CopyAreaBare();
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * areaPixels));
  });
  benchmark::RegisterBenchmark("Paint_1920x1080", [this](benchmark::State& state) {
    for (auto _ : state) {
      Box_->Paint();
      benchmark::ClobberMemory();
    }
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Memcpy_1920x1080", [this](benchmark::State& state) {
    TBitmap& surface = Form_->Surface();
    const size_t bytes = size_t(Width_) * size_t(Height_) * 4;
    // With no row padding, one memcpy moves all 1920 x 1080 x 4 = 8294400 bytes. Otherwise each
    // row is copied at its own scan line.
    const bool contiguous = surface.Stride() == Width_ * 4;
    for (auto _ : state) {
      if (contiguous) {
        std::memcpy(surface.WritableScanLine(0), FrameCopy_.data(), bytes);
      } else {
        for (int32_t y = 0; y < Height_; ++y)
          std::memcpy(surface.WritableScanLine(y), FrameCopy_.data() + size_t(y) * Width_, size_t(Width_) * 4);
      }
      benchmark::ClobberMemory();
    }
  })->Unit(benchmark::kMicrosecond);
  // Each figure pairs a box operation with the plain copies that move the same pixels.
  Figures.push_back({"area_redraw_vs_copies", "RedrawArea_200x200", "AreaCopies_200x200", "ns/px",
                     areaPixels, 1.10, false});
  Figures.push_back({"full_paint_vs_memcpy", "Paint_1920x1080", "Memcpy_1920x1080", "ms", 1e6, 1.3, false});
}
