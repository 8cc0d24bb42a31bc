#pragma once
// The screen the program draws on: Windows' virtual screen (every monitor), moved so that its
// top-left corner is 0,0, or a window of another program that it draws into instead (the
// display settings' preview).

#include <cstdint>

#include "platform/core/Types.h"
#include "platform/ui/Backend.h"

struct HWND__;

class TWin32Screen {
 public:
  TWin32Screen() { Read(); }

  // The virtual screen's top-left corner in Windows' coordinates.
  static void Origin(int32_t& X, int32_t& Y);
  // Reads the monitors again; true when the screen's size or primary monitor differ from
  // those read before.
  bool Read();

  // The host window's size while there is one.
  TScreenSize Size() const;
  TRect PrimaryArea() const;

  // Raises Exception when Window is no window.
  void UseHost(uint64_t Window);
  HWND__* Host() const { return Host_; }
  TScreenSize HostSize() const;
  // True the first time it is called once the host is gone: the program then ends.
  bool HostJustWent();
  // Whether the host is gone, looked at now.
  bool HostGone() const;

 private:
  HWND__* Host_ = nullptr;
  bool HostWent_ = false;
  TScreenSize Size_;
  TRect Primary_;
};
