#pragma once
// The screen: its size and the program's mouse cursor.

#include <cstdint>

#include "platform/core/Types.h"

using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crHourGlass = -11;

class TScreen {
 public:
  // crNone hides the cursor over every window of the program; any other shows it.
  TCursor Cursor() const { return Cursor_; }
  void SetCursor(TCursor Value);

  // The backend's screen size in pixels; 0 before a backend is selected.
  int32_t Width() const;
  int32_t Height() const;
  // The primary monitor's rectangle in screen pixels, where the user looks; empty before a
  // backend is selected.
  TRect PrimaryArea() const;

  // Back to crDefault (the headless test world starts each world this way).
  void Reset() { Cursor_ = crDefault; }

 private:
  TCursor Cursor_ = crDefault;
};

extern TScreen Screen;
