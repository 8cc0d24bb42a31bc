#pragma once
// The few window-system calls the program makes directly, on top of the backend.

#include <cstdint>

#include "platform/ui/Backend.h"
#include "platform/ui/Messages.h"

class TCanvas;

// A window: the backend's handle (TForm::Handle), 0 for none.
using HWND = TWindowHandle;
// A device context is a canvas drawing straight onto a window.
using HDC = TCanvas*;

// A top-level window of this program or of another running instance whose title is exactly
// WindowName (an application's title counts), or 0. ClassName is not looked at.
HWND FindWindow(const char* ClassName, const char* WindowName);

// A canvas on the whole window: for a borderless form its client area; a framed form's frame
// belongs to the backend, so there too it is the client area. What it draws is shown after
// the message being served. nullptr for an unknown window. Give it back with ReleaseDC.
HDC GetWindowDC(HWND Window);
// Returns 1 when DC was the window's, 0 otherwise.
int ReleaseDC(HWND Window, HDC DC);

// Sends a message to the form with that handle and returns its result (0 for no form).
intptr_t SendMessage(HWND Window, uint32_t Msg, uintptr_t WParam, intptr_t LParam);

constexpr uint32_t SPI_SETSCREENSAVERRUNNING = 0x0061;
constexpr uint32_t SPI_SCREENSAVERRUNNING = SPI_SETSCREENSAVERRUNNING;

// Only SPI_SETSCREENSAVERRUNNING is known: UIParam 1 sets the flag, 0 clears it; PVParam,
// when not null, is an int that receives the previous state (1 or 0). Returns true for a
// known action. FWinIni is not looked at.
bool SystemParametersInfo(uint32_t Action, uint32_t UIParam, void* PVParam, uint32_t FWinIni);
