#pragma once
// When the X server goes away (log-out, a server restart, a killed server) every call on the
// connection fails. Left to itself, the program would go on waiting on a dead connection and
// spin. Xlib reports the loss once, through its I/O error handler, and that handler must not
// return into Xlib; so it says so in one line on stderr and ends the process with exit code 1
// at once, without running destructors that would talk to the display again. Settings are
// only ever replaced whole, so nothing is left half written.

// Installs the handler for every X connection of the process. Does nothing when the program
// is built without Xlib.
void InstallDisplayLossExit();
