#include "tools/tolvan-idle/MutterIdleSource.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

constexpr const char* kService = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";
constexpr std::chrono::seconds kDefaultTimeout{600};
constexpr std::chrono::seconds kShieldMargin{60};

// GNOME's idle-delay: at that time its shield covers every window, ours too, so the saver
// comes a minute before it. Zero (never) or no schema: nullopt.
std::optional<std::chrono::seconds> GnomeIdleDelay() {
  GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
  if (schemas == nullptr) return std::nullopt;
  GSettingsSchema* schema = g_settings_schema_source_lookup(schemas, "org.gnome.desktop.session", TRUE);
  if (schema == nullptr) return std::nullopt;
  std::optional<std::chrono::seconds> delay;
  if (g_settings_schema_has_key(schema, "idle-delay")) {
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    if (guint seconds = g_settings_get_uint(settings, "idle-delay"); seconds != 0) delay = std::chrono::seconds(seconds);
    g_object_unref(settings);
  }
  g_settings_schema_unref(schema);
  return delay;
}

class TMutterIdleSource final : public TIdleSource {
 public:
  // A connection of its own, so that its descriptor wakes the watcher for the monitor alone.
  explicit TMutterIdleSource(sd_bus* bus) : Bus_(bus) {
    sd_bus_match_signal(Bus_, &Match_, kService, kPath, kInterface, "WatchFired", Fired, this);
  }
  ~TMutterIdleSource() override {
    sd_bus_slot_unref(Match_);
    sd_bus_flush_close_unref(Bus_);
  }

  const char* Name() const override { return "org.gnome.Mutter.IdleMonitor"; }
  int Descriptor() const override { return sd_bus_get_fd(Bus_); }
  void Flush() override { sd_bus_flush(Bus_); }

  // A method call's reply (a new watch) may bring a WatchFired read along with it.
  bool Queued() override {
    ProcessAll();
    return !Events_.empty();
  }

  std::vector<TIdleEvent> Dispatch() override {
    ProcessAll();
    std::vector<TIdleEvent> events;
    events.swap(Events_);
    return events;
  }

  void ProcessAll() {
    int r;
    while ((r = sd_bus_process(Bus_, nullptr)) > 0) {
    }
    if (r < 0) throw ESourceLost("lost the connection to the session bus");
  }

  void SetTimeout(std::optional<std::chrono::seconds> timeout) override {
    std::optional<std::chrono::seconds> shield = GnomeIdleDelay();
    std::chrono::seconds wanted = kDefaultTimeout;
    if (timeout) {
      wanted = *timeout;
      if (shield && wanted >= *shield && Warned_ != wanted) {
        Warned_ = wanted;
        std::fprintf(stderr,
                     "tolvan-idle: the idle time (%lld s) is not below GNOME's blank-screen delay (%lld s): GNOME's "
                     "shield will cover the saver\n",
                     static_cast<long long>(wanted.count()), static_cast<long long>(shield->count()));
      }
    } else if (shield) {
      // A minute before, or half the delay when it is a minute or less.
      wanted = *shield > kShieldMargin ? *shield - kShieldMargin : std::max(*shield / 2, std::chrono::seconds(1));
    }
    if (IdleWatch_ != 0 && wanted == Timeout_) return;
    if (IdleWatch_ != 0) Call("RemoveWatch", "u", IdleWatch_);
    Timeout_ = wanted;
    IdleWatch_ = AddWatch("AddIdleWatch", uint64_t(std::chrono::milliseconds(wanted).count()));
  }

 private:
  uint32_t AddWatch(const char* method, uint64_t milliseconds) {
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    uint32_t id = 0;
    int r = milliseconds != 0
                ? sd_bus_call_method(Bus_, kService, kPath, kInterface, method, &error, &reply, "t", milliseconds)
                : sd_bus_call_method(Bus_, kService, kPath, kInterface, method, &error, &reply, "");
    if (r >= 0) sd_bus_message_read(reply, "u", &id);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    return id;
  }
  void Call(const char* method, const char* signature, uint32_t id) {
    sd_bus_call_method(Bus_, kService, kPath, kInterface, method, nullptr, nullptr, signature, id);
  }

  // An idle watch fires every time the idle time passes its mark; an active watch fires
  // once, at the first input after it was added, so it is added for each idle period.
  static int Fired(sd_bus_message* message, void* data, sd_bus_error*) {
    auto* self = static_cast<TMutterIdleSource*>(data);
    uint32_t id = 0;
    if (sd_bus_message_read(message, "u", &id) < 0 || id == 0) return 0;
    if (id == self->IdleWatch_) {
      self->Events_.push_back(TIdleEvent::Idle);
      self->ActiveWatch_ = self->AddWatch("AddUserActiveWatch", 0);
    } else if (id == self->ActiveWatch_) {
      self->ActiveWatch_ = 0;
      self->Events_.push_back(TIdleEvent::Active);
    }
    return 0;
  }

  sd_bus* Bus_;
  sd_bus_slot* Match_ = nullptr;
  uint32_t IdleWatch_ = 0;
  uint32_t ActiveWatch_ = 0;
  std::chrono::seconds Timeout_{0};
  std::chrono::seconds Warned_{0};
  std::vector<TIdleEvent> Events_;
};

}  // namespace

std::unique_ptr<TIdleSource> OpenMutterIdleSource(sd_bus* sessionBus, std::string* reason) {
  *reason = "nobody serves org.gnome.Mutter.IdleMonitor";
  if (sessionBus == nullptr) return nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  int owned = 0;
  if (sd_bus_call_method(sessionBus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "NameHasOwner", &error, &reply, "s", kService) >= 0)
    sd_bus_message_read(reply, "b", &owned);
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus* own = nullptr;
  if (!owned || sd_bus_open_user(&own) < 0) return nullptr;
  return std::make_unique<TMutterIdleSource>(own);
}
