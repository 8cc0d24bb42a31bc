#pragma once
// A backend that shows every window Scale times larger than the program draws it, laid over
// whichever backend runs. The program sees a screen Scale times smaller (rounded up) and
// lays itself out for that as for any screen of that size; each window's surface is
// ordinary memory of the program's size, and a present copies the damaged rectangles into
// the window's device memory, each pixel repeated Scale x Scale times, cut at the window's
// edge. Mouse positions come back divided by Scale.
//
// Only installed when the factor is above 1: at 1 the windows keep drawing straight into
// the backend's memory, with nothing in between.
//
// It is a display alone: the services (clock, titles, grabs, message boxes, DPI, the
// backend's own figures) are the inner backend's object itself, reached through Services().

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/ui/Backend.h"

class TScaledBackend : public TBackend {
 public:
  TScaledBackend(std::unique_ptr<TBackend> Inner, int32_t Scale);
  ~TScaledBackend() override;

  TBackend& Inner() { return *Inner_; }
  int32_t Scale() const { return Scale_; }

  TBackendServices& Services() override { return Inner_->Services(); }
  const TBackendServices& Services() const override { return Inner_->Services(); }

  TScreenSize ScreenSize() const override;
  TRect PrimaryArea() const override;
  TWindowHandle CreateWindow(const TWindowParams& Params) override;
  void UpdateWindow(TWindowHandle Window, const TWindowParams& Params) override;
  void DestroyWindow(TWindowHandle Window) override;
  void AttachSurface(TWindowHandle Window, TBitmap& Surface) override;
  void Present(TWindowHandle Window, const TRegion& Damage) override;
  bool WaitEvent(TInputEvent& Event, int64_t Deadline) override;

 private:
  struct TWindow {
    TBitmap Device;              // the inner backend's memory for the window, lent to us
    TBitmap* Surface = nullptr;  // the form's surface, in the program's pixels
  };
  TWindowParams DeviceParams(const TWindowParams& Params) const;

  std::unique_ptr<TBackend> Inner_;
  int32_t Scale_;
  std::map<TWindowHandle, std::unique_ptr<TWindow>> Windows_;
};

// Lays a TScaledBackend with Scale over the installed backend; nothing when Scale is 1 or
// less, or when no backend is installed.
void ScaleInstalledBackend(int32_t Scale);
