/*
 * Maps the few window-system calls onto the application and the current backend. A window handle
 * is looked up as a form through Application.FindForm. Each call returns 0, nullptr or false
 * without acting when it finds no form, no backend or no known action.
 */
#include "platform/ui/WinApi.h"

#include "platform/ui/Application.h"

HWND FindWindow(const char* /*ClassName*/, const char* WindowName) {
  TBackend* backend = CurrentBackend();
  if (backend == nullptr || WindowName == nullptr) return 0;
  return backend->FindWindow(WindowName);
}

HDC GetWindowDC(HWND Window) {
  TForm* form = Application.FindForm(Window);
  return form != nullptr ? form->AcquireWindowCanvas() : nullptr;
}

int ReleaseDC(HWND Window, HDC DC) {
  TForm* form = Application.FindForm(Window);
  if (form == nullptr || DC == nullptr) return 0;
  form->ReleaseWindowCanvas(DC);
  return 1;
}

intptr_t SendMessage(HWND Window, uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
  TForm* form = Application.FindForm(Window);
  return form != nullptr ? form->Perform(Msg, WParam, LParam) : 0;
}

bool SystemParametersInfo(uint32_t Action, uint32_t UIParam, void* PVParam, uint32_t /*FWinIni*/) {
  if (Action != SPI_SETSCREENSAVERRUNNING) return false;
  bool previous = Application.SetScreenSaverRunning(UIParam != 0);
  if (PVParam != nullptr) *static_cast<int*>(PVParam) = previous ? 1 : 0;
  return true;
}
