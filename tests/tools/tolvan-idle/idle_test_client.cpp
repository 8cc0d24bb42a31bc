// What the idle watcher's tests need from other programs of a session, one per mode, each
// holding what it took until SIGTERM ends it:
//   suspend       holds XScreenSaverSuspend, as SDL programs and video players do
//   inhibit       holds an org.freedesktop.ScreenSaver.Inhibit cookie on the session bus
//   policy-agent  stands in for KDE's power management with an inhibition held
//   wayland-inhibit  shows a small window with a Wayland idle inhibitor on it
//   wayland-focus    shows a small window that has the keyboard, telling what it gets
// Each prints "ready" once it holds it.

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <poll.h>
#include <signal.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

// WaylandClients.cpp
int HoldWaylandInhibitor();
int HoldWaylandFocus();

namespace {

void Ready() {
  std::puts("ready");
  std::fflush(stdout);
}

int HoldSuspend() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  XScreenSaverSuspend(display, True);
  XSync(display, False);
  Ready();
  pause();
  return 0;
}

int HoldInhibit() {
  sd_bus* bus = nullptr;
  sd_bus_message* reply = nullptr;
  if (sd_bus_open_user(&bus) < 0 ||
      sd_bus_call_method(bus, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                         "org.freedesktop.ScreenSaver", "Inhibit", nullptr, &reply, "ss", "idle-test-client",
                         "a video plays") < 0)
    return 1;
  sd_bus_message_unref(reply);
  Ready();
  pause();
  return 0;
}

int HasInhibition(sd_bus_message* message, void*, sd_bus_error*) {
  uint32_t policies = 0;
  sd_bus_message_read(message, "u", &policies);
  return sd_bus_reply_method_return(message, "b", int((policies & 4) != 0));
}

int ServePolicyAgent() {
  static const sd_bus_vtable vtable[] = {
      SD_BUS_VTABLE_START(0), SD_BUS_METHOD("HasInhibition", "u", "b", HasInhibition, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END};
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0 ||
      sd_bus_add_object_vtable(bus, nullptr, "/org/kde/Solid/PowerManagement/PolicyAgent",
                               "org.kde.Solid.PowerManagement.PolicyAgent", vtable, nullptr) < 0 ||
      sd_bus_request_name(bus, "org.kde.Solid.PowerManagement.PolicyAgent", 0) < 0)
    return 1;
  Ready();
  for (;;) {
    int r = sd_bus_process(bus, nullptr);
    if (r < 0) return 1;
    if (r == 0) sd_bus_wait(bus, UINT64_MAX);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  signal(SIGTERM, [](int) { _exit(0); });
  if (std::strcmp(argv[1], "suspend") == 0) return HoldSuspend();
  if (std::strcmp(argv[1], "inhibit") == 0) return HoldInhibit();
  if (std::strcmp(argv[1], "policy-agent") == 0) return ServePolicyAgent();
  if (std::strcmp(argv[1], "wayland-inhibit") == 0) return HoldWaylandInhibitor();
  if (std::strcmp(argv[1], "wayland-focus") == 0) return HoldWaylandFocus();
  return 2;
}
