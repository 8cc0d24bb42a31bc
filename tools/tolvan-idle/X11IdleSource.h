#pragma once
// Idleness on X11: the server's own screen-saver timer, through the MIT-SCREEN-SAVER
// extension's notify events. The server stops that timer while a client holds
// XScreenSaverSuspend (SDL programs, video players) and when its timeout is 0 (xset s off),
// so both keep the saver away without anything of ours.

#include <memory>
#include <string>

#include "tools/tolvan-idle/IdleSource.h"

// Null when there is no display, or the server lacks the extension (why in *reason).
std::unique_ptr<TIdleSource> OpenX11IdleSource(std::string* reason);
