// fuzz-link: tolvan_toolkit tolvan_graphics tolvan_core
// Frame list streams from arbitrary bytes (the first byte picks the list's transparent
// colour). Reading raises only the frame, stream and bitmap errors; whatever was read, even
// frames whose rectangles leave the strips, can then be recoloured, drawn in every way,
// written, deleted and freed without touching memory outside the strips or leaking.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "toolkit/Sprframe.h"

namespace {

constexpr TColor kColors[] = {clBlack, clBlue, clWhite, clFuchsia};

void DrawEveryWay(TFrameList& list, TCanvas& canvas) {
  for (int i = 0; i < list.Count(); ++i) {
    TFrame* frame = list.Frames(i);
    frame->Draw(canvas, 3, 2, true);
    frame->Draw(canvas, -5, 7, false);
    frame->DrawEx(canvas, 10, -3, true, false, true, 0.5);
    frame->DrawEx(canvas, 1, 1, false, true, false, 1.5);
    frame->DrawEx(canvas, 20, 20, true, true, true, 1.0);
  }
}

// Records whose frames would be larger than this are skipped: drawing frames of tens of
// megabytes each run starves the search, and the refusal of such records is
// a unit test's matter.
bool ClaimsHugeFrames(const uint8_t* data, size_t size) {
  if (size < 2) return false;
  const int count = int16_t(data[0] | (data[1] << 8));
  int64_t width = 0, height = 0;
  for (int i = 0; i < count && 2 + 90 * size_t(i) + 90 <= size; ++i) {
    const uint8_t* sizes = data + 2 + 90 * i + 86;
    width = std::max<int64_t>(width, int16_t(sizes[0] | (sizes[1] << 8)));
    height = std::max<int64_t>(height, int16_t(sizes[2] | (sizes[3] << 8)));
  }
  return (2 * width - 1) * (2 * height - 1) > (int64_t(1) << 20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || ClaimsHugeFrames(data + 1, size - 1)) return 0;
  {
    TFrameList list(kColors[data[0] % 4]);
    TMemoryStream stream(data + 1, size - 1);
    try {
      list.ReadData(stream);
    } catch (const EFrame&) {
    } catch (const EReadError&) {
    } catch (const EInvalidGraphic&) {
    }

    TBitmap target(48, 40, pf32bit);
    DrawEveryWay(list, target.Canvas());
    list.SetTransparentColor(kColors[(data[0] + 1) % 4]);
    DrawEveryWay(list, target.Canvas());
    TMemoryStream out;
    list.WriteData(out);
    if (list.Count() > 0) list.DeleteFrame(0);
    if (list.ImageStrip().Width() != list.MaskStrip().Width()) std::abort();
  }
  if (FrameInstanceCount() != 0) std::abort();
  return 0;
}
