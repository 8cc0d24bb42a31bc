#pragma once
// The test driver: a headless backend installed for the lifetime of the world, with a script
// of input at virtual times and ways to run the message loop and look at the pixels.
//
//   THeadlessWorld world(640, 480);
//   TForm* form = ...; form->Show();
//   world.Key(VK_TAB);            // at the script's time (now, at first)
//   world.Wait(500);
//   world.Type("secret");
//   world.RunUntil(1000);         // serve everything up to virtual time 1000
//   world.SaveScreenPng("/tmp/screen.png");
//
// Only one world exists at a time. It resets Application and Screen when it starts and
// again when it ends, freeing every form the application owns; forms owned elsewhere must be
// freed before the world. While it lives Randomize takes the fixed seed 0 (a test may set
// another with SetFixedRandomSeed), so the same script gives the same pixels.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/ui/Forms.h"

class THeadlessWorld {
 public:
  explicit THeadlessWorld(int32_t ScreenWidth = 640, int32_t ScreenHeight = 480);
  ~THeadlessWorld();
  THeadlessWorld(const THeadlessWorld&) = delete;
  THeadlessWorld& operator=(const THeadlessWorld&) = delete;

  THeadlessBackend& Backend() { return *Backend_; }
  int64_t Now() const { return Backend_->Clock_; }

  // The script's time: events are queued at it (or at the clock, when that is later).
  void At(int64_t Time) { ScriptTime_ = Time; }
  void Wait(int64_t Milliseconds) { ScriptTime_ = ScriptTime() + Milliseconds; }
  int64_t ScriptTime() const;

  // Keyboard, to the focused window: a key pressed and released; a typed character; text
  // typed key by key (each character a key down, the character and a key up).
  void Key(uint16_t Key, TShiftState Shift = 0);
  void KeyDown(uint16_t Key, TShiftState Shift = 0);
  void KeyUp(uint16_t Key, TShiftState Shift = 0);
  void Char(uint32_t CodePoint);
  void Type(const std::string& Text);

  // Mouse at screen positions.
  void MouseMove(int32_t X, int32_t Y, TShiftState Shift = 0);
  void MouseDown(int32_t X, int32_t Y, TMouseButton Button = mbLeft);
  void MouseUp(int32_t X, int32_t Y, TMouseButton Button = mbLeft);
  void Click(int32_t X, int32_t Y, TMouseButton Button = mbLeft);
  // Mouse at client positions of a form (it must have been shown).
  void MoveOn(const TForm& Form, int32_t X, int32_t Y);
  void ClickOn(const TForm& Form, int32_t X, int32_t Y, TMouseButton Button = mbLeft);

  // Window events: the close box (or Alt+F4), a system command, the window uncovered.
  void CloseBox(const TForm& Form);
  void SysCommand(const TForm& Form, uintptr_t Command);
  void Expose(const TForm& Form);
  // The screen's monitors changed (THeadlessBackend::SetMonitors): every form hears of it.
  void DisplayChange();

  // Serves messages until the clock reaches Time (it does, unless the program ends first).
  // A modal loop entered on the way keeps serving past Time until it closes.
  void RunUntil(int64_t Time);
  void RunFor(int64_t Milliseconds) { RunUntil(Now() + Milliseconds); }
  // Serves what is due now without moving the clock.
  void ProcessMessages();
  // Moves the clock to the next timer tick and serves everything due then. False when no
  // timer runs.
  bool AdvanceToNextTimer();
  // Where waiting for nothing ends the program (Quit); one virtual hour at first.
  void SetTimeLimit(int64_t Time) { Backend_->SetTimeLimit(Time); }

  // The pixels: the composed screen, a window's presented client area.
  std::unique_ptr<TBitmap> ScreenPixels() const { return Backend_->ComposeScreen(); }
  const TBitmap& WindowPixels(const TForm& Form) const;
  TColor ScreenPixel(int32_t X, int32_t Y) const;
  TColor WindowPixel(const TForm& Form, int32_t X, int32_t Y) const;
  // As PNG files; not on Windows, where PNG writing is not built.
  void SaveScreenPng(const std::string& FileName) const;
  void SaveWindowPng(const TForm& Form, const std::string& FileName) const;

  // What the program told the system.
  bool CursorVisible() const { return Backend_->CursorVisible(); }
  bool ScreenSaverRunning() const { return Backend_->ScreenSaverRunning(); }
  TWindowHandle InputGrab() const { return Backend_->InputGrab(); }
  TWindowHandle FocusedWindow() const { return Backend_->FocusedWindow(); }

 private:
  void QueueEvent(const TInputEvent& Event, bool ScreenPosition);
  TWindowHandle HandleOf(const TForm& Form) const;

  THeadlessBackend* Backend_;  // owned by the backend registry while the world lives
  int64_t ScriptTime_ = 0;
};
