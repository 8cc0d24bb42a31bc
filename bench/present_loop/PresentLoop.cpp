// A bare present loop: one borderless window over the whole screen, on the backend the saver
// gets on this desktop, showing the presents of a record the saver wrote
// (TOLVAN_PRESENT_STATS, see PresentRecord.h) at the times it made them, each rectangle
// filled with one colour, and nothing else. Its CPU time beside the saver's says what the
// saver costs beyond putting its pixels on the display.
//
//   tolvan_present_loop RECORD
//
// It runs until it is asked to end (SIGTERM, SIGINT); after the record's last present it only
// waits for that.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/backends/common/PresentRecord.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Region.h"
#include "platform/ui/Backend.h"

namespace {

// Fills the rectangles, cut to the surface, and returns them as a present's damage.
TRegion Fill(TBitmap& Surface, const std::vector<TRect>& Rects, uint32_t Colour) {
  TRegion damage;
  const TRect bounds{0, 0, Surface.Width(), Surface.Height()};
  for (const TRect& rect : Rects) {
    TRect r;
    if (!IntersectRect(r, rect, bounds)) continue;
    for (int32_t y = r.Top; y < r.Bottom; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(Surface.WritableScanLine(y));
      for (int32_t x = r.Left; x < r.Right; ++x) row[x] = Colour;
    }
    damage.Add(r);
  }
  return damage;
}

// Handles what arrives until Deadline; false once the loop is asked to end.
bool WaitUntil(TBackend& Backend, TWindowHandle Window, TBitmap& Surface, int64_t Deadline) {
  TInputEvent event;
  while (Backend.WaitEvent(event, Deadline)) {
    switch (event.Kind) {
      case TInputKind::Quit:
        return false;
      case TInputKind::Close:
        if (event.Window == Window) return false;
        break;
      case TInputKind::Expose:
        if (event.Window != Window) break;
        Backend.PrepareToDraw();
        Backend.Present(Window, TRegion(TRect{0, 0, Surface.Width(), Surface.Height()}));
        break;
      default:
        break;
    }
  }
  return true;
}

int Run(const std::string& RecordPath) {
  const std::vector<TRecordedPresent> presents = ReadPresentRecord(RecordPath);
  // Chosen as the saver's own start chooses it.
  SetDisplayUse(TDisplayUse::FullScreen);
  SelectBackend(ChosenBackendName(PreferredBackendName()));
  TBackend& backend = *CurrentBackend();
  // The record's times count from its backend's start, as these do.
  const int64_t start = backend.Now();

  const TScreenSize screen = backend.ScreenSize();
  TWindowParams params;
  params.ClientBounds = {0, 0, screen.Width, screen.Height};
  params.Title = "tolvan present loop";
  params.Border = TWindowBorder::None;
  params.StayOnTop = true;
  params.Visible = true;
  TBitmap surface(screen.Width, screen.Height);
  const TWindowHandle window = backend.CreateWindow(params);
  backend.AttachSurface(window, surface);
  backend.SetCursorVisible(false);

  uint32_t colour = 0x00204060;
  bool going = true;
  for (size_t i = 0; going && i < presents.size(); ++i) {
    going = WaitUntil(backend, window, surface, start + presents[i].Ms);
    if (!going) break;
    backend.PrepareToDraw();
    colour ^= 0x00FFFFFF;
    TRegion damage = Fill(surface, presents[i].Rects, colour);
    if (!damage.Empty()) backend.Present(window, damage);
  }
  while (going) going = WaitUntil(backend, window, surface, kNoDeadline);

  backend.DestroyWindow(window);
  InstallBackend(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s RECORD\n", argv[0]);
    return 2;
  }
  try {
    return Run(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    return 1;
  }
}
