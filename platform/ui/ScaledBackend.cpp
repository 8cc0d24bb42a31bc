#include "platform/ui/ScaledBackend.h"

#include "platform/graphics/ScaledCopy.h"
#include "platform/ui/BackendHolder.h"

namespace {

int32_t FloorDiv(int32_t value, int32_t divisor) {
  int32_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

int32_t CeilDiv(int32_t value, int32_t divisor) { return -FloorDiv(-value, divisor); }

bool IsMouseEvent(TInputKind kind) {
  return kind == TInputKind::MouseMove || kind == TInputKind::MouseDown || kind == TInputKind::MouseUp;
}

}  // namespace

TScaledBackend::TScaledBackend(std::unique_ptr<TBackend> Inner, int32_t Scale)
    : Inner_(std::move(Inner)), Scale_(Scale < 1 ? 1 : Scale) {}

TScaledBackend::~TScaledBackend() {
  // The inner backend takes its memory back from our device bitmaps as it goes.
  Inner_.reset();
}

TScreenSize TScaledBackend::ScreenSize() const {
  TScreenSize device = Inner_->ScreenSize();
  return {CeilDiv(device.Width, Scale_), CeilDiv(device.Height, Scale_)};
}

TRect TScaledBackend::PrimaryArea() const {
  TRect device = Inner_->PrimaryArea();
  return {FloorDiv(device.Left, Scale_), FloorDiv(device.Top, Scale_), CeilDiv(device.Right, Scale_),
          CeilDiv(device.Bottom, Scale_)};
}

TWindowParams TScaledBackend::DeviceParams(const TWindowParams& Params) const {
  TWindowParams device = Params;
  const TRect& r = Params.ClientBounds;
  device.ClientBounds = {r.Left * Scale_, r.Top * Scale_, r.Right * Scale_, r.Bottom * Scale_};
  // A window reaching the screen's far edge ends there: the last row and column of the
  // program's pixels may stand for fewer device pixels than Scale.
  const TScreenSize logical = ScreenSize();
  const TScreenSize screen = Inner_->ScreenSize();
  if (r.Right == logical.Width && device.ClientBounds.Right > screen.Width) device.ClientBounds.Right = screen.Width;
  if (r.Bottom == logical.Height && device.ClientBounds.Bottom > screen.Height)
    device.ClientBounds.Bottom = screen.Height;
  return device;
}

TWindowHandle TScaledBackend::CreateWindow(const TWindowParams& Params) {
  TWindowHandle handle = Inner_->CreateWindow(DeviceParams(Params));
  auto window = std::make_unique<TWindow>();
  Inner_->AttachSurface(handle, window->Device);
  Windows_[handle] = std::move(window);
  return handle;
}

void TScaledBackend::UpdateWindow(TWindowHandle Window, const TWindowParams& Params) {
  Inner_->UpdateWindow(Window, DeviceParams(Params));
}

void TScaledBackend::DestroyWindow(TWindowHandle Window) {
  Inner_->DestroyWindow(Window);
  Windows_.erase(Window);
}

void TScaledBackend::AttachSurface(TWindowHandle Window, TBitmap& Surface) {
  // The surface keeps memory of its own, of the program's size: it is drawn on at that size
  // and enlarged on the way to the window.
  auto it = Windows_.find(Window);
  if (it != Windows_.end()) it->second->Surface = &Surface;
}

void TScaledBackend::Present(TWindowHandle Window, const TRegion& Damage) {
  auto it = Windows_.find(Window);
  if (it == Windows_.end() || it->second->Surface == nullptr) return;
  TWindow& window = *it->second;
  TRegion device;
  for (const TRect& damaged : Damage.Rects()) {
    TRect written = ScaledCopy(*window.Surface, damaged, window.Device, Scale_);
    if (!written.IsEmpty()) device.Add(written);
  }
  Inner_->Present(Window, device);
}

bool TScaledBackend::WaitEvent(TInputEvent& Event, int64_t Deadline) {
  if (!Inner_->WaitEvent(Event, Deadline)) return false;
  if (IsMouseEvent(Event.Kind)) {
    const int32_t x = FloorDiv(Event.X, Scale_);
    const int32_t y = FloorDiv(Event.Y, Scale_);
    Event.SubX = Event.X - x * Scale_;
    Event.SubY = Event.Y - y * Scale_;
    Event.X = x;
    Event.Y = y;
  }
  return true;
}

void ScaleInstalledBackend(int32_t Scale) {
  std::unique_ptr<TBackend>& installed = InstalledBackend();
  // Once is enough: a program started again in the same process finds it in place.
  if (Scale <= 1 || installed == nullptr || dynamic_cast<TScaledBackend*>(installed.get()) != nullptr) return;
  installed = std::make_unique<TScaledBackend>(std::move(installed), Scale);
}
