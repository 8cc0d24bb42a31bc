// Drives the SDL backend on a real display for the display tests and for measuring. Talks
// to its caller in lines on stdout:
//
//   display_probe window    full-screen window, a pattern, one small change, the
//                           screen-saver flag and the grab; ends on the first key
//   display_probe keys      as window, but reports input until Quit (SIGTERM, SIGINT)
//   display_probe prompt    as keys, but the first key opens a prompt window that takes
//                           the keyboard, as the saver's password prompt does, and the
//                           prompt's first key up closes it
//
// Every mode gives up after 10 s without input.
//   display_probe animate S a small animation for S seconds, for CPU measurements
//   display_probe title T   as keys, with the application title T
//   display_probe find T    says whether FindWindow sees a window or program titled T
//
// Without a display it prints one error line and exits with 1.

#include <time.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backends/sdl/SdlBackend.h"
#include "platform/graphics/Bitmap.h"

namespace {

constexpr uint32_t kTopLeft = 0x00FF0000, kTopRight = 0x0000FF00, kBottomLeft = 0x000000FF,
                   kBottomRight = 0x00FFFF00, kMarker = 0x00FFFFFF;
constexpr TRect kMarkerRect{100, 100, 132, 132};
constexpr int64_t kIdleLimitMs = 10000;

int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// One line to the caller, at once: it waits for these lines.
__attribute__((format(printf, 1, 2))) void Say(const char* format, ...) {
  va_list values;
  va_start(values, format);
  std::vprintf(format, values);
  va_end(values);
  std::printf("\n");
  std::fflush(stdout);
}

void Fill(TBitmap& bitmap, const TRect& r, uint32_t pixel) {
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(bitmap.WritableScanLine(y));
    for (int32_t x = r.Left; x < r.Right; ++x) row[x] = pixel;
  }
}

void DrawPattern(TBitmap& bitmap) {
  int32_t w = bitmap.Width(), h = bitmap.Height();
  Fill(bitmap, {0, 0, w / 2, h / 2}, kTopLeft);
  Fill(bitmap, {w / 2, 0, w, h / 2}, kTopRight);
  Fill(bitmap, {0, h / 2, w / 2, h}, kBottomLeft);
  Fill(bitmap, {w / 2, h / 2, w, h}, kBottomRight);
}

class TProbe {
 public:
  explicit TProbe(TSdlBackend& sdl) : Sdl_(sdl) {}

  // The saver's start: a hidden stay-on-top borderless window over the screen, its first
  // picture, then shown with the cursor hidden.
  void OpenSaverWindow() {
    TScreenSize screen = Sdl_.ScreenSize();
    Say("screen %d %d driver %s", screen.Width, screen.Height, Sdl_.VideoDriver().c_str());
    Surface_.SetSize(screen.Width, screen.Height);
    DrawPattern(Surface_);
    TWindowParams params;
    params.ClientBounds = {0, 0, screen.Width, screen.Height};
    params.Title = "Tolvan Display Probe";
    params.Border = TWindowBorder::None;
    params.StayOnTop = true;
    Saver_ = Sdl_.CreateWindow(params);
    Sdl_.AttachSurface(Saver_, Surface_);
    Sdl_.SetScreenSaverRunning(true);
    Sdl_.SetCursorVisible(false);
    Sdl_.Present(Saver_, {Surface_.BoundsRect()});
    params.Visible = true;
    Sdl_.UpdateWindow(Saver_, params);
    // Showing a full-screen window remakes its memory; the Expose that says so is served.
    TInputEvent event;
    while (Sdl_.WaitEvent(event, Sdl_.Now())) Report("early", event);
    Sdl_.SetInputGrab(Saver_);
  }

  void ChangeMarker() {
    Marked_ = true;
    Fill(Surface_, kMarkerRect, kMarker);
    Sdl_.Present(Saver_, {kMarkerRect});
    Say("present %llu", static_cast<unsigned long long>(Sdl_.PresentStats().LastPixels));
  }

  // The grab is taken once the window has the focus, which takes a round trip or two.
  void ReportGrab() {
    int64_t until = Sdl_.Now() + 3000;
    TInputEvent event;
    while (!Sdl_.HoldsKeyboardGrab(Saver_) && Sdl_.Now() < until) {
      if (Sdl_.WaitEvent(event, Sdl_.Now() + 20)) Report("early", event);
    }
    Say("grab %d", Sdl_.HoldsKeyboardGrab(Saver_) ? 1 : 0);
  }

  // Reports input until Quit or a quiet spell, or with endOnKey until the first key down.
  // With openPrompt the first key down opens the prompt, and from then on keys are the
  // prompt's, as a modal loop routes them; the prompt's first key up closes it again.
  // Exposures the backend answers itself are reported as "restored" in prompt mode, which
  // looks every 100 ms; the others wait for input in one piece, so that a signal must wake
  // the wait to be seen.
  int ServeInput(bool endOnKey, bool openPrompt) {
    TInputEvent event;
    int64_t quietSince = Sdl_.Now();
    uint64_t restored = Sdl_.PresentStats().RestoredPixels;
    const int64_t slice = openPrompt ? 100 : kIdleLimitMs;
    for (;;) {
      bool got = Sdl_.WaitEvent(event, Sdl_.Now() + slice);
      if (Sdl_.PresentStats().RestoredPixels != restored) {
        restored = Sdl_.PresentStats().RestoredPixels;
        Say("restored %llu", static_cast<unsigned long long>(restored));
      }
      if (!got) {
        if (Sdl_.Now() - quietSince < kIdleLimitMs) continue;
        Say("timeout");
        return 3;
      }
      quietSince = Sdl_.Now();
      if (event.Kind == TInputKind::Quit) {
        Say("quit");
        return 0;
      }
      bool toPrompt = Prompt_ != 0 && event.Kind != TInputKind::Expose;
      Report(toPrompt ? "prompt" : (event.Window == Saver_ ? "saver" : "other"), event);
      if (toPrompt && event.Kind == TInputKind::KeyUp) ClosePrompt();
      if (event.Kind != TInputKind::KeyDown) continue;
      if (endOnKey) return 0;
      if (openPrompt && Prompt_ == 0 && !PromptClosed_) OpenPrompt();
    }
  }

  void Animate(int seconds) {
    const TRect logo{8, 8, 108, 108};
    int32_t x = 200, y = 300;
    const int32_t size = 64;
    int64_t end = Sdl_.Now() + int64_t(seconds) * 1000;
    int64_t nextStep = Sdl_.Now();
    int step = 0;
    Sdl_.ResetPresentStats();
    TInputEvent event;
    while (Sdl_.Now() < end) {
      if (Sdl_.WaitEvent(event, std::min(nextStep, end))) {
        if (event.Kind == TInputKind::Quit) break;
        if (event.Kind == TInputKind::Expose && event.Window == Saver_) Repaint();
        continue;
      }
      if (Sdl_.Now() < nextStep) continue;
      nextStep += 50;
      // A block that walks 3 pixels a step, like the hammer, and a logo that turns every
      // other step.
      TRect old{x, y, x + size, y + size};
      Fill(Surface_, old, kBottomLeft);
      x = 200 + (step * 3) % 800;
      TRect now{x, y, x + size, y + size};
      Fill(Surface_, now, (step & 1) != 0 ? kMarker : kTopRight);
      TRect damage;
      UnionRect(damage, old, now);
      TRegion region(damage);
      if (step % 2 == 0) {
        Fill(Surface_, logo, step % 4 == 0 ? kTopLeft : kBottomRight);
        region.Add(logo);
      }
      Sdl_.Present(Saver_, region);
      ++step;
    }
    const TSdlPresentStats& stats = Sdl_.PresentStats();
    Say("animated presents %llu pixels %llu", static_cast<unsigned long long>(stats.Presents),
        static_cast<unsigned long long>(stats.TotalPixels));
  }

  void Close() {
    Sdl_.SetScreenSaverRunning(false);
    Sdl_.SetCursorVisible(true);
    if (Prompt_ != 0) Sdl_.DestroyWindow(Prompt_);
    if (Saver_ != 0) Sdl_.DestroyWindow(Saver_);
  }

 private:
  void OpenPrompt() {
    TScreenSize screen = Sdl_.ScreenSize();
    TWindowParams params;
    params.ClientBounds = {(screen.Width - 249) / 2, (screen.Height - 97) / 2,
                           (screen.Width + 249) / 2, (screen.Height + 97) / 2};
    params.Title = "Password";
    params.Visible = true;
    Prompt_ = Sdl_.CreateWindow(params);
    PromptFace_.SetSize(249, 97);
    Fill(PromptFace_, PromptFace_.BoundsRect(), 0x00C0C0C0);
    Sdl_.AttachSurface(Prompt_, PromptFace_);
    Sdl_.Present(Prompt_, {PromptFace_.BoundsRect()});
    Sdl_.SetInputGrab(Prompt_);
    Say("prompt open");
  }

  // As a modal loop ends: the prompt goes, the saver window is raised and takes the grab.
  void ClosePrompt() {
    Sdl_.DestroyWindow(Prompt_);
    Prompt_ = 0;
    PromptClosed_ = true;
    Sdl_.RaiseWindow(Saver_);
    Sdl_.SetInputGrab(Saver_);
    Say("prompt closed");
  }

  // What a window layer does on Expose: the picture again, whole.
  void Repaint() {
    DrawPattern(Surface_);
    if (Marked_) Fill(Surface_, kMarkerRect, kMarker);
    Sdl_.Present(Saver_, {Surface_.BoundsRect()});
  }

  void Report(const char* to, const TInputEvent& event) {
    if (event.Kind == TInputKind::Expose && event.Window == Saver_) Repaint();
    switch (event.Kind) {
      case TInputKind::KeyDown:
        Say("%s keydown %u shift %u at %lld", to, event.Key, event.Shift,
            static_cast<long long>(MonotonicMs()));
        break;
      case TInputKind::KeyUp: Say("%s keyup %u", to, event.Key); break;
      case TInputKind::Char: Say("%s char %u", to, event.Char); break;
      case TInputKind::MouseMove: Say("%s mousemove %d %d", to, event.X, event.Y); break;
      case TInputKind::MouseDown: Say("%s mousedown %d", to, int(event.Button)); break;
      case TInputKind::MouseUp: Say("%s mouseup %d", to, int(event.Button)); break;
      case TInputKind::Close: Say("%s close", to); break;
      case TInputKind::Expose: Say("%s expose", to); break;
      default: break;
    }
  }

  TSdlBackend& Sdl_;
  // The windows' surfaces: the backend lends them the windows' memory.
  TBitmap Surface_;
  TBitmap PromptFace_;
  TWindowHandle Saver_ = 0;
  TWindowHandle Prompt_ = 0;
  bool PromptClosed_ = false;
  bool Marked_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "window";
  RegisterSdlBackend();
  try {
    SelectBackend("sdl");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "display_probe: %s\n", e.what());
    return 1;
  }
  auto& sdl = static_cast<TSdlBackend&>(*CurrentBackend());
  int result = 0;
  if (mode == "find") {
    Say("found %d", sdl.FindWindow(argc > 2 ? argv[2] : "") != 0 ? 1 : 0);
    InstallBackend(nullptr);
    return 0;
  }
  if (mode == "title") sdl.SetApplicationTitle(argc > 2 ? argv[2] : "");
  {
    TProbe probe(sdl);
    probe.OpenSaverWindow();
    if (mode == "animate") {
      probe.Animate(argc > 2 ? std::atoi(argv[2]) : 30);
    } else {
      probe.ChangeMarker();
      probe.ReportGrab();
      Say("ready");
      result = probe.ServeInput(mode == "window", mode == "prompt");
    }
    probe.Close();
  }
  InstallBackend(nullptr);
  return result;
}
