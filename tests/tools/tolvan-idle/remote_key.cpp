// Presses and releases one key through mutter's RemoteDesktop interface on the session bus,
// as a remote-desktop client would: the key reaches the window that has the keyboard.
// Usage: remote-key EVDEV_KEYCODE. Exit code 0 when mutter took the key.
//
// A headless mutter has a keyboard only while a remote-desktop session has used one: the
// seat gains it with the session's first key and loses it when the session stops, and a key
// that comes before a program has bound the new keyboard is lost to it. So the key is pressed
// twice, half a second apart, and the session stops half a second after.

#include <systemd/sd-bus.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr const char* kService = "org.gnome.Mutter.RemoteDesktop";

int Fail(const char* what, const sd_bus_error& error, int code) {
  std::fprintf(stderr, "remote-key: %s: %s\n", what, error.message != nullptr ? error.message : std::strerror(-code));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: remote-key EVDEV_KEYCODE\n");
    return 2;
  }
  uint32_t keycode = uint32_t(std::strtoul(argv[1], nullptr, 10));
  sd_bus* bus = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  int r = sd_bus_open_user(&bus);
  if (r < 0) return Fail("no session bus", error, r);
  r = sd_bus_call_method(bus, kService, "/org/gnome/Mutter/RemoteDesktop", kService, "CreateSession", &error, &reply,
                         "");
  if (r < 0) return Fail("CreateSession", error, r);
  const char* path = nullptr;
  r = sd_bus_message_read(reply, "o", &path);
  if (r < 0) return Fail("CreateSession's answer", error, r);
  std::string session = path;
  sd_bus_message_unref(reply);
  const std::string interface = std::string(kService) + ".Session";
  r = sd_bus_call_method(bus, kService, session.c_str(), interface.c_str(), "Start", &error, nullptr, "");
  if (r < 0) return Fail("Start", error, r);
  for (int time = 0; time < 2; ++time) {
    for (int pressed : {1, 0}) {
      r = sd_bus_call_method(bus, kService, session.c_str(), interface.c_str(), "NotifyKeyboardKeycode", &error,
                             nullptr, "ub", keycode, pressed);
      if (r < 0) return Fail("NotifyKeyboardKeycode", error, r);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  sd_bus_call_method(bus, kService, session.c_str(), interface.c_str(), "Stop", &error, nullptr, "");
  sd_bus_error_free(&error);
  sd_bus_flush_close_unref(bus);
  return 0;
}
