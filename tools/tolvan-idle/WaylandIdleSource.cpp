/*
 * Connects to the compositor and binds the first seat and any idle-notify globals during one round
 * trip. ext-idle-notify-v1 is used when both protocols are offered. SetTimeout creates one
 * notification object per timeout. Its listeners push Idle and Active into Events_, which Queued
 * and Dispatch hand to the watcher. Connect must succeed before any other method, since they all
 * use Display_.
 */
#include "tools/tolvan-idle/WaylandIdleSource.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"

namespace {

// Used when neither the options nor control.ini give a time.
constexpr std::chrono::seconds kDefaultTimeout{600};

class TWaylandIdleSource final : public TIdleSource {
 public:
  TWaylandIdleSource() = default;
  // Notification objects go before their factories, and the display is disconnected last because
  // every proxy belongs to it.
  ~TWaylandIdleSource() override {
    DropWatch();
    if (Notifier_ != nullptr) ext_idle_notifier_v1_destroy(Notifier_);
    if (KdeIdle_ != nullptr) org_kde_kwin_idle_destroy(KdeIdle_);
    if (Seat_ != nullptr) wl_seat_destroy(Seat_);
    if (Registry_ != nullptr) wl_registry_destroy(Registry_);
    if (Display_ != nullptr) wl_display_disconnect(Display_);
  }

  bool Connect(std::string* reason) {
    Display_ = wl_display_connect(nullptr);
    if (Display_ == nullptr) {
      *reason = "cannot connect to the Wayland compositor";
      return false;
    }
    Registry_ = wl_display_get_registry(Display_);
    wl_registry_add_listener(Registry_, &kRegistryListener, this);
    // The round trip makes the compositor announce every global. Global runs for each one before
    // it returns.
    if (wl_display_roundtrip(Display_) < 0) {
      *reason = "the Wayland compositor went away";
      return false;
    }
    // A failed Connect leaves cleanup to the destructor when OpenWaylandIdleSource drops the
    // source.
    if (Seat_ == nullptr || (Notifier_ == nullptr && KdeIdle_ == nullptr)) {
      *reason = "the Wayland compositor offers neither ext-idle-notify-v1 nor org_kde_kwin_idle";
      return false;
    }
    return true;
  }

  // Follows the same preference as SetTimeout, so the name matches the protocol in use.
  const char* Name() const override { return Notifier_ != nullptr ? "ext-idle-notify-v1" : "org_kde_kwin_idle"; }
  int Descriptor() const override { return wl_display_get_fd(Display_); }
  void Flush() override { wl_display_flush(Display_); }

  // A round trip (at start, or for a new notification) may have read and dispatched an event.
  bool Queued() override {
    // Runs listeners for events already read without reading the socket. Anything they queue lands
    // in Events_.
    if (wl_display_dispatch_pending(Display_) < 0) throw ESourceLost("lost the connection to the Wayland compositor");
    return !Events_.empty();
  }

  std::vector<TIdleEvent> Dispatch() override {
    // With events dispatched already, reading would wait for more.
    if (Events_.empty() && wl_display_dispatch(Display_) < 0)
      throw ESourceLost("lost the connection to the Wayland compositor");
    std::vector<TIdleEvent> events;
    // The swap empties Events_, so each event is delivered once.
    events.swap(Events_);
    return events;
  }

  // A notification's time is fixed when it is made: a new time takes a new one, and only
  // between periods (a new object would report a period already under way a second time).
  void SetTimeout(std::optional<std::chrono::seconds> timeout) override {
    std::chrono::seconds wanted = timeout.value_or(kDefaultTimeout);
    // Re-arming with an unchanged time keeps the live object. Example: OnActive re-arms at 600 s
    // while 600 s is set, and nothing is recreated.
    if (HasWatch() && wanted == Timeout_) return;
    DropWatch();
    Timeout_ = wanted;
    // Example: 600 s becomes 600000 ms. The maximum of 1440 minutes from control.ini, 86400000 ms,
    // fits in uint32_t.
    uint32_t milliseconds = uint32_t(std::chrono::milliseconds(wanted).count());
    if (Notifier_ != nullptr) {
      Notification_ = ext_idle_notifier_v1_get_idle_notification(Notifier_, milliseconds, Seat_);
      ext_idle_notification_v1_add_listener(Notification_, &kNotificationListener, this);
    } else {
      // The KDE request takes the seat before the time, the reverse of the ext request.
      KdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(KdeIdle_, Seat_, milliseconds);
      org_kde_kwin_idle_timeout_add_listener(KdeTimeout_, &kKdeTimeoutListener, this);
    }
  }

 private:
  bool HasWatch() const { return Notification_ != nullptr || KdeTimeout_ != nullptr; }
  void DropWatch() {
    if (Notification_ != nullptr) ext_idle_notification_v1_destroy(Notification_);
    // The KDE object is ended with its release request, and the ext one with destroy.
    if (KdeTimeout_ != nullptr) org_kde_kwin_idle_timeout_release(KdeTimeout_);
    Notification_ = nullptr;
    KdeTimeout_ = nullptr;
  }

  // Each global is bound at version 1. Globals of other interfaces are ignored.
  static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* self = static_cast<TWaylandIdleSource*>(data);
    // The first seat: idleness is the session's, and every compositor we know has one.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->Seat_ == nullptr)
      self->Seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
      self->Notifier_ =
          static_cast<ext_idle_notifier_v1*>(wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
    else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
      self->KdeIdle_ = static_cast<org_kde_kwin_idle*>(wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
  }
  // Removals are ignored. Bound objects stay until the destructor.
  static void GlobalRemove(void*, wl_registry*, uint32_t) {}
  // Listeners only queue the event. The watcher acts on it after Dispatch returns.
  static void Idled(void* data, ext_idle_notification_v1*) {
    static_cast<TWaylandIdleSource*>(data)->Events_.push_back(TIdleEvent::Idle);
  }
  static void Resumed(void* data, ext_idle_notification_v1*) {
    static_cast<TWaylandIdleSource*>(data)->Events_.push_back(TIdleEvent::Active);
  }
  static void KdeIdle(void* data, org_kde_kwin_idle_timeout*) {
    static_cast<TWaylandIdleSource*>(data)->Events_.push_back(TIdleEvent::Idle);
  }
  static void KdeResumed(void* data, org_kde_kwin_idle_timeout*) {
    static_cast<TWaylandIdleSource*>(data)->Events_.push_back(TIdleEvent::Active);
  }

  // Static, so the listeners outlive every proxy they are attached to.
  static constexpr wl_registry_listener kRegistryListener{Global, GlobalRemove};
  static constexpr ext_idle_notification_v1_listener kNotificationListener{Idled, Resumed};
  static constexpr org_kde_kwin_idle_timeout_listener kKdeTimeoutListener{KdeIdle, KdeResumed};

  wl_display* Display_ = nullptr;
  wl_registry* Registry_ = nullptr;
  wl_seat* Seat_ = nullptr;
  ext_idle_notifier_v1* Notifier_ = nullptr;
  org_kde_kwin_idle* KdeIdle_ = nullptr;
  ext_idle_notification_v1* Notification_ = nullptr;
  org_kde_kwin_idle_timeout* KdeTimeout_ = nullptr;
  // Compared only once a watch exists, so its first value never prevents creating one.
  std::chrono::seconds Timeout_{0};
  std::vector<TIdleEvent> Events_;
};

}  // namespace

std::unique_ptr<TIdleSource> OpenWaylandIdleSource(std::string* reason) {
  // Checked first so that no connection is tried without a display name.
  // wl_display_connect(nullptr) reads the same variable.
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (name == nullptr || *name == '\0') {
    *reason = "WAYLAND_DISPLAY is not set";
    return nullptr;
  }
  auto source = std::make_unique<TWaylandIdleSource>();
  // On failure Connect has already written the reason.
  if (!source->Connect(reason)) return nullptr;
  return source;
}
