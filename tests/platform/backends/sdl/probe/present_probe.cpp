// Presents through the SDL backend and reads back what the X server shows, over an X
// connection of its own. Lines on stdout:
//
//   present_probe PIXELS pixels     PIXELS: shared (where usable) or surface
//     "path shared|surface"         where the window's pixels live
//     "present <wrong>"             pixels of the window that differ from the bitmap after
//     "exposed <wrong>"             the first present, after an exposure,
//     "resized <wrong> <w> <h> <last pixels>"  and after a resize and its repaint
//   present_probe PIXELS sequence   twenty frames, each a present and a wait
//     "sequence presents <n> puts <n> waits <n>"
//
// Without a display or Xlib it prints one error line and exits with 1.

#include <bit>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/backends/sdl/SdlBackend.h"
#include "platform/graphics/Bitmap.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Xlib's macros of these names would replace the window layer's enumerators.
#undef None
#undef Expose

namespace {

constexpr TRect kBounds{40, 40, 360, 240};
constexpr TRect kResized{40, 40, 440, 300};

TWindowParams Params(const TRect& bounds) {
  TWindowParams params;
  params.ClientBounds = bounds;
  params.Title = "Tolvan Present Probe";
  params.Border = TWindowBorder::None;
  params.Visible = true;
  return params;
}

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Every pixel different from its neighbours, and each frame from the last.
void Draw(TBitmap& bitmap, uint32_t frame) {
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(bitmap.WritableScanLine(y));
    for (int32_t x = 0; x < bitmap.Width(); ++x)
      row[x] = (uint32_t(x * 7 + frame) & 0xFF) << 16 | (uint32_t(y * 5) & 0xFF) << 8 | (uint32_t(x + y) & 0xFF);
  }
}

// A channel of the server's pixel against the bitmap's 8 bits, at the server's depth.
bool SameChannel(unsigned long pixel, unsigned long mask, uint32_t expected8) {
  const int bits = std::popcount(mask), shift = std::countr_zero(mask);
  return ((pixel & mask) >> shift) == (expected8 >> (8 - bits));
}

class TProbe {
 public:
  TProbe(TSdlBackend& sdl, Display* x) : Sdl_(sdl), X_(x) {}

  void Open() {
    Window_ = Sdl_.CreateWindow(Params(kBounds));
    Surface_.SetSize(kBounds.Width(), kBounds.Height());
    Sdl_.AttachSurface(Window_, Surface_);
    Say(std::string("path ") + (Sdl_.PixelsShared(Window_) ? "shared" : "surface"));
    Repaint();
  }

  // Until the window has shown its first picture whole; Expose (a remade memory) repaints.
  void Settle() {
    TInputEvent event;
    int64_t until = Sdl_.Now() + 300;
    while (Sdl_.Now() < until) {
      if (Sdl_.WaitEvent(event, until) && event.Kind == TInputKind::Expose) Repaint();
    }
    Sdl_.PrepareToDraw();
  }

  // Pixels of the window on the server that differ from the bitmap.
  long Wrong() {
    Sdl_.PrepareToDraw();
    Window xWindow = WindowOnServer();
    XImage* image = XGetImage(X_, xWindow, 0, 0, unsigned(Surface_.Width()), unsigned(Surface_.Height()),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    XWindowAttributes attributes{};
    XGetWindowAttributes(X_, xWindow, &attributes);
    const Visual& visual = *attributes.visual;
    long wrong = 0;
    for (int32_t y = 0; y < Surface_.Height(); ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(Surface_.ScanLine(y));
      for (int32_t x = 0; x < Surface_.Width(); ++x) {
        unsigned long pixel = XGetPixel(image, x, y);
        uint32_t want = row[x];
        if (!SameChannel(pixel, visual.red_mask, want >> 16 & 0xFF) ||
            !SameChannel(pixel, visual.green_mask, want >> 8 & 0xFF) ||
            !SameChannel(pixel, visual.blue_mask, want & 0xFF))
          ++wrong;
      }
    }
    XDestroyImage(image);
    return wrong;
  }

  // Another window over this one and gone again: the server asks for the pixels it covered.
  void Expose() {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(X_, DefaultScreen(X_));
    Window cover = XCreateWindow(X_, DefaultRootWindow(X_), kBounds.Left, kBounds.Top, 200, 150, 0,
                                 CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(X_, cover);
    XSync(X_, False);
    XDestroyWindow(X_, cover);
    XSync(X_, False);
    const uint64_t restored = Sdl_.PresentStats().RestoredPixels;
    TInputEvent event;
    int64_t until = Sdl_.Now() + 5000;
    while (Sdl_.PresentStats().RestoredPixels == restored && Sdl_.Now() < until) {
      if (Sdl_.WaitEvent(event, Sdl_.Now() + 20) && event.Kind == TInputKind::Expose) Repaint();
    }
  }

  void Resize() {
    Sdl_.UpdateWindow(Window_, Params(kResized));
    Settle();
  }

  // Frames as the saver makes them: a small change presented, then a sleep until the next.
  void Sequence(int frames) {
    Sdl_.ResetPresentStats();
    TInputEvent event;
    for (int frame = 0; frame < frames; ++frame) {
      Sdl_.PrepareToDraw();
      TRect block{10 + frame * 4, 10, 42 + frame * 4, 42};
      for (int32_t y = block.Top; y < block.Bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(Surface_.WritableScanLine(y));
        for (int32_t x = block.Left; x < block.Right; ++x) row[x] = 0x00FFFFFFu - uint32_t(frame);
      }
      Sdl_.Present(Window_, TRegion(block));
      // A round trip of this connection's own: the put sent before it is surely done by then,
      // however slow the machine, and the wait below does not depend on the clock alone.
      XSync(X_, False);
      int64_t until = Sdl_.Now() + 20;
      while (Sdl_.Now() < until) {
        if (Sdl_.WaitEvent(event, until) && event.Kind == TInputKind::Expose) Repaint();
      }
    }
    const TSdlPresentStats& stats = Sdl_.PresentStats();
    Say("sequence presents " + std::to_string(stats.Presents) + " puts " + std::to_string(stats.SharedPuts) +
        " waits " + std::to_string(stats.FenceWaits));
  }

  TBitmap& Surface() { return Surface_; }
  TWindowHandle Handle() const { return Window_; }

 private:
  void Repaint() {
    Draw(Surface_, ++Frame_);
    Sdl_.Present(Window_, TRegion(Surface_.BoundsRect()));
  }

  // The probe's window, found by its title among the root's children.
  Window WindowOnServer() {
    Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    XQueryTree(X_, DefaultRootWindow(X_), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count && found == 0; ++i) {
      char* name = nullptr;
      if (XFetchName(X_, children[i], &name) != 0 && name != nullptr) {
        if (std::string(name) == "Tolvan Present Probe") found = children[i];
        XFree(name);
      }
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  TSdlBackend& Sdl_;
  Display* X_;
  TBitmap Surface_;
  TWindowHandle Window_ = 0;
  uint32_t Frame_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string pixels = argc > 1 ? argv[1] : "shared";
  const std::string what = argc > 2 ? argv[2] : "pixels";
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) {
    std::fprintf(stderr, "present_probe: cannot open the display\n");
    return 1;
  }
  try {
    InstallBackend(std::make_unique<TSdlBackend>(pixels == "surface" ? TSdlPixels::WindowSurface
                                                                      : TSdlPixels::SharedWhereUsable));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "present_probe: %s\n", e.what());
    XCloseDisplay(x);
    return 1;
  }
  auto& sdl = static_cast<TSdlBackend&>(*CurrentBackend());
  {
    TProbe probe(sdl, x);
    probe.Open();
    probe.Settle();
    if (what == "sequence") {
      probe.Sequence(20);
    } else {
      Say("present " + std::to_string(probe.Wrong()));
      probe.Expose();
      Say("exposed " + std::to_string(probe.Wrong()));
      probe.Resize();
      Say("resized " + std::to_string(probe.Wrong()) + " " + std::to_string(probe.Surface().Width()) + " " +
          std::to_string(probe.Surface().Height()) + " " + std::to_string(sdl.PresentStats().LastPixels));
    }
    sdl.DestroyWindow(probe.Handle());
  }
  InstallBackend(nullptr);
  XCloseDisplay(x);
  return 0;
}
