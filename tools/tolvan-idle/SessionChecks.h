#pragma once
// What the session's other services say against starting the saver now. Each asks once, when
// the session has gone idle; a service that is not there says nothing against it.

#include <systemd/sd-bus.h>

// logind's LockedHint of our session: a locked session is the locker's, never the saver's.
bool SessionIsLocked();

// KDE's power management keeps the D-Bus inhibitors there (players ask
// org.freedesktop.ScreenSaver, which KDE serves): its policy agent says whether something
// holds the screen on.
bool KdeInhibitsScreen(sd_bus* sessionBus);
