#include "tools/tolvan-idle/SessionChecks.h"

#include <cstdint>

namespace {

// The answers come from local services; one that hangs must not hold the watcher long.
constexpr uint64_t kCallTimeoutMicroseconds = 2'000'000;

// Calls a method that answers with one boolean; false on any failure. Never starts a
// service through bus activation: one that is not running has nothing to say.
bool AskBoolean(sd_bus* bus, const char* service, const char* path, const char* interface, const char* method,
                const char* signature, uint32_t argument) {
  sd_bus_message* call = nullptr;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  int answer = 0;
  if (sd_bus_message_new_method_call(bus, &call, service, path, interface, method) >= 0 &&
      sd_bus_message_set_auto_start(call, 0) >= 0 &&
      (signature == nullptr || sd_bus_message_append(call, signature, argument) >= 0) &&
      sd_bus_call(bus, call, kCallTimeoutMicroseconds, &error, &reply) >= 0 &&
      sd_bus_message_read(reply, "b", &answer) < 0)
    answer = 0;
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_message_unref(call);
  return answer != 0;
}

}  // namespace

bool SessionIsLocked() {
  sd_bus* system = nullptr;
  if (sd_bus_open_system(&system) < 0) return false;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  int locked = 0;
  // "auto" is the caller's own session.
  if (sd_bus_get_property_trivial(system, "org.freedesktop.login1", "/org/freedesktop/login1/session/auto",
                                  "org.freedesktop.login1.Session", "LockedHint", &error, 'b', &locked) < 0)
    locked = 0;
  sd_bus_error_free(&error);
  sd_bus_flush_close_unref(system);
  return locked != 0;
}

bool KdeInhibitsScreen(sd_bus* sessionBus) {
  // PowerDevil's policies: InterruptSession 1, ChangeProfile 2, ChangeScreenSettings 4; a
  // screen-saver inhibit holds the last.
  constexpr uint32_t kChangeScreenSettings = 4;
  return sessionBus != nullptr &&
         AskBoolean(sessionBus, "org.kde.Solid.PowerManagement.PolicyAgent", "/org/kde/Solid/PowerManagement/PolicyAgent",
                    "org.kde.Solid.PowerManagement.PolicyAgent", "HasInhibition", "u", kChangeScreenSettings);
}
