#pragma once
// The X server's resource database (what xrdb loaded), where desktops publish their
// settings for programs that do not speak their own protocols.

#include <string>

// The value of the resource Xft.dpi, empty when there is none, no X display or no Xlib.
std::string ReadXftDpi();
