#pragma once
// How many device pixels a window shows for each of the program's pixels, in each
// direction. A 4K screen at 1 would show the scene in a corner of empty marble; desktops
// there run at 2 and tell their programs so.

#include <cstdint>
#include <string_view>

#include "platform/ui/Backend.h"

// The largest factor taken from anywhere: beyond it a screen would be laid out for less than
// a few hundred pixels, which no desktop asks for.
inline constexpr int32_t kMaxScaleFactor = 8;

// The sources, as text, in the order they are asked; an empty one has nothing to say.
struct TScaleSources {
  std::string_view Setting;        // the program's own setting; 0 asks the desktop
  std::string_view GdkScale;       // $GDK_SCALE
  std::string_view QtScaleFactor;  // $QT_SCALE_FACTOR
  std::string_view XftDpi;         // the desktop's Xft.dpi resource; 96 is a factor of 1
};

// The first source that holds a usable value, rounded to the nearest whole factor with
// halves going down (1.5 gives 1, 1.6 gives 2); 1 when none does. A value that is not a
// plain finite number, or that is 0, negative or above kMaxScaleFactor (for Xft.dpi: once
// divided by 96), is passed over as if it were missing.
int32_t ChooseScaleFactor(const TScaleSources& Sources);

// The factor for a window that shows the program inside another one (a preview): the
// largest up to Scale that still lays it out on at least 320 x 240 pixels, and at least 1.
int32_t EmbeddedScaleFactor(int32_t Scale, TScreenSize Size);
