#pragma once
// The window of another program that the dialogs belong to: the display settings that ran
// the program with /c:HWND or /a HWND, or the window the user was in when it ran without one.
// Its dialogs are owned by it (so they stay above it), centred over it, and it takes no input
// while one of them is shown, as with the system's own dialogs.

#include <cstdint>

struct HWND__;

class TWin32CallerWindow {
 public:
  // Takes the window Id names; when it names none, the foreground window.
  void Use(uint64_t Id);
  // The owner of a new dialog; null while no caller is in use.
  HWND__* Owner() const { return Hwnd_; }

  // Moves a frame of Width x Height (screen coordinates) to the middle of the caller, kept
  // inside the work area of the caller's monitor. False, with nothing changed, when the
  // caller is gone, hidden or minimised.
  bool Centre(int32_t& Left, int32_t& Top, int32_t Width, int32_t Height) const;

  // A dialog of the caller was shown: the caller takes no more input.
  void DialogShown();
  // The last dialog shown is about to go: the caller takes input again. Called before the
  // dialog hides, so that the system hands the activation to the caller and not to some other
  // program's window; Activate afterwards.
  void DialogsGoing();
  void Activate() const;

 private:
  HWND__* Hwnd_ = nullptr;
  bool DisabledByUs_ = false;
};
