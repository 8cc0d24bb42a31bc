#pragma once
// SDL wakes a waiting event loop by sending an event to one of the program's windows over a
// second connection to the X server. When that window is destroyed a moment later on the
// main connection, the server may see the destruction first and answer the wake-up with a
// BadWindow error, which Xlib's default handler turns into exit(1) when SDL closes the
// display. The wake-up was for a wait that has ended anyway, so that one error is dropped;
// every other error goes to the handler that was there before.

// Installs the filter over the current X error handler; only sensible after SDL has opened
// an X11 display. Does nothing when the program is built without Xlib.
void InstallX11ErrorFilter();
