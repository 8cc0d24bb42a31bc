/*
 * Turns test input into scripted events on the headless backend and drives the application's
 * message loop against the backend's virtual clock. Every input helper fills a TInputEvent and
 * passes it through QueueEvent, which stamps it with the script time, never earlier than the
 * clock, and appends it to the backend's script. Keyboard events and screen-position mouse events
 * are routed by the backend when delivered; the form helpers carry the form's window handle and
 * client coordinates. The constructor resets the application state and installs the backend, and
 * the destructor undoes both.
 */
#include "platform/backends/headless/HeadlessWorld.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Runtime.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Utf8.h"

namespace {

// Letters, digits and the space bar have keys of their own; other characters are typed
// without a key event, because their codes would read as cursor keys.
uint16_t KeyOfCharacter(char32_t c) {
  // A lower-case letter maps to its upper-case key code: 'q' gives 'q' - 'a' + 'A' = 'Q'.
  if (c >= 'a' && c <= 'z') return uint16_t(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return uint16_t(c);
  if (c == ' ') return VK_SPACE;
  // Zero tells Type to send only the Char event.
  return 0;
}

}  // namespace

// The resets come before the new backend is installed, so the world starts with no forms left from
// an earlier one.
THeadlessWorld::THeadlessWorld(int32_t ScreenWidth, int32_t ScreenHeight) {
  Application.Reset();
  Screen.Reset();
  // The same script must give the same pixels, whatever the program draws at random.
  SetFixedRandomSeed(0);
  auto backend = std::make_unique<THeadlessBackend>(ScreenWidth, ScreenHeight);
  // The raw pointer is taken before the move, since ownership passes to the registry in
  // InstallBackend.
  Backend_ = backend.get();
  InstallBackend(std::move(backend));
}

// Application and Screen are reset while the headless backend is still installed; the backend is
// removed last, which ends its life and that of Backend_'s target.
THeadlessWorld::~THeadlessWorld() {
  Application.Reset();
  Screen.Reset();
  SetFixedRandomSeed(std::nullopt);
  InstallBackend(nullptr);
}

// The backend cannot deliver in the past: after At(100) with the clock at 250, events are queued
// at 250.
int64_t THeadlessWorld::ScriptTime() const { return std::max(ScriptTime_, Now()); }

void THeadlessWorld::QueueEvent(const TInputEvent& Event, bool ScreenPosition) {
  // The clamped time is stored back, so a later Wait counts from it: script time 100, clock 250,
  // then Wait(50) gives 300.
  ScriptTime_ = ScriptTime();
  Backend_->QueueScripted({ScriptTime_, Event, ScreenPosition});
}

void THeadlessWorld::KeyDown(uint16_t Key, TShiftState Shift) {
  TInputEvent event;
  event.Kind = TInputKind::KeyDown;
  event.Key = Key;
  event.Shift = Shift;
  QueueEvent(event, false);
}

void THeadlessWorld::KeyUp(uint16_t Key, TShiftState Shift) {
  TInputEvent event;
  event.Kind = TInputKind::KeyUp;
  event.Key = Key;
  event.Shift = Shift;
  QueueEvent(event, false);
}

// Both halves share one script time; the script's queue order keeps the down before the up.
void THeadlessWorld::Key(uint16_t Key, TShiftState Shift) {
  KeyDown(Key, Shift);
  KeyUp(Key, Shift);
}

void THeadlessWorld::Char(uint32_t CodePoint) {
  TInputEvent event;
  event.Kind = TInputKind::Char;
  event.Char = CodePoint;
  QueueEvent(event, false);
}

// Each decoded code point becomes key down, Char and key up at the same time. 'A' gives
// KeyDown('A', ssShift), Char('A'), KeyUp('A', ssShift); a character with no key of its own gives
// only Char.
void THeadlessWorld::Type(const std::string& Text) {
  for (char32_t c : DecodeUtf8(Text)) {
    uint16_t key = KeyOfCharacter(c);
    TShiftState shift = (c >= 'A' && c <= 'Z') ? ssShift : 0;
    if (key != 0) KeyDown(key, shift);
    Char(c);
    if (key != 0) KeyUp(key, shift);
  }
}

namespace {

TInputEvent MouseEvent(TInputKind kind, int32_t x, int32_t y, TMouseButton button, TShiftState shift) {
  TInputEvent event;
  event.Kind = kind;
  event.X = x;
  event.Y = y;
  event.Button = button;
  event.Shift = shift;
  return event;
}

}  // namespace

void THeadlessWorld::MouseMove(int32_t X, int32_t Y, TShiftState Shift) {
  // ScreenPosition true makes the backend read X, Y as screen coordinates and pick the window
  // under them.
  QueueEvent(MouseEvent(TInputKind::MouseMove, X, Y, mbLeft, Shift), true);
}

void THeadlessWorld::MouseDown(int32_t X, int32_t Y, TMouseButton Button) {
  QueueEvent(MouseEvent(TInputKind::MouseDown, X, Y, Button, 0), true);
}

void THeadlessWorld::MouseUp(int32_t X, int32_t Y, TMouseButton Button) {
  QueueEvent(MouseEvent(TInputKind::MouseUp, X, Y, Button, 0), true);
}

void THeadlessWorld::Click(int32_t X, int32_t Y, TMouseButton Button) {
  MouseDown(X, Y, Button);
  MouseUp(X, Y, Button);
}

TWindowHandle THeadlessWorld::HandleOf(const TForm& Form) const {
  // A handle of 0 means the form has no window yet, so nothing could be addressed.
  if (Form.Handle() == 0) throw Exception("The form " + Form.Name() + " has no window: show it first");
  return Form.Handle();
}

void THeadlessWorld::MoveOn(const TForm& Form, int32_t X, int32_t Y) {
  TInputEvent event = MouseEvent(TInputKind::MouseMove, X, Y, mbLeft, 0);
  // With a window set and ScreenPosition false, X and Y stay client coordinates of that form.
  event.Window = HandleOf(Form);
  QueueEvent(event, false);
}

void THeadlessWorld::ClickOn(const TForm& Form, int32_t X, int32_t Y, TMouseButton Button) {
  TInputEvent event = MouseEvent(TInputKind::MouseDown, X, Y, Button, 0);
  event.Window = HandleOf(Form);
  QueueEvent(event, false);
  // Only the kind changes, so the up has the same window, position, button and script time as the
  // down.
  event.Kind = TInputKind::MouseUp;
  QueueEvent(event, false);
}

void THeadlessWorld::CloseBox(const TForm& Form) {
  TInputEvent event;
  event.Kind = TInputKind::Close;
  event.Window = HandleOf(Form);
  QueueEvent(event, false);
}

void THeadlessWorld::SysCommand(const TForm& Form, uintptr_t Command) {
  TInputEvent event;
  event.Kind = TInputKind::SysCommand;
  event.Window = HandleOf(Form);
  event.Command = Command;
  QueueEvent(event, false);
}

void THeadlessWorld::Expose(const TForm& Form) {
  TInputEvent event;
  event.Kind = TInputKind::Expose;
  event.Window = HandleOf(Form);
  QueueEvent(event, false);
}

// No window is set: the event is for the whole program.
void THeadlessWorld::DisplayChange() {
  TInputEvent event;
  event.Kind = TInputKind::DisplayChange;
  QueueEvent(event, false);
}

void THeadlessWorld::RunUntil(int64_t Time) {
  // Raising the limit to at least Time keeps the backend from sending Quit before Time when the
  // script runs dry; a higher limit set earlier stays.
  Backend_->SetTimeLimit(std::max(Backend_->TimeLimit(), Time));
  // Stops when HandleMessage(Time) returns false or the application is terminated.
  while (!Application.Terminated() && Application.HandleMessage(Time)) {
  }
}

void THeadlessWorld::ProcessMessages() { Application.ProcessMessages(); }

bool THeadlessWorld::AdvanceToNextTimer() {
  std::optional<int64_t> due = Application.NextTimerDue();
  if (!due) return false;
  // An overdue timer is served at the current time rather than moving the clock back: due 400 with
  // the clock at 500 gives RunUntil(500).
  RunUntil(std::max(*due, Now()));
  return true;
}

const TBitmap& THeadlessWorld::WindowPixels(const TForm& Form) const {
  const THeadlessBackend::TWindow* window = Backend_->Window(HandleOf(Form));
  // The form can have a handle that the backend no longer knows.
  if (window == nullptr) throw Exception("The form " + Form.Name() + " has no window");
  return window->Pixels;
}

// Composes the whole screen on every call; for many pixels take ScreenPixels once.
TColor THeadlessWorld::ScreenPixel(int32_t X, int32_t Y) const { return ScreenPixels()->PixelColor(X, Y); }

TColor THeadlessWorld::WindowPixel(const TForm& Form, int32_t X, int32_t Y) const {
  return WindowPixels(Form).PixelColor(X, Y);
}

