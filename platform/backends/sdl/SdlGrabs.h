#pragma once
// What the program asks of the desktop beyond its windows: the input grab, the cursor and
// the screen-saver flag. The window holding the grab is the program's topmost: the password
// prompt must come above the stay-on-top saver window even though it is an ordinary dialog.

#include "platform/backends/sdl/SdlInput.h"
#include "platform/backends/sdl/SdlWindows.h"
#include "platform/ui/Backend.h"

class TSdlGrabs {
 public:
  TSdlGrabs(TSdlWindows& Windows, TSdlInput& Input) : Windows_(Windows), Input_(Input) {}
  TSdlGrabs(const TSdlGrabs&) = delete;
  TSdlGrabs& operator=(const TSdlGrabs&) = delete;

  // All input goes to Window; 0, or a window drawn into another program's, releases it.
  void SetInputGrab(TWindowHandle Window);
  TWindowHandle Grabbed() const { return Grab_; }
  // True while SDL holds the keyboard grab for the window: it asked for the grab and has the
  // focus, which is when SDL grabs the display's keyboard.
  bool HoldsKeyboardGrab(TWindowHandle Window) const;

  void SetCursorVisible(bool Visible);
  // Returns the previous state; clearing it releases the grab.
  bool SetScreenSaverRunning(bool Running);
  // Grab, cursor and the desktop's screen saver as they were before the program.
  void Release();

 private:
  TSdlWindows& Windows_;
  TSdlInput& Input_;
  TWindowHandle Grab_ = 0;
  bool ScreenSaverRunning_ = false;
};
