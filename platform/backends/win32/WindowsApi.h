#pragma once
// <windows.h> for the backend's .cpp files, included after the window layer's headers: its
// VK_, SC_ and ID constants are the same numbers as ours, and the macros that rename calls
// to their wide-character forms would rename this backend's own methods.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#undef CreateWindow
#undef FindWindow
#undef MessageBox
