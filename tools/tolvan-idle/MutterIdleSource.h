#pragma once
// Idleness on GNOME, which offers no idle protocol on Wayland: mutter's IdleMonitor on the
// session bus. Its idle time already leaves out what the session manager's inhibitors cover.

#include <systemd/sd-bus.h>

#include <memory>
#include <string>

#include "tools/tolvan-idle/IdleSource.h"

// Null when nobody serves org.gnome.Mutter.IdleMonitor on the session bus (why in *reason).
std::unique_ptr<TIdleSource> OpenMutterIdleSource(sd_bus* sessionBus, std::string* reason);
