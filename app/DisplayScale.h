#pragma once
// The saver's scale factor: how many device pixels show each of its pixels. Asked in this
// order, the first usable value winning: "Scale" in the saver's section of control.ini
// (beside its password; 0 or missing asks the desktop), $GDK_SCALE, $QT_SCALE_FACTOR, the
// display's Xft.dpi divided by 96; otherwise 1. See platform/ui/ScaleFactor.h for what
// counts as usable.

#include <cstdint>
#include <optional>

inline constexpr const char* kScaleKey = "Scale";

// The factor for this run, from the sources above and the installed backend's Xft.dpi. In a
// host window (Embedded) it is lowered to keep a small preview readable.
int32_t ProgramScaleFactor(bool Embedded);

// A factor the caller chose, in place of every source (tolvan-render's --scale, which must
// not depend on the desktop it runs on); nullopt goes back to the sources.
void UseScaleFactor(std::optional<int32_t> Factor);
