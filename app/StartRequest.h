#pragma once
// What the command line and the environment ask the program to do.
//
// Besides the switch (/s, /c, /a, /p), a program run by a screen-saver daemon is told to draw
// into a window it is given rather than make one:
//   --window-id ID  or  /p ID    that window (a daemon's settings preview, /p the classic form)
//   $XSCREENSAVER_WINDOW         the daemon's window, for --root and for /s
//   --root                       the daemon's window when the variable is set, the root
//                                window otherwise
// --root and --window-id count wherever they stand, since a daemon appends them to the line
// it was given; the rest of the line follows the usual switch rules. /c, /a and no argument
// ignore the variable. An id is decimal or 0x hexadecimal.
//
// The dialogs' switches may name the window that asked for them, as Windows' display settings
// do: /c:ID (or /c ID) and /a ID. An id there that is no window id is an error, as for /p.

#include <cstdint>
#include <string>
#include <vector>

struct TStartRequest {
  bool NoArguments = true;  // nothing left once --root and --window-id are taken out
  char Switch = 0;          // SwitchOf the first argument left
  bool Embedded = false;    // draw into HostWindow
  uint64_t HostWindow = 0;  // 0: the root window
  uint64_t CallerWindow = 0;  // /c and /a: the window that asked for the dialog; 0 when none
  std::string Error;        // not empty when an id is missing or is not a window id
};

TStartRequest ReadStartRequest(const std::vector<std::string>& Arguments,
                               const char* XScreensaverWindow);

// The request of this process: its arguments (ParamStr) and its environment.
TStartRequest ProgramStartRequest();
